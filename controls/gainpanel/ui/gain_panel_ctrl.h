/*
 * Declares a widget that holds its state in one GainPanelModel and wraps Qt's paint, mouse, hide
 * and change handlers around it. The dispatch methods are invokable, so they can be found and
 * called by name through the meta-object, and changes leave as signals. Two private steps tie
 * model and screen together: ApplyPending acts on what the last model call left to do, and Fire
 * takes the model's events. The three images sit beside the model and have to be kept in step with
 * it.
 */
#pragma once
// The gain panel control: a row of vertical gain levers with optional PAD and phantom switch
// rows. The container drives it only through the dispatch methods below (tagged with their
// dispatch ids) and hears the operator's changes through the three event signals.

#include "controls/gainpanel/logic/gain_panel_model.h"

#include <QImage>
#include <QWidget>

// The Q_CLASSINFO entries are plain string pairs that the compiler does not compare with the
// methods below. Renaming a method or signal therefore means changing its entry too, or a lookup
// by id yields a name that no longer exists.
class CSiltaGainPanelCtrl : public QWidget {
    Q_OBJECT
    Q_CLASSINFO("DISPID 1", "bSetSliderSet")
    Q_CLASSINFO("DISPID 2", "bSetGain")
    Q_CLASSINFO("DISPID 3", "shGetGain")
    Q_CLASSINFO("DISPID 4", "bSetPhantom")
    Q_CLASSINFO("DISPID 5", "bGetPhantom")
    Q_CLASSINFO("DISPID 6", "iGetWidth")
    Q_CLASSINFO("DISPID 7", "iGetHeight")
    Q_CLASSINFO("DISPID 8", "vSetGainEnabled")
    Q_CLASSINFO("DISPID 9", "vSetPhantomEnabled")
    Q_CLASSINFO("DISPID 10", "bSetSize")
    Q_CLASSINFO("DISPID 11", "iHeight")
    Q_CLASSINFO("DISPID 12", "iGetSize")
    Q_CLASSINFO("DISPID 13", "bSetGainLeverEnabled")
    Q_CLASSINFO("DISPID 14", "bSetPhantomEnabled")
    Q_CLASSINFO("DISPID 15", "bSetSlider")
    Q_CLASSINFO("DISPID 16", "bSetGainLeverReadOnly")
    Q_CLASSINFO("DISPID 17", "bSetSliderPositionValue")
    Q_CLASSINFO("DISPID 18", "vSetIO")
    Q_CLASSINFO("DISPID 19", "bSetPAD")
    Q_CLASSINFO("DISPID 20", "bGetPAD")
    Q_CLASSINFO("DISPID 21", "bSetPADEnabled")
    Q_CLASSINFO("DISPID 22", "vSetPADEnabled")
    Q_CLASSINFO("DISPID 23", "bSetPADLimits")
    Q_CLASSINFO("DISPID 24", "vSetNightMode")
    Q_CLASSINFO("EVENTID 1", "vGainChanged")
    Q_CLASSINFO("EVENTID 2", "vPhantomChanged")
    Q_CLASSINFO("EVENTID 3", "vPADChanged")

public:
    explicit CSiltaGainPanelCtrl(QWidget* parent = nullptr);
    ~CSiltaGainPanelCtrl() override;

    // No invokable name in this class is overloaded or has default arguments, so a name alone
    // picks one method. That is why the calls with an index and those without differ in prefix, as
    // bSetPADEnabled and vSetPADEnabled do.
    Q_INVOKABLE bool bSetSliderSet(qint16 shSliders, qint16 shHeight, bool bPhantoms, bool bPADs);
    Q_INVOKABLE bool bSetGain(qint16 shSlider, qint16 shValue);
    Q_INVOKABLE qint16 shGetGain(qint16 shSlider);
    Q_INVOKABLE bool bSetPhantom(qint16 shPhantom, bool bValue);
    Q_INVOKABLE bool bGetPhantom(qint16 shPhantom);
    Q_INVOKABLE qint32 iGetWidth();
    Q_INVOKABLE qint32 iGetHeight();
    Q_INVOKABLE void vSetGainEnabled(bool bEnabled);
    Q_INVOKABLE void vSetPhantomEnabled(bool bEnabled);
    Q_INVOKABLE bool bSetSize(qint16 shIndex);
    Q_INVOKABLE qint32 iHeight(qint16 shSizeIndex, qint16 shHeight, bool bPhantoms, bool bPADs);
    Q_INVOKABLE qint32 iGetSize();
    Q_INVOKABLE bool bSetGainLeverEnabled(qint16 shSlider, bool bEnabled);
    Q_INVOKABLE bool bSetPhantomEnabled(qint16 shPhantom, bool bEnabled);
    Q_INVOKABLE bool bSetSlider(qint16 shSlider, qint16 shStartValue, qint16 shStep, qint16 shSteps,
                                qint16 shColorSteps, qint16 shValue);
    Q_INVOKABLE bool bSetGainLeverReadOnly(qint16 shSlider, bool bReadOnly);
    Q_INVOKABLE bool bSetSliderPositionValue(qint16 shSlider, qint16 shPosition, qint16 shValue);
    Q_INVOKABLE void vSetIO(bool bInputs);
    Q_INVOKABLE bool bSetPAD(qint16 shPAD, bool bValue);
    Q_INVOKABLE bool bGetPAD(qint16 shPAD);
    Q_INVOKABLE bool bSetPADEnabled(qint16 shPAD, bool bEnabled);
    Q_INVOKABLE void vSetPADEnabled(bool bEnabled);
    Q_INVOKABLE bool bSetPADLimits(qint16 shPAD, bool bLimits, qint16 shLowerLimit, qint16 shUpperLimit);
    Q_INVOKABLE void vSetNightMode(bool bEnabled);

    // The model, for tests and the benchmark; the container uses the dispatch methods only.
    [[nodiscard]] const silta::gainpanel::GainPanelModel& Model() const { return m_model; }

    QSize sizeHint() const override;

signals:
    void vGainChanged(qint16 shSlider, qint16 shValue);
    void vPhantomChanged(qint16 shPhantom, bool bValue);
    void vPADChanged(qint16 shPAD, bool bValue);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Qt sends moves with no button held only while mouse tracking is on, so hover feedback
    // depends on that setting.
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Qt delivers the second press of a double click here instead of to mousePressEvent.
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Repaints and reloads the art as the last model call asked.
    void ApplyPending() noexcept;
    // An exception leaving a noexcept function ends the program, so failures must be dealt with
    // inside. QImage reports a failed load as a null image and does not throw.
    void ReloadArt() noexcept;
    void Fire(const silta::gainpanel::GainPanelEvents& events);

    silta::gainpanel::GainPanelModel m_model;
    QImage m_strip;
    QImage m_atlas;
    // PaintGainPanel needs a Format_RGB32 frame whose device pixel ratio is already set.
    QImage m_frame;
};
