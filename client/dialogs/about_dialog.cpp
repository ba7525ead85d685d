/*
 * Builds a fixed box whose widgets are all children of the dialog and go with it; the one button,
 * OK, ends it through accept.
 */
#include "client/dialogs/about_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "client/widgets/program_icon.h"

namespace silta {

CSiltaAboutDlg::CSiltaAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Siltavox"));
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    auto* version = new QLabel(QStringLiteral("Siltavox Version 2.21.025 QJ"), this);
    auto* build = new QLabel(QStringLiteral("Build 16-08-04-A"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setHorizontalSpacing(18);
    layout->setVerticalSpacing(8);
    // The icon spans rows 0 and 1, so the version and build lines stand beside it.
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(version, 0, 1);
    layout->addWidget(build, 1, 1);
    layout->addWidget(ok, 0, 2, Qt::AlignTop);
    // Column 1 and the empty row 2 take the spare room, which keeps everything at the top when the
    // window grows.
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(2, 1);
    setMinimumWidth(360);
}

}  // namespace silta
