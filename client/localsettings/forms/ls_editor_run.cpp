/*
 * Shows one local settings editor and reports whether it came up. The caller's services are
 * wrapped in callbacks for EditDeviceLocalSettings, and its `show` makes the form, opens the model
 * with its inputs, then runs the dialog on both. The callbacks hold this function's locals by
 * reference, so they are good only until it returns.
 */
#include "client/localsettings/forms/ls_editor_run.h"

#include "client/localsettings/forms/form_registry.h"
#include "client/localsettings/forms/local_settings_dialog.h"
#include "client/localsettings/forms/ls_qt_host.h"
#include "client/localsettings/logic/ls_openers.h"
#include "client/widgets/prompt.h"
#include "client/widgets/qt_text.h"

namespace silta {

int RunLocalSettingsEditor(const CSiltaLsEditorServices& services, bool network, uint8_t slot) {
    CSiltaLsOpenServices open;
    open.activeConfiguration = services.activeConfiguration;
    open.online = services.online;
    open.message = [&](const std::u16string& text, uint32_t style) {
        if (services.prompt) services.prompt->Message(services.parent, ToQString(text), style);
    };
    bool shown = false;
    open.show = [&](CSiltaLocalSettingsEditorModel& model, CSiltaLocalSettingsEditorModel::Inputs inputs) {
        CSiltaLsQtHost host({services.prompt, services.online, services.runDialog, {}}, services.parent);
        std::unique_ptr<CSiltaLsForm> form = MakeEditorForm(model);
        if (!form) return;
        model.Open(host, std::move(inputs));
        CSiltaLocalSettingsBaseDlg dialog(model, std::move(form), services.parent);
        // Boxes and choosers opened while the editor runs belong to it; those from model.Open had
        // the outer window as parent.
        host.SetParent(&dialog);
        shown = true;
        if (services.runDialog)
            services.runDialog(dialog);
        else
            dialog.exec();
    };
    const int networkFlag = network ? 1 : 0;
    const int result = EditDeviceLocalSettings(open, networkFlag, slot);
    // Zero too when the model had no form: `show` then left before setting `shown`.
    return result && shown ? 1 : 0;
}

}  // namespace silta
