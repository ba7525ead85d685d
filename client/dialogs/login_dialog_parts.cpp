/*
 * Builds one set of credential controls for several dialogs and hands back pointers, so that each
 * dialog can fill and read them itself.
 */
#include "client/dialogs/login_dialog_parts.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace silta {

// The group is a child of `dialog` and the controls are children of the group, so Qt deletes them
// with the dialog; the returned pointers own nothing.
LoginControls AddLoginControls(QWidget& dialog, QVBoxLayout& layout) {
    LoginControls controls;
    auto* group = new QGroupBox(QStringLiteral("User"), &dialog);
    auto* form = new QFormLayout(group);
    controls.userName = new QLineEdit(group);
    controls.userName->setObjectName(QStringLiteral("userName"));
    controls.password = new QLineEdit(group);
    controls.password->setObjectName(QStringLiteral("password"));
    controls.password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("User name"), controls.userName);
    form->addRow(QStringLiteral("Password"), controls.password);
    controls.remember = new QCheckBox(QStringLiteral("Remember password"), group);
    controls.remember->setObjectName(QStringLiteral("rememberPassword"));
    form->addRow(controls.remember);
    layout.addWidget(group);
    return controls;
}

}  // namespace silta
