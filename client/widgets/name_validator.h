#pragma once
// The one validator of every edit that types a name: whatever puts the text there (keys, a
// paste, an undo, setText, a screen reader) loses the units a save would drop before the
// edit reports a change. With a length, typing stops there but a longer name the model
// holds is shown whole: an edit is refused only when it makes a too long text longer.

#include <QValidator>

class QLineEdit;

namespace silta {

class CSiltaNameValidator final : public QValidator {
public:
    // `length` 0: no length limit here (the edit's own limit, if any, applies).
    explicit CSiltaNameValidator(QLineEdit* edit, int length = 0);
    State validate(QString& input, int& pos) const override;

private:
    int length_;
    qsizetype shown_ = 0;
};

// Puts a CSiltaNameValidator without a length on `edit`.
void KeepTypedNameSaveable(QLineEdit& edit);

}  // namespace silta
