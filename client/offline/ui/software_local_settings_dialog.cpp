/*
 * Edits a planned row's local settings in the form that suits its device type. The function makes
 * the model and form, opens the model on the row and runs the dialog; OK then goes through the
 * model, which decides whether the dialog may close.
 */
#include "client/offline/ui/software_local_settings_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/ls_form.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/logic/editor_dispatch.h"
#include "client/localsettings/logic/family_registry.h"
#include "client/offline/logic/device_descriptor.h"
#include "client/widgets/qt_text.h"

namespace silta {

CSiltaSoftwareLocalSettingsBaseDlg::CSiltaSoftwareLocalSettingsBaseDlg(CSiltaLocalSettingsEditorModel& model,
                                                                       std::unique_ptr<CSiltaLsForm> form,
                                                                       QWidget* parent)
    : QDialog(parent), model_(model), form_(std::move(form)) {
    // The buttons come back in the order of this list, OK first.
    const std::vector<QPushButton*> buttons =
        LayOutEditorDialog(*this, model_, *form_, {{QStringLiteral("OK"), kLsIdOk}, {QStringLiteral("Cancel"), kLsIdClose}});
    ok_ = buttons[0];
    QPushButton* cancel = buttons[1];
    connect(ok_, &QPushButton::clicked, this, &CSiltaSoftwareLocalSettingsBaseDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CSiltaSoftwareLocalSettingsBaseDlg::reject);
    form_->BindAndShow();
}

// The form goes first, while the dialog's child widgets still exist; QDialog deletes those in its
// base destructor.
CSiltaSoftwareLocalSettingsBaseDlg::~CSiltaSoftwareLocalSettingsBaseDlg() { form_.reset(); }

void CSiltaSoftwareLocalSettingsBaseDlg::accept() {
    if (model_.Ok()) QDialog::accept();
    else form_->Refresh();
}

int EditSoftwareLocalSettings(CSiltaDeviceDescriptor* row, bool tova, ISiltaPrompt* prompt, QWidget* parent,
                              const std::function<int(QDialog&)>& runDialog) {
    if (!row) return 0;
    std::unique_ptr<CSiltaLocalSettingsEditorModel> model = MakeEditorModel(OfflineEditorKind(row->typeCode));
    // A type without an editor model or form also returns 1; only a null row returns 0.
    if (!model) return 1;
    std::unique_ptr<CSiltaLsForm> form = MakeEditorForm(*model);
    if (!form) return 1;
    CSiltaLsQtHost host({prompt, {}, runDialog, {}}, parent);
    CSiltaLocalSettings& settings = *row;
    model->OpenOffline(host, settings, tova, row->inputCount);
    // Declared last and so destroyed first, while the model it refers to is still alive.
    CSiltaSoftwareLocalSettingsBaseDlg dialog(*model, std::move(form), parent);
    // The model needed the host before the dialog existed, so the host starts with the caller's
    // parent and moves to the dialog now.
    host.SetParent(&dialog);
    if (runDialog)
        runDialog(dialog);
    else
        dialog.exec();
    return 1;
}

}  // namespace silta
