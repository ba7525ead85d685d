#pragma once
// A text field the user cannot change looks it: the dialog's own background in place of
// the white of an edit box.

class QLineEdit;

namespace silta {

void SetReadOnlyLook(QLineEdit& edit, bool readOnly);

}  // namespace silta
