/*
 * Asks for the credentials, the control mode and whether to show the dialog again. fields_ sits
 * between the caller and the controls: SetFields fills it and LoadControls shows it, while
 * accept() alone runs StoreControls to read the controls back. Closing the dialog in another way
 * therefore leaves fields_ as it was set.
 */
#include "client/dialogs/modes_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "client/dialogs/login_dialog_parts.h"
#include "client/widgets/read_only_look.h"

namespace silta {

CSiltaModesDlg::CSiltaModesDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Please log in and select your control mode"));
    auto* layout = new QVBoxLayout(this);
    const LoginControls controls = AddLoginControls(*this, *layout);
    userName_ = controls.userName;
    password_ = controls.password;
    remember_ = controls.remember;

    auto* group = new QGroupBox(QStringLiteral("Mode"), this);
    auto* modes = new QVBoxLayout(group);
    auto* offline = new QRadioButton(QStringLiteral("Offline"), group);
    offline->setObjectName(QStringLiteral("offline"));
    auto* online = new QRadioButton(QStringLiteral("Online"), group);
    online->setObjectName(QStringLiteral("online"));
    modes->addWidget(offline);
    modes->addWidget(online);
    mode_ = new QButtonGroup(this);
    // The button ids are the control mode values themselves, so LoadControls and StoreControls
    // convert between mode and button without a table.
    mode_->addButton(offline, kControlModeOffline);
    mode_->addButton(online, kControlModeOnline);
    layout->addWidget(group);

    showAtStartup_ = new QCheckBox(QStringLiteral("Display this dialog at startup"), this);
    showAtStartup_->setObjectName(QStringLiteral("showAtStartup"));
    layout->addWidget(showAtStartup_);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Shows the default fields, so the controls agree with fields_ even before SetFields is
    // called.
    LoadControls();
}

void CSiltaModesDlg::SetFields(const CSiltaModesFields& fields, const CSiltaLoginLocks& locks) {
    fields_ = fields;
    SetReadOnlyLook(*userName_, locks.userNameReadOnly);
    SetReadOnlyLook(*password_, locks.passwordReadOnly);
    remember_->setEnabled(locks.rememberEnabled);
    LoadControls();
}

void CSiltaModesDlg::accept() {
    // The fields are stored before the base call, because that emits accepted() and a slot may
    // read Fields() at once. Nothing is validated: OK also closes with an empty user name or with
    // no mode chosen.
    StoreControls();
    QDialog::accept();
}

void CSiltaModesDlg::LoadControls() {
    userName_->setText(QString::fromStdU16String(fields_.login.userName));
    password_->setText(QString::fromStdU16String(fields_.login.password));
    remember_->setChecked(fields_.login.rememberPassword);
    showAtStartup_->setChecked(fields_.showAtStartup);
    // An exclusive group keeps one button checked; none is checked until a mode is known.
    mode_->setExclusive(false);
    // Each button is set, not only the matching one, since checking one does not clear the other
    // while the group is not exclusive. A mode that matches neither id clears both.
    for (QAbstractButton* button : mode_->buttons()) button->setChecked(mode_->id(button) == fields_.controlMode);
    mode_->setExclusive(true);
}

void CSiltaModesDlg::StoreControls() {
    fields_.login.userName = userName_->text().toStdU16String();
    fields_.login.password = password_->text().toStdU16String();
    fields_.login.rememberPassword = remember_->isChecked();
    fields_.showAtStartup = showAtStartup_->isChecked();
    fields_.controlMode = mode_->checkedId();  // -1 when none is checked
}

}  // namespace silta
