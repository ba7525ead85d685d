/*
 * Asks for a user name, a password and whether to remember it, with an optional access-denied
 * header above. SetFields copies the caller's values into the controls, and they come back into
 * fields_ only on accept, so cancelling leaves the fields as they were set. One constructor builds
 * both forms and the denied dialog merely passes true.
 */
#include "client/dialogs/login_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "client/dialogs/login_dialog_parts.h"

namespace silta {

CSiltaLoginDlg::CSiltaLoginDlg(QWidget* parent) : CSiltaLoginDlg(parent, false) {}

CSiltaLoginDlg::CSiltaLoginDlg(QWidget* parent, bool denied) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Log in"));
    auto* layout = new QVBoxLayout(this);
    if (denied) {
        auto* header = new QHBoxLayout;
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("deniedIcon"));
        // The style supplies both size and icon, so the header matches the platform's own message
        // boxes.
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
        header->addWidget(icon, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->addWidget(new QLabel(QStringLiteral("Access denied"), this));
        texts->addWidget(new QLabel(QStringLiteral("Invalid user name or password"), this));
        header->addLayout(texts, 1);
        layout->addLayout(header);
    }
    // Added after the header so that the controls sit below it. LoadControls and StoreControls use
    // these pointers unchecked, so they must be set here, before either can run.
    const LoginControls controls = AddLoginControls(*this, *layout);
    userName_ = controls.userName;
    password_ = controls.password;
    remember_ = controls.remember;

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // accept is virtual, so the click reaches the override below and the controls are stored
    // first.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CSiltaLoginDlg::SetFields(const CSiltaLoginFields& fields) {
    fields_ = fields;
    LoadControls();
}

void CSiltaLoginDlg::accept() {
    // Must precede the base call, which ends the dialog and lets the caller go on to read the
    // fields.
    StoreControls();
    QDialog::accept();
}

void CSiltaLoginDlg::LoadControls() {
    userName_->setText(QString::fromStdU16String(fields_.userName));
    password_->setText(QString::fromStdU16String(fields_.password));
    remember_->setChecked(fields_.rememberPassword);
}

// Texts are taken as typed, outer spaces included, and an empty name or password is not refused
// here.
void CSiltaLoginDlg::StoreControls() {
    fields_.userName = userName_->text().toStdU16String();
    fields_.password = password_->text().toStdU16String();
    fields_.rememberPassword = remember_->isChecked();
}

CSiltaLoginDeniedDlg::CSiltaLoginDeniedDlg(QWidget* parent) : CSiltaLoginDlg(parent, true) {}

}  // namespace silta
