/*
 * Filters and limits the text of a name edit. Each change signal records the length shown, and the
 * next validation compares the new text with it.
 */
#include "client/widgets/name_validator.h"

#include <QLineEdit>

#include "client/core/document/typed_name_units.h"

namespace silta {

CSiltaNameValidator::CSiltaNameValidator(QLineEdit* edit, int length) : QValidator(edit), length_(length) {
    // Follows every change, set or typed; validation sees the text before the edit.
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text.size(); });
}

QValidator::State CSiltaNameValidator::validate(QString& input, int& pos) const {
    std::u16string text = input.toStdU16String();
    const size_t cursor = DropUnsavedNameUnits(text, size_t(std::max(pos, 0)));
    // Dropping units only shortens the text, so an equal size means nothing to write back.
    if (text.size() != size_t(input.size())) {
        input = QString::fromStdU16String(text);
        pos = int(cursor);
    }
    // With length 8 and 12 units shown, 11 passes and 13 is refused.
    return length_ > 0 && input.size() > length_ && input.size() > shown_ ? Invalid : Acceptable;
}

// The edit is the validator's parent and deletes it.
void KeepTypedNameSaveable(QLineEdit& edit) { edit.setValidator(new CSiltaNameValidator(&edit)); }

}  // namespace silta
