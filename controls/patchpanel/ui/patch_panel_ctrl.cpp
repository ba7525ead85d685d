/*
 * Puts Qt widget events and the container's calls onto one shared model, then draws that model.
 * Setters pass their arguments on and at most queue a paint; the paint handler later reads the
 * model, strips and fonts together, so a change of size or night mode reloads the art as well. A
 * drag lives in the model from press to release. Release reports the routing through the signal,
 * while hiding, deactivation, a popup or a lost button drops the drag with no signal.
 */
#include "controls/patchpanel/ui/patch_panel_ctrl.h"

#include "controls/patchpanel/logic/no_throw.h"
#include "controls/patchpanel/logic/patch_mouse.h"
#include "controls/patchpanel/ui/patch_painter.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

using silta::patchpanel::NoThrow;
using silta::patchpanel::PatchText;

namespace {

// A null QString is the null text; every string is copied (the copy may fail: callers
// run it under NoThrow).
PatchText ToText(const QString& text) {
    // Without this test a null QString would convert to an empty string, and the model could not
    // tell QString() from QString("").
    if (text.isNull()) {
        return std::nullopt;
    }
    return text.toStdU16String();
}

}  // namespace

CSiltaPatchPanelCtrl::CSiltaPatchPanelCtrl(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background first, so paintEvent has to cover the exposed rectangle
    // completely.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is held, and the hover box would not
    // follow the mouse.
    setMouseTracking(true);
    LoadArt();
}

CSiltaPatchPanelCtrl::~CSiltaPatchPanelCtrl() = default;

// update() only queues a paint and merges requests, so a run of setter calls from the container
// can end in a single paint.
void CSiltaPatchPanelCtrl::Repaint() { update(); }

void CSiltaPatchPanelCtrl::LoadArt() {
    // The strips depend on size, mode and pixel ratio, the fonts on size alone. The ratio can
    // change with no setter call, so paintEvent checks it again.
    strips_.Load(model_.SizeIndex(), model_.Night(), devicePixelRatioF());
    fonts_ = silta::patchpanel::MakePatchFonts(model_.Size());
}

bool CSiltaPatchPanelCtrl::bSetDimensions(qint32 lRows, qint32 lFields) {
    // Repaints whatever the result, unlike the setters that return early on a refusal.
    const bool result = model_.SetDimensions(lRows, lFields);
    Repaint();
    return result;
}

qint32 CSiltaPatchPanelCtrl::lGetFieldData(qint32 lField) { return model_.GetFieldData(lField); }

bool CSiltaPatchPanelCtrl::bSetTarget(qint32 lRow, qint32 lTargetField, qint32 lTargetColumn) {
    if (!model_.SetTarget(lRow, lTargetField, lTargetColumn)) {
        return false;
    }
    Repaint();
    return true;
}

bool CSiltaPatchPanelCtrl::bSetColumnLabel(qint32 lField, qint32 lColumn, const QString& ptLabel) {
    // ToText runs inside the lambda so that a failed copy of the string also ends as false;
    // converted outside, its exception would reach the caller.
    if (!NoThrow(false, [&] { return model_.SetColumnLabel(lField, lColumn, ToText(ptLabel)); })) {
        return false;
    }
    Repaint();
    return true;
}

bool CSiltaPatchPanelCtrl::bSetFieldLabel(qint32 lField, const QString& ptLabel) {
    if (!NoThrow(false, [&] { return model_.SetFieldLabel(lField, ToText(ptLabel)); })) {
        return false;
    }
    Repaint();
    return true;
}

qint32 CSiltaPatchPanelCtrl::lGetWidth() { return model_.GetWidth(); }

qint32 CSiltaPatchPanelCtrl::lGetHeight() { return model_.GetHeight(); }

void CSiltaPatchPanelCtrl::vSetEnabled(bool bEnabled) { model_.SetEnabled(bEnabled); }

bool CSiltaPatchPanelCtrl::bSetSize(qint32 lIndex) {
    if (!model_.SetSize(lIndex)) {
        return false;
    }
    // Comes after the model has taken the new index, because LoadArt reads the size back from the
    // model.
    LoadArt();
    Repaint();
    return true;
}

bool CSiltaPatchPanelCtrl::bSetFieldData(qint32 lField, qint32 lData) { return model_.SetFieldData(lField, lData); }

bool CSiltaPatchPanelCtrl::bSetFieldColumns(qint32 lField, qint32 lColumns) {
    if (!model_.SetFieldColumns(lField, lColumns)) {
        return false;
    }
    Repaint();
    return true;
}

qint32 CSiltaPatchPanelCtrl::lGetFields() { return model_.GetFields(); }

bool CSiltaPatchPanelCtrl::bSetRowLabel(qint32 lRow, const QString& ptLabel) {
    if (!NoThrow(false, [&] { return model_.SetRowLabel(lRow, ToText(ptLabel)); })) {
        return false;
    }
    Repaint();
    return true;
}

bool CSiltaPatchPanelCtrl::bSetTargetImplicit(qint32 lRow, const QString& ptText) {
    if (!NoThrow(false, [&] { return model_.SetTargetImplicit(lRow, ToText(ptText)); })) {
        return false;
    }
    Repaint();
    return true;
}

bool CSiltaPatchPanelCtrl::bSetFieldTTText(qint32 lField, const QString& ptText) {
    return NoThrow(false, [&] { return model_.SetFieldTTText(lField, ToText(ptText)); });
}

void CSiltaPatchPanelCtrl::vSetTTText(const QString& ptText) {
    (void)NoThrow(false, [&] {
        // The method has no result, so the true below only satisfies NoThrow and a failure goes
        // unreported.
        model_.SetTTText(ToText(ptText));
        return true;
    });
}

bool CSiltaPatchPanelCtrl::bSetFieldSplitter(qint32 lField, qint32 lPosition) {
    if (!model_.SetFieldSplitter(lField, lPosition)) {
        return false;
    }
    Repaint();
    return true;
}

bool CSiltaPatchPanelCtrl::bSetFieldStripe(qint32 lField, qint32 lWidth, const QString& ptText) {
    if (!NoThrow(false, [&] { return model_.SetFieldStripe(lField, lWidth, ToText(ptText)); })) {
        return false;
    }
    Repaint();
    return true;
}

void CSiltaPatchPanelCtrl::vSetProtection(bool bEnabled) { model_.SetProtection(bEnabled); }

void CSiltaPatchPanelCtrl::vSetNightMode(bool bEnabled) {
    if (model_.SetNightMode(bEnabled)) {
        LoadArt();
        Repaint();
    }
}

bool CSiltaPatchPanelCtrl::bSetTargetDisabled(qint32 lRow, qint32 lTagetField, qint32 lTargetColumn) {
    return model_.SetTargetDisabled(lRow, lTagetField, lTargetColumn);
}

void CSiltaPatchPanelCtrl::vSetVertical(bool bEnabled) {
    // A repaint is enough here: neither strips nor fonts are loaded by orientation.
    if (model_.SetVertical(bEnabled)) {
        Repaint();
    }
}

void CSiltaPatchPanelCtrl::CancelDrag() {
    // Can be called with no drag going on, as hideEvent does; the result of DropDrag decides
    // whether a paint is needed.
    if (silta::patchpanel::DropDrag(model_)) {
        Repaint();
    }
}

void CSiltaPatchPanelCtrl::paintEvent(QPaintEvent* event) {
    const QRect exposed = event->rect();
    if (exposed.isEmpty()) {
        return;
    }
    // Painted at the screen's pixel density: on a scaled screen balls and text stay sharp.
    const qreal ratio = devicePixelRatioF();
    // Catches a move to a screen of another density. The fonts stay, as they are made without the
    // ratio.
    if (strips_.Ratio() != ratio) {
        strips_.Load(model_.SizeIndex(), model_.Night(), ratio);
    }
    // Rounded up so that a partly covered last pixel is included: 101 wide at ratio 1.5 is 151.5,
    // hence 152.
    const QSize pixels(qCeil(exposed.width() * ratio), qCeil(exposed.height() * ratio));
    // Kept between paints; a one-off large paint (a grab of the whole panel) is not kept.
    const qint64 needed = qint64{pixels.width()} * pixels.height();
    // Replaced when either side is too short or the buffer holds over four times the pixels
    // needed. With 1000 x 1000 kept, a 600 x 500 paint reuses it (limit 1,200,000), while a 100 x
    // 100 paint (limit 40,000) swaps it for a small one.
    if (buffer_.width() < pixels.width() || buffer_.height() < pixels.height() ||
        qint64{buffer_.width()} * buffer_.height() > 4 * needed) {
        // The new image starts uninitialised and a reused one holds an older picture, so the
        // painter must write each pixel of the view.
        buffer_ = QImage(pixels, QImage::Format_RGB32);
    }
    // A view of the kept buffer at the exposed size: no allocation per paint.
    QImage picture(buffer_.bits(), pixels.width(), pixels.height(), buffer_.bytesPerLine(), QImage::Format_RGB32);
    // Lets drawImage place the picture in control units. The view borrows the memory of buffer_,
    // which must not be replaced before the drawing below is done.
    picture.setDevicePixelRatio(ratio);
    silta::patchpanel::PaintPatchPanel(picture, exposed, size(), model_, strips_, fonts_);
    QPainter(this).drawImage(exposed.topLeft(), picture);
}

void CSiltaPatchPanelCtrl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        if (silta::patchpanel::ButtonDown(model_, at.x(), at.y(), event->modifiers().testFlag(Qt::AltModifier))) {
            Repaint();
        }
    }
    // Accepted: an ignored press would hand the mouse to the parent.
    event->accept();
}

void CSiltaPatchPanelCtrl::mouseMoveEvent(QMouseEvent* event) {
    // Qt tells no loss of the mouse: a move without the button ends the drag unapplied.
    if (model_.Drag().active && !event->buttons().testFlag(Qt::LeftButton)) {
        // Dropped before MouseMove runs, so that this move is handled with no drag active.
        CancelDrag();
    }
    const QPoint at = event->position().toPoint();
    if (silta::patchpanel::MouseMove(model_, at.x(), at.y())) {
        Repaint();
    }
    event->accept();
}

void CSiltaPatchPanelCtrl::mouseReleaseEvent(QMouseEvent* event) {
    // A drag already dropped by CancelDrag ends here without a signal.
    if (event->button() == Qt::LeftButton && model_.Drag().active) {
        // Only queued at this point, so the paint normally runs after ButtonUp and shows its
        // outcome.
        Repaint();
        // The handler of each event may call back into the control.
        silta::patchpanel::ButtonUp(model_, [this](std::int32_t row, std::int32_t field, std::int32_t column) {
            emit vConnectionSelected(row, field, column);
        });
    }
    event->accept();
}

// Qt would hand the second press of a double click to the press handler: the row would be
// routed and unrouted at once. The second click does nothing.
void CSiltaPatchPanelCtrl::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void CSiltaPatchPanelCtrl::hideEvent(QHideEvent* event) {
    // Keeps a drag from still being active when the control is shown again.
    CancelDrag();
    QWidget::hideEvent(event);
}

void CSiltaPatchPanelCtrl::focusOutEvent(QFocusEvent* event) {
    // An opening popup takes the mouse, so the release may not arrive here. Other focus losses,
    // such as the Tab key, leave the drag alone.
    if (event->reason() == Qt::PopupFocusReason) {
        CancelDrag();
    }
    QWidget::focusOutEvent(event);
}

void CSiltaPatchPanelCtrl::changeEvent(QEvent* event) {
    // Qt sends this event on gaining activation too; only the loss ends a drag.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        CancelDrag();
    }
    QWidget::changeEvent(event);
}
