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
    const std::vector<QPushButton*> buttons = LayOutEditorDialog(
        *this, model_, *form_,
        {{QStringLiteral("Write"), kLsIdWrite}, {QStringLiteral("Paste"), kLsIdPaste}, {QStringLiteral("Close"), kLsIdClose}});
    write_ = buttons[0];
    paste_ = buttons[1];
    close_ = buttons[2];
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
    // The opener shows the editor again on the device's current settings.
    if (model_.ReloadPending()) {
        QDialog::accept();
        return;
    }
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
