#pragma once
// The credential controls that the log-in prompts and the start-up dialog share.

class QCheckBox;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace silta {

struct LoginControls {
    QLineEdit* userName = nullptr;
    QLineEdit* password = nullptr;  // never echoes
    QCheckBox* remember = nullptr;
};

// The group "User" with "User name", "Password" and "Remember password", added to
// `layout` of `dialog`.
LoginControls AddLoginControls(QWidget& dialog, QVBoxLayout& layout);

}  // namespace silta
