/*
 * Wraps the model in a Qt widget. Setters that can change the picture pass the call to the model
 * and then run ApplyPending, which turns the model's flags into reloaded art and a scheduled
 * repaint. Mouse handlers do the same with the pointer position and afterwards emit the returned
 * events as signals, so signals report the operator's actions and not values set by the program.
 * Painting goes into an off-screen frame first, which is then copied to the widget.
 */
#include "controls/gainpanel/ui/gain_panel_ctrl.h"

#include "controls/gainpanel/ui/gain_panel_art.h"
#include "controls/gainpanel/ui/gain_panel_painter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

using silta::gainpanel::GainPanelEventKind;
using silta::gainpanel::GainPanelEvents;

namespace {

// Nothing thrown inside a dispatch method or a mouse handler leaves the control: the caller
// gets `fallback`.
template <typename R, typename F>
R Guarded(R fallback, F&& call) noexcept {
    // The function is noexcept, so an exception that got past this handler would end the program.
    try {
        return std::forward<F>(call)();
    } catch (...) {
        return fallback;
    }
}

// Chosen when only the callable is passed: there is no result, and a failure is dropped silently.
template <typename F>
void Guarded(F&& call) noexcept {
    try {
        std::forward<F>(call)();
    } catch (...) {
    }
}

}  // namespace

CSiltaGainPanelCtrl::CSiltaGainPanelCtrl(QWidget* parent) : QWidget(parent) {
    // Qt then does not clear the background before a paint, so paintEvent has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held, and hovering would not work.
    setMouseTracking(true);
    // A new model has no pending work, so the first art must be loaded here.
    ReloadArt();
}

CSiltaGainPanelCtrl::~CSiltaGainPanelCtrl() = default;

// Has to follow each model call that may set flags. Art is reloaded before the repaint is
// requested, and update() only schedules it, so several changes in a row can end in one paint.
void CSiltaGainPanelCtrl::ApplyPending() noexcept {
    const unsigned pending = m_model.TakePending();
    if ((pending & (silta::gainpanel::kPendingStrip | silta::gainpanel::kPendingAtlas)) != 0) {
        ReloadArt();
    }
    if ((pending & silta::gainpanel::kPendingRepaint) != 0) {
        update();
    }
}

void CSiltaGainPanelCtrl::ReloadArt() noexcept {
    // The art is drawn on first use; a failure there leaves the old art in place.
    Guarded([&] {
        const bool night = m_model.Night();
        // Both images are fetched before either is swapped in, so strip and atlas always belong to
        // the same mode, even if the second fetch throws.
        QImage strip = silta::gainpanel::SwitchStrip(m_model.iGetSize(), night);
        QImage atlas = silta::gainpanel::LeverAtlas(night);
        m_strip.swap(strip);
        m_atlas.swap(atlas);
    });
}

// Emits in the order the model gave. Switch events carry 0 or 1, which becomes a bool here.
void CSiltaGainPanelCtrl::Fire(const GainPanelEvents& events) {
    for (const auto& event : events) {
        switch (event.kind) {
        case GainPanelEventKind::Gain:
            emit vGainChanged(event.index, event.value);
            break;
        case GainPanelEventKind::Phantom:
            emit vPhantomChanged(event.index, event.value != 0);
            break;
        case GainPanelEventKind::Pad:
            emit vPADChanged(event.index, event.value != 0);
            break;
        }
    }
}

bool CSiltaGainPanelCtrl::bSetSliderSet(qint16 shSliders, qint16 shHeight, bool bPhantoms, bool bPADs) {
    // Guarded because the model allocates. If that fails the caller gets false and the old lever
    // set stays in use.
    const bool done = Guarded(false, [&] { return m_model.bSetSliderSet(shSliders, shHeight, bPhantoms, bPADs); });
    ApplyPending();
    return done;
}

bool CSiltaGainPanelCtrl::bSetGain(qint16 shSlider, qint16 shValue) {
    const bool done = m_model.bSetGain(shSlider, shValue);
    ApplyPending();
    return done;
}

qint16 CSiltaGainPanelCtrl::shGetGain(qint16 shSlider) { return m_model.shGetGain(shSlider); }

bool CSiltaGainPanelCtrl::bSetPhantom(qint16 shPhantom, bool bValue) {
    const bool done = m_model.bSetPhantom(shPhantom, bValue);
    ApplyPending();
    return done;
}

bool CSiltaGainPanelCtrl::bGetPhantom(qint16 shPhantom) { return m_model.bGetPhantom(shPhantom); }

qint32 CSiltaGainPanelCtrl::iGetWidth() { return m_model.iGetWidth(); }

qint32 CSiltaGainPanelCtrl::iGetHeight() { return m_model.iGetHeight(); }

// The model looks at this flag when a press arrives and requests no repaint for it, so there is
// nothing to apply.
void CSiltaGainPanelCtrl::vSetGainEnabled(bool bEnabled) { m_model.vSetGainEnabled(bEnabled); }

void CSiltaGainPanelCtrl::vSetPhantomEnabled(bool bEnabled) { m_model.vSetPhantomEnabled(bEnabled); }

bool CSiltaGainPanelCtrl::bSetSize(qint16 shIndex) {
    const bool done = m_model.bSetSize(shIndex);
    ApplyPending();
    return done;
}

qint32 CSiltaGainPanelCtrl::iHeight(qint16 shSizeIndex, qint16 shHeight, bool bPhantoms, bool bPADs) {
    // Works from the arguments alone; the size and rows of this widget play no part.
    return silta::gainpanel::GainPanelModel::iHeight(shSizeIndex, shHeight, bPhantoms, bPADs);
}

qint32 CSiltaGainPanelCtrl::iGetSize() { return m_model.iGetSize(); }

bool CSiltaGainPanelCtrl::bSetGainLeverEnabled(qint16 shSlider, bool bEnabled) {
    const bool done = m_model.bSetGainLeverEnabled(shSlider, bEnabled);
    ApplyPending();
    return done;
}

bool CSiltaGainPanelCtrl::bSetPhantomEnabled(qint16 shPhantom, bool bEnabled) {
    const bool done = m_model.bSetPhantomEnabled(shPhantom, bEnabled);
    ApplyPending();
    return done;
}

bool CSiltaGainPanelCtrl::bSetSlider(qint16 shSlider, qint16 shStartValue, qint16 shStep, qint16 shSteps,
                                     qint16 shColorSteps, qint16 shValue) {
    const bool done = m_model.bSetSlider(shSlider, shStartValue, shStep, shSteps, shColorSteps, shValue);
    ApplyPending();
    return done;
}

bool CSiltaGainPanelCtrl::bSetGainLeverReadOnly(qint16 shSlider, bool bReadOnly) {
    // No ApplyPending: the model sets no flags for this call.
    return m_model.bSetGainLeverReadOnly(shSlider, bReadOnly);
}

bool CSiltaGainPanelCtrl::bSetSliderPositionValue(qint16 shSlider, qint16 shPosition, qint16 shValue) {
    const bool done =
        Guarded(false, [&] { return m_model.bSetSliderPositionValue(shSlider, shPosition, shValue); });
    ApplyPending();
    return done;
}

void CSiltaGainPanelCtrl::vSetIO(bool bInputs) { m_model.vSetIO(bInputs); }

bool CSiltaGainPanelCtrl::bSetPAD(qint16 shPAD, bool bValue) {
    const bool done = m_model.bSetPAD(shPAD, bValue);
    ApplyPending();
    return done;
}

bool CSiltaGainPanelCtrl::bGetPAD(qint16 shPAD) { return m_model.bGetPAD(shPAD); }

bool CSiltaGainPanelCtrl::bSetPADEnabled(qint16 shPAD, bool bEnabled) {
    const bool done = m_model.bSetPADEnabled(shPAD, bEnabled);
    ApplyPending();
    return done;
}

void CSiltaGainPanelCtrl::vSetPADEnabled(bool bEnabled) { m_model.vSetPADEnabled(bEnabled); }

bool CSiltaGainPanelCtrl::bSetPADLimits(qint16 shPAD, bool bLimits, qint16 shLowerLimit, qint16 shUpperLimit) {
    // Limits leave no pending work in the model, so nothing is applied here.
    return m_model.bSetPADLimits(shPAD, bLimits, shLowerLimit, shUpperLimit);
}

void CSiltaGainPanelCtrl::vSetNightMode(bool bEnabled) {
    m_model.vSetNightMode(bEnabled);
    ApplyPending();
}

QSize CSiltaGainPanelCtrl::sizeHint() const { return {m_model.iGetWidth(), m_model.iGetHeight()}; }

void CSiltaGainPanelCtrl::paintEvent(QPaintEvent* /*event*/) {
    // Drawn at the screen's pixel density, so that text stays sharp on a scaled screen.
    const qreal ratio = devicePixelRatioF();
    // The frame is measured in device pixels: a widget of 200 x 118 at a ratio of 1.5 needs 300 x
    // 177.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    // The frame is kept between paints. The ratio is compared too, since the same pixel count can
    // belong to a different widget size on another screen.
    if (m_frame.size() != pixels || m_frame.devicePixelRatio() != ratio) {
        m_frame = QImage(pixels, QImage::Format_RGB32);
        m_frame.setDevicePixelRatio(ratio);
    }
    // The frame is null when the widget has no area or the image could not be allocated; there is
    // then nothing to draw on.
    if (m_frame.isNull()) {
        return;
    }
    silta::gainpanel::PaintGainPanel(m_frame, m_model, m_strip, m_atlas);
    QPainter target(this);
    // The frame carries its pixel ratio, so it is drawn at the widget's logical size and its
    // pixels match those of the screen.
    target.drawImage(0, 0, m_frame);
}

void CSiltaGainPanelCtrl::mousePressEvent(QMouseEvent* event) {
    // Other buttons go to the base class, which by default ignores the press so that the parent
    // can have it.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // If the model throws, the list is empty and no signal is sent.
    const GainPanelEvents events =
        Guarded(GainPanelEvents{}, [&] { return m_model.OnLButtonDown({pos.x(), pos.y()}); });
    // Pending work is settled before the signals go out, so a slot that calls back into the
    // control finds it up to date.
    ApplyPending();
    Fire(events);
}

void CSiltaGainPanelCtrl::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Moves come in with and without a button held; the model decides whether one drags a lever or
    // only hovers.
    const GainPanelEvents events =
        Guarded(GainPanelEvents{}, [&] { return m_model.OnMouseMove({pos.x(), pos.y()}); });
    ApplyPending();
    Fire(events);
}

void CSiltaGainPanelCtrl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // The release itself sends no signal: the press and the moves have already reported the
        // last value.
        m_model.OnLButtonUp();
    }
    QWidget::mouseReleaseEvent(event);
}

// Qt would hand the second press of a double click to the press handler: a switch would
// toggle back at once. The second click does nothing.
void CSiltaGainPanelCtrl::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void CSiltaGainPanelCtrl::hideEvent(QHideEvent* event) {
    // A hidden control may never see the release. Without this, the lever would follow the mouse
    // once the control is shown again.
    m_model.EndDrag();
    QWidget::hideEvent(event);
}

void CSiltaGainPanelCtrl::changeEvent(QEvent* event) {
    // The event comes both when the window gains and when it loses activation; only the loss ends
    // the drag.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        m_model.EndDrag();
    }
    QWidget::changeEvent(event);
}
