#pragma once
// The window a page holds for its gain panel: the panel control's dispatch methods, a
// whole panel set up for one device or group, and the control's lever and switch events
// as its own signals. Without the control's module every call does nothing, and the
// sizes are those of the message shown in the control's place.

#include <QSize>

#include "client/core/pages/gain_lists.h"
#include "client/widgets/control_window.h"

namespace silta {

class CSiltaGainPanel : public CSiltaControlWindow {
    Q_OBJECT
public:
    // `loader` null: the registered controls.
    explicit CSiltaGainPanel(QWidget* parent = nullptr, const controls::ControlLoader* loader = nullptr);

    // Describes every lever of the scope (the caller holds the network lock) and resizes
    // this window to the control's preferred size plus `extraHeight`. False without a
    // device or a control.
    [[nodiscard]] bool SetupGainPanel(const GainPanelScope& scope, uint32_t guiEnableFlags, int extraHeight = 0);

    // The control's preferred size (iGetWidth, iGetHeight).
    QSize ContentSize() const;

    // The control's dispatch methods; a refused call (bad index, missing row, no
    // control) gives false, 0 or -1, except the sizes without a control (see above).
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

private:
    void ConnectEvents();
};

}  // namespace silta
