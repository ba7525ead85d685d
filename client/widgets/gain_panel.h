#pragma once
// The window a page holds for its gain panel: it makes the panel control by class ID and
// talks to it only by dispatch id, sets a whole panel up for one device or group, and
// passes the control's lever and switch events on as its own signals. Without the
// control's module the window stays an empty placeholder and every call does nothing.

#include <QString>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <memory>

#include "client/core/gain_lists.h"

namespace silta::controls {
class ControlLoader;
class DispatchDriver;
}  // namespace silta::controls

namespace silta {

class CSiltaGainPanel : public QWidget {
    Q_OBJECT
public:
    // `loader` null: the machine's registered controls.
    explicit CSiltaGainPanel(QWidget* parent = nullptr, const controls::ControlLoader* loader = nullptr);
    ~CSiltaGainPanel() override;

    // The control window; null when it could not be made (the reason in CreationError()).
    QWidget* Control() const;
    bool HasControl() const { return Control() != nullptr; }
    const QString& CreationError() const { return error_; }

    // Describes every lever of the scope (the caller holds the network lock) and resizes
    // this window to the control's preferred size plus `extraHeight`. False without a
    // device or a control.
    [[nodiscard]] bool SetupGainPanel(const GainPanelScope& scope, uint32_t guiEnableFlags, int extraHeight = 0);

    // The control's preferred size (iGetWidth, iGetHeight).
    QSize ContentSize() const;

    // The control's dispatch methods; a refused call (bad index, missing row, no
    // control) gives false, 0 or -1.
    bool bSetSliderSet(int levers, int height, bool phantoms, bool pads);
    bool bSetGain(int lever, int value);
    bool bSetPhantom(int lever, bool on);
    int iGetWidth() const;
    int iGetHeight() const;
    void vSetGainEnabled(bool enabled);
    void vSetPhantomEnabled(bool enabled);
    bool bSetSize(int sizeIndex);
    int iHeight(int sizeIndex, int leverHeight, bool phantoms, bool pads) const;
    int iGetSize() const;
    bool bSetGainLeverEnabled(int lever, bool enabled);
    bool bSetPhantomEnabled(int lever, bool enabled);
    bool bSetSlider(int lever, int start, int step, int steps, int colourSteps, int value);
    bool bSetGainLeverReadOnly(int lever, bool readOnly);
    bool bSetSliderPositionValue(int lever, int position, int value);
    void vSetIO(bool inputs);
    bool bSetPAD(int lever, bool on);
    bool bSetPADEnabled(int lever, bool enabled);
    void vSetPADEnabled(bool enabled);
    bool bSetPADLimits(int lever, bool limits, int lower, int upper);
    void vSetNightMode(bool night);

    // The control's own state. The pages read values from the model; these serve tests
    // and pictures.
    int shGetGain(int lever) const;
    bool bGetPhantom(int lever) const;
    bool bGetPAD(int lever) const;

signals:
    // The operator moved a lever or clicked a switch; the control already shows it.
    void vGainChanged(int lever, int gain);
    void vPhantomChanged(int lever, bool on);
    void vPADChanged(int lever, bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool CallBool(int dispId, const QVariantList& args) const;
    int CallLong(int dispId, const QVariantList& args, int refused) const;
    void CallVoid(int dispId, const QVariantList& args) const;
    void ConnectEvents();

    std::unique_ptr<controls::DispatchDriver> driver_;
    QString error_;
};

}  // namespace silta
