#include "controls/patchpanel/ui/patch_panel_ctrl.h"

#include <QPaintEvent>
#include <QPainter>

using silta::patchpanel::PatchText;

namespace {

// A null QString is the null text; every string is copied.
PatchText ToText(const QString& text) {
    if (text.isNull()) {
        return std::nullopt;
    }
    return text.toStdU16String();
}

}  // namespace

CSiltaPatchPanelCtrl::CSiltaPatchPanelCtrl(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    strips_.Load(model_.SizeIndex(), model_.Night());
}

CSiltaPatchPanelCtrl::~CSiltaPatchPanelCtrl() = default;

void CSiltaPatchPanelCtrl::Repaint() { update(); }

bool CSiltaPatchPanelCtrl::bSetDimensions(qint32 lRows, qint32 lFields) {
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
    if (!model_.SetColumnLabel(lField, lColumn, ToText(ptLabel))) {
        return false;
    }
    Repaint();
    return true;
}

bool CSiltaPatchPanelCtrl::bSetFieldLabel(qint32 lField, const QString& ptLabel) {
    if (!model_.SetFieldLabel(lField, ToText(ptLabel))) {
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
    strips_.Load(model_.SizeIndex(), model_.Night());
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
    if (!model_.SetRowLabel(lRow, ToText(ptLabel))) {
        return false;
    }
    Repaint();
    return true;
}

bool CSiltaPatchPanelCtrl::bSetTargetImplicit(qint32 lRow, const QString& ptText) {
    if (!model_.SetTargetImplicit(lRow, ToText(ptText))) {
        return false;
    }
    Repaint();
    return true;
}

bool CSiltaPatchPanelCtrl::bSetFieldTTText(qint32 lField, const QString& ptText) {
    return model_.SetFieldTTText(lField, ToText(ptText));
}

void CSiltaPatchPanelCtrl::vSetTTText(const QString& ptText) { model_.SetTTText(ToText(ptText)); }

bool CSiltaPatchPanelCtrl::bSetFieldSplitter(qint32 lField, qint32 lPosition) {
    if (!model_.SetFieldSplitter(lField, lPosition)) {
        return false;
    }
    Repaint();
    return true;
}

bool CSiltaPatchPanelCtrl::bSetFieldStripe(qint32 lField, qint32 lWidth, const QString& ptText) {
    if (!model_.SetFieldStripe(lField, lWidth, ToText(ptText))) {
        return false;
    }
    Repaint();
    return true;
}

void CSiltaPatchPanelCtrl::vSetProtection(bool bEnabled) { model_.SetProtection(bEnabled); }

void CSiltaPatchPanelCtrl::vSetNightMode(bool bEnabled) {
    if (model_.SetNightMode(bEnabled)) {
        strips_.Load(model_.SizeIndex(), model_.Night());
        Repaint();
    }
}

bool CSiltaPatchPanelCtrl::bSetTargetDisabled(qint32 lRow, qint32 lTagetField, qint32 lTargetColumn) {
    return model_.SetTargetDisabled(lRow, lTagetField, lTargetColumn);
}

void CSiltaPatchPanelCtrl::vSetVertical(bool bEnabled) {
    if (model_.SetVertical(bEnabled)) {
        Repaint();
    }
}

void CSiltaPatchPanelCtrl::CancelDrag() {}

void CSiltaPatchPanelCtrl::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), model_.Night() ? Qt::black : Qt::white);
}

void CSiltaPatchPanelCtrl::mousePressEvent(QMouseEvent* event) { QWidget::mousePressEvent(event); }
void CSiltaPatchPanelCtrl::mouseMoveEvent(QMouseEvent* event) { QWidget::mouseMoveEvent(event); }
void CSiltaPatchPanelCtrl::mouseReleaseEvent(QMouseEvent* event) { QWidget::mouseReleaseEvent(event); }
void CSiltaPatchPanelCtrl::hideEvent(QHideEvent* event) { QWidget::hideEvent(event); }
void CSiltaPatchPanelCtrl::focusOutEvent(QFocusEvent* event) { QWidget::focusOutEvent(event); }
void CSiltaPatchPanelCtrl::changeEvent(QEvent* event) { QWidget::changeEvent(event); }
