#include "client/localsettings/forms/local_settings_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/localsettings/forms/ls_binder.h"
#include "client/localsettings/forms/ls_form.h"
#include "client/localsettings/logic/editor_model.h"
#include "client/widgets/qt_text.h"

namespace silta {

CSiltaLocalSettingsBaseDlg::CSiltaLocalSettingsBaseDlg(CSiltaLocalSettingsEditorModel& model,
                                                       std::unique_ptr<CSiltaLsForm> form, QWidget* parent)
    : QDialog(parent), model_(model), form_(std::move(form)) {
    setWindowTitle(ToQString(model_.title()));
    auto* layout = new QVBoxLayout(this);
    form_->setParent(this);
    layout->addWidget(form_.get());
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    write_ = new QPushButton(QStringLiteral("Write"), this);
    write_->setObjectName(QStringLiteral("id%1").arg(kLsIdWrite));
    write_->setDefault(true);
    paste_ = new QPushButton(QStringLiteral("Paste"), this);
    paste_->setAutoDefault(false);
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("id%1").arg(kLsIdClose));
    close_->setAutoDefault(false);
    buttons->addWidget(write_);
    buttons->addWidget(paste_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    // Paste is shown from the model's own control (enabled, visible), never clicked through it.
    form_->Binder().Bind(paste_, kLsIdPaste);
    connect(write_, &QPushButton::clicked, this, &CSiltaLocalSettingsBaseDlg::OnWrite);
    disconnect(paste_, &QPushButton::clicked, nullptr, nullptr);
    connect(paste_, &QPushButton::clicked, this, &CSiltaLocalSettingsBaseDlg::OnPaste);
    connect(close_, &QPushButton::clicked, this, &CSiltaLocalSettingsBaseDlg::reject);
    form_->BindAndShow();
}

// The form goes first: its widgets refer to the model's controls.
CSiltaLocalSettingsBaseDlg::~CSiltaLocalSettingsBaseDlg() { form_.reset(); }

void CSiltaLocalSettingsBaseDlg::OnWrite() {
    (void)model_.Write();
    form_->Refresh();
}

void CSiltaLocalSettingsBaseDlg::OnPaste() {
    model_.Paste();
    form_->Refresh();
}

void CSiltaLocalSettingsBaseDlg::reject() {
    if (model_.Cancel()) QDialog::reject();
}

}  // namespace silta
