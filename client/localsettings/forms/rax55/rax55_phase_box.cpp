#include "client/localsettings/forms/rax55/rax55_phase_box.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace silta {

CRax55PhaseBox::CRax55PhaseBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    // Connected before any binder, so the cursor is taken before the box is re-shown.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) {
        typed_ = text;
        cursor_ = lineEdit()->cursorPosition();
    });
}

void CRax55PhaseBox::KeepCursor() {
    if (cursor_ >= 0 && lineEdit()->text() == typed_) lineEdit()->setCursorPosition(cursor_);
    cursor_ = -1;
}

void CRax55PhaseBox::showPopup() {
    if (reader_) reader_();
    QComboBox::showPopup();
}

void CRax55PhaseBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    // The list's own popup takes the focus too; showPopup has read the text already.
    if (event->reason() != Qt::PopupFocusReason && reader_) reader_();
}

}  // namespace silta
