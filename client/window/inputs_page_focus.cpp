// The inputs page's focused row: its highlight, the focus memory per device and group,
// the row controls' focus and Enter, and the keys of table 130.
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "client/core/document_tqs.h"
#include "client/widgets/page_keys.h"
#include "client/window/inputs_page.h"
#include "client/window/page_key_commands.h"
#include "client/window/view.h"
#include "model/device/device.h"

namespace silta {

// Moves the highlight to `row`, or takes it away for -1. A row past the count, or a call during an
// update, is refused and changes nothing. lastFocusedRow_ is left alone when the highlight goes,
// so SaveFocus can still store the row after the focus has left the page.
bool CSiltaInputsForm::SetFocusRow(int row) {
    if (row != -1 && (row >= cache_.rowCount || updating_)) return false;
    if (row == focusedRow_) return true;
    // Has to come before highlight_ is overwritten: it repaints the old rectangle, which would
    // otherwise stay green.
    RemoveHighlight();
    if (row == -1) return true;
    const int v = GetInputsLayoutVariant(cache_.typeCode);
    const VariantLayout& layout = variants_[size_t(v)];
    focusedRow_ = row;
    lastFocusedRow_ = row;
    // The integer division gives the column: rows below kRowsPerColumn stay in column 0, the next
    // kRowsPerColumn rows move right by one pitch.
    highlight_ = layout.highlight.translated(kMargin + (row / kRowsPerColumn) * layout.columnPitch, RowY(v, row));
    RepaintHighlight();
    return true;
}

void CSiltaInputsForm::RemoveHighlight() {
    if (focusedRow_ < 0) return;
    // Cleared before the repaint, since repaint() runs paintEvent at once and that must find no
    // focused row.
    focusedRow_ = -1;
    RepaintHighlight();
}

void CSiltaInputsForm::RepaintHighlight() { repaint(highlight_); }

void CSiltaInputsForm::paintEvent(QPaintEvent*) {
    if (focusedRow_ < 0 || layingOut_) return;
    QPainter painter(this);
    painter.setPen(QColor(0, 128, 0));
    painter.setBrush(QColor(0, 255, 0));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle; the
    // adjustment keeps the outline inside the area that RepaintHighlight refreshes.
    painter.drawRect(highlight_.adjusted(0, 0, -1, -1));
}

void CSiltaInputsForm::FocusName(int row) {
    if (row < 0 || row >= cache_.rowCount) return;
    QLineEdit* name = rows_[size_t(row)].name;
    name->setFocus(Qt::OtherFocusReason);
    name->setCursorPosition(0);
    // Focus events do not reach a page that is not shown; the row is still the one.
    SetFocusRow(row);
}

// Stores the row under the device and group shown now, so it has to run before shownSlot_ or
// cache_.group changes. Resetting lastFocusedRow_ keeps a second call from storing the same row
// under another device or group.
void CSiltaInputsForm::SaveFocus() {
    if (shownSlot_ == kNoSlot || lastFocusedRow_ < 0) return;
    focusMemory_.Set(shownSlot_, cache_.group, lastFocusedRow_);
    lastFocusedRow_ = -1;
}

void CSiltaInputsForm::RestoreFocus(bool onlyIfFocused) {
    if (shownSlot_ == kNoSlot || cache_.rowCount == 0) return;
    if (onlyIfFocused && focusedRow_ < 0) return;
    int row = focusMemory_.Get(shownSlot_, cache_.group);
    // The group may have fewer rows than when the row was stored: a remembered row 9 with 8 rows
    // now falls back to row 0, and the memory is corrected too.
    if (row >= cache_.rowCount) {
        row = 0;
        focusMemory_.Set(shownSlot_, cache_.group, 0);
    }
    FocusName(row);
    update();
}

QWidget* CSiltaInputsForm::GetFocusTarget() {
    if (shownSlot_ == kNoSlot) return nullptr;
    const int row = focusMemory_.Get(shownSlot_, cache_.group);
    return row >= 0 && row < kRows ? rows_[size_t(row)].name : nullptr;
}

// Puts the focus on the row of a device input, on its gain when that can be used and else on its
// name. False when no device is shown or the input has no row in the group shown. The network lock
// is held because the device is read from the model.
bool CSiltaInputsForm::FocusChannel(int input) {
    CSiltaNetworkLock lock(host_.Document().network);
    const CSiltaDevice* device = ShownDevice();
    if (device == nullptr) return false;
    const int row = GroupView(*device).IndexToRow(input);
    if (row < 0 || row >= cache_.rowCount) return false;
    const Row& r = rows_[size_t(row)];
    if (r.gain->isEnabled() && !r.gain->isHidden())
        r.gain->setFocus(Qt::OtherFocusReason);
    else
        r.name->setFocus(Qt::OtherFocusReason);
    SetFocusRow(row);
    return true;
}

bool CSiltaInputsForm::eventFilter(QObject* watched, QEvent* event) {
    // The row's controls carry their row number in this property; an object without it is not a
    // row control and gets the default handling.
    const QVariant property = watched->property("inputsRow");
    if (!property.isValid()) return QWidget::eventFilter(watched, event);
    const int row = property.toInt();
    const Row& r = rows_[size_t(row)];
    // An editable combo's text field is a widget of its own, so events from either one count as
    // the combo's.
    const bool combo = watched == r.gain || watched == r.gain->lineEdit();
    switch (event->type()) {
    case QEvent::FocusIn:
        // Coming back from the combo's popup list finds editedRow_ still set, so the selection
        // saved at the start of the edit is kept.
        if (combo && editedRow_ != row) {
            editedRow_ = row;
            savedSelection_ = r.gain->currentIndex();
        }
        SetFocusRow(row);
        break;
    case QEvent::FocusOut:
        // The combo's own list taking the focus is no end of the edit.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
        if (combo && editedRow_ == row) {
            CommitTypedGain();
            // Cleared only after the commit, which is given no row number of its own.
            editedRow_ = -1;
        }
        RemoveHighlight();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (combo && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // Enter commits but does not end the edit: editedRow_ stays, and a later loss of focus
            // commits again. Returning true keeps the key from the combo.
            if (editedRow_ == row) CommitTypedGain();
            return true;
        }
        break;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void CSiltaInputsForm::OnKey(uint16_t command) {
    const int rows = cache_.rowCount;
    switch (command) {
    case kCmdPageNextRow:
    case kCmdPagePreviousRow:
    case kCmdPageFirstRow:
    case kCmdPageLastRow: {
        const InputsRowMove move = command == kCmdPageNextRow       ? InputsRowMove::Next
                                   : command == kCmdPagePreviousRow ? InputsRowMove::Previous
                                   : command == kCmdPageFirstRow    ? InputsRowMove::First
                                                                    : InputsRowMove::Last;
        // FocusName ignores a row outside the page, so no check of the result is needed here.
        FocusName(MoveInputsFocus(move, focusedRow_, rows));
        return;
    }
    case kCmdPagePhantom: {
        if (focusedRow_ < 0) return;
        QCheckBox* box = rows_[size_t(focusedRow_)].phantom;
        // The key obeys the same limits as the mouse: a disabled or hidden box is not toggled.
        if (!box->isEnabled() || box->isHidden()) return;
        box->setChecked(!box->isChecked());
        ApplyPhantom(focusedRow_);
        return;
    }
    case kCmdPageGainUp:
    case kCmdPageGainDown: {
        if (focusedRow_ < 0) return;
        QComboBox* combo = rows_[size_t(focusedRow_)].gain;
        if (!combo->isEnabled() || combo->isHidden()) return;
        const int next = StepGainSelection(combo->currentIndex(), combo->count(), command == kCmdPageGainUp);
        // A negative result means there is no step to take; the selection stays and no gain is
        // applied.
        if (next < 0) return;
        combo->setCurrentIndex(next);
        ApplyGainSelection(focusedRow_);
        return;
    }
    default: (void)RunCommonPageCommand(command, host_, view_, *this);
    }
}

}  // namespace silta
