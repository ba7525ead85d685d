/*
 * Builds a fixed box of an icon, two lines of version text and an OK button that accepts the
 * dialog. The widgets are children of the dialog, which deletes them.
 */
#include "client/window/about_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>

namespace silta {

CSiltaAboutDlg::CSiltaAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Siltavox"));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));
    auto* version = new QLabel(QStringLiteral("Siltavox Version 2.21.025 QJ"), this);
    auto* build = new QLabel(QStringLiteral("Build 16-08-04-A"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QGridLayout(this);
    // Icon and buttons span both text rows and stay at the top when the box is made taller.
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(version, 0, 1);
    layout->addWidget(build, 1, 1);
    layout->addWidget(buttons, 0, 2, 2, 1, Qt::AlignTop);
    // Spare width goes to the text column.
    layout->setColumnStretch(1, 1);
    layout->setHorizontalSpacing(16);
}

}  // namespace silta
