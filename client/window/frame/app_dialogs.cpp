/*
 * Builds the dialogs behind the application's commands and carries their answers back into the
 * options, the documents or the server. PlugInDialogs fills the application's dialog tables with
 * closures that capture the application by reference, so the application must outlive them. The
 * modal dialogs run through CSiltaApp::RunDialog, which rejects them once the client is quitting;
 * the autocalibrate dialog is shown without a loop of its own and handed back as a handle. Where a
 * dialog needs data from the server, that is read first, and a failed read ends the command before
 * a dialog is built.
 */
#include "client/window/frame/app_dialogs.h"

#include <QComboBox>

#include "client/core/dialogs/options_dialog_fields.h"
#include "client/core/dialogs/server_dialog_requests.h"
#include "client/core/dialogs/emulation_mode_requests.h"
#include "client/core/dialogs/user_accounts_model.h"
#include "client/core/options/default_password.h"
#include "client/dialogs/autocalibrate_dialog.h"
#include "client/dialogs/health_dialog.h"
#include "client/dialogs/matrix_visibility_dialog.h"
#include "client/dialogs/new_macro_dialog.h"
#include "client/dialogs/options_dialog.h"
#include "client/dialogs/reset_dialog.h"
#include "client/dialogs/runner_choices_qt.h"
#include "client/dialogs/server_options_dialog.h"
#include "client/dialogs/emulation_mode_dialog.h"
#include "client/dialogs/set_multiple_dialog.h"
#include "client/dialogs/trigger_dialog.h"
#include "client/dialogs/user_accounts_dialog.h"
#include "client/localsettings/forms/device_writing_dialog.h"
#include "client/localsettings/forms/ls_editor_run.h"
#include "client/offline/ui/network_config_dialog.h"
#include "client/offline/ui/software_emulation_mode.h"
#include "client/offline/ui/software_local_settings_dialog.h"
#include "client/window/frame/application.h"
#include "client/window/frame/document_window.h"
#include "client/window/frame/main_frame.h"
#include "model/settings/connection_point.h"
#include "platform/settings_store.h"

namespace silta {
namespace {

// The active document's remembered device as the options show it; none without a document.
std::optional<std::u16string> RememberedDeviceText(CSiltaApp& app) {
    CSiltaDocumentWindow* window = app.ActiveDocumentWindow();
    // No value means no document, while a document that remembers no device gives the text "None":
    // the dialog can tell the two apart.
    if (!window) return std::nullopt;
    CSiltaNetwork& network = window->Document().network;
    // Held until the returned text is built, so the flag and the connection point are read as a
    // pair.
    CSiltaNetworkLock lock(network);
    return network.connectionPointPresent ? FormatConnectionPoint(network.connectionPoint) : u"None";
}

// Returns true when the dialog was accepted; otherwise options and document stay as they were.
// Storing the options on disk is left to the caller, which does so on true.
bool RunOptions(CSiltaApp& app, CSiltaOptions& options) {
    CSiltaOptionsDlg dialog(LoadOptionsDialogFields(options), GetOptionsLocks(options), RememberedDeviceText(app),
                            app.Prompt(), app.MainFrame());
    if (app.RunDialog(dialog) != QDialog::Accepted) return false;
    if (dialog.ForgetDevice()) {
        if (CSiltaDocumentWindow* window = app.ActiveDocumentWindow()) {
            {
                // The inner block ends the lock before SetModifiedFlag, so the window is not
                // called with the network locked.
                CSiltaNetworkLock lock(window->Document().network);
                // Clearing the flag is enough to forget the device: RememberedDeviceText then
                // gives "None" without looking at the connection point, which keeps its old value.
                window->Document().network.connectionPointPresent = 0;
            }
            window->SetModifiedFlag(true);
        }
    }
    // Must come before the calls below, as they pass the new values on from the options to the
    // server and the session.
    StoreOptionsDialogFields(dialog.Fields(), options);
    // The port is the low 16 bits of the stored number: 65616 & 0xFFFF gives port 80.
    app.Server().SetAddress(options.Server, uint16_t(options.SocketPort & 0xFFFF));
    app.Server().SetUser(options);
    app.Session().SetLogOverrange(options.LogOverrange == 1);
    return true;
}

// The dialog is given WriteServerOptions to store with, so its exit code is not needed here.
void RunServerOptions(CSiltaApp& app) {
    OptionsReadReply reply;
    if (!ReadServerOptions(reply)) return;
    CSiltaServerOptionsDlg dialog(reply.options, reply.online != 0, app.Options().WorkstationMode != 0,
                                  &WriteServerOptions, app.Prompt(), app.MainFrame());
    (void)app.RunDialog(dialog);
}

void RunUserAccounts(CSiltaApp& app) {
    CSiltaUserAccountsModel model;
    // The copy's default Administrator, as the server's list has it.
    if (auto password = ReadDefaultAdministratorPassword(SettingsStore(SettingsScope::Machine)))
        model.List().SetDefaultAdministratorPassword(std::move(*password));
    // A reply that ends early opens nothing.
    if (!ReadUserList(model.List())) return;
    // Like the model, declared before the dialog and therefore destroyed after it.
    CSiltaRunnerAccountRequests requests;
    // Dialogs opened from this one go through RunDialog too, so a quit rejects them as well.
    CSiltaUserAccountsDlg dialog(model, requests, app.Prompt(), [&app](QDialog& d) { return app.RunDialog(d); },
                                 &app.Profile(), app.MainFrame());
    (void)app.RunDialog(dialog);
}

// The exit code is dropped and Result() is read however the dialog was closed, so the caller must
// judge by the result.
CSiltaNetworkConfigResult RunNetworkConfig(CSiltaApp& app, CSiltaNetwork& network) {
    CSiltaNetworkConfigServices services;
    services.prompt = &app.Prompt();
    services.runDialog = [&app](QDialog& d) { return app.RunDialog(d); };
    // Tested when the command runs, not when the dialogs are plugged in; it therefore does not
    // matter that PlugInDialogs sets writeDevices after configure.
    services.canWriteDevices = static_cast<bool>(app.DocumentDialogs().writeDevices);
    services.editLocalSettings = [&app](CSiltaDeviceDescriptor& row, bool tova, QWidget* parent) {
        (void)EditSoftwareLocalSettings(&row, tova, &app.Prompt(), parent, [&app](QDialog& d) { return app.RunDialog(d); });
    };
    services.editSpecialMode = [&app](CSiltaDeviceDescriptor& row, const CSiltaPlanRows& rows, QWidget* parent) {
        (void)EditSoftwareSpecialMode(row, rows, &app.Prompt(), [&app](QDialog& d) { return app.RunDialog(d); }, parent);
    };
    CSiltaNetworkConfigDlg dialog(network, std::move(services), app.MainFrame());
    (void)app.RunDialog(dialog);
    return dialog.Result();
}

// The special mode of the device on the server's port; a failed read opens nothing.
void RunSpecialMode(CSiltaApp& app, CSiltaDocTqs* document) {
    EmulationModeSetupReadReply reply;
    if (!ReadSpecialModeSetup(reply)) return;
    // A local copy that outlives the dialog. The two closures below keep a bare pointer to it,
    // which holds because the dialog is run and destroyed within this function.
    const std::optional<CSiltaConnectionPoint> point = reply.portConnectionPoint;
    // Null when the reply names no connection point; reading the automatic setup and writing both
    // receive it that way.
    const CSiltaConnectionPoint* pointer = point ? &*point : nullptr;
    CSiltaSpecialModeContext context;
    context.setup = reply.setup;
    context.deviceId = reply.deviceId;
    context.type = reply.typeCode;
    context.interfaceKind = reply.portKind;
    // Without a document the dialog gets no configuration; the command works all the same.
    context.configuration = document ? &document->network : nullptr;
    CSiltaSpecialModeServices services;
    services.prompt = &app.Prompt();
    services.runDialog = [&app](QDialog& d) { return app.RunDialog(d); };
    // A failed read becomes an empty optional, so a half-filled setup never reaches the dialog.
    services.autoSetup = [pointer]() -> std::optional<CSiltaEmulationModeSetup> {
        CSiltaEmulationModeSetup setup;
        if (!ReadSpecialModeAutoSetup(pointer, setup)) return std::nullopt;
        return setup;
    };
    services.write = [pointer](const CSiltaEmulationModeSetup& setup) { return WriteSpecialModeSetup(pointer, setup); };
    CSiltaSpecialModeDlg dialog(SpecialModeVariant::kOnline, context, std::move(services), app.MainFrame());
    (void)app.RunDialog(dialog);
}

// True takes both an accepted dialog and a real change; accepting without a change counts as
// nothing done.
bool RunMatrixVisibility(CSiltaApp& app, CSiltaNetwork& network) {
    CSiltaMapConfigDlg dialog(network, app.MainFrame());
    return app.RunDialog(dialog) == QDialog::Accepted && dialog.Changed();
}

bool RunReset(CSiltaApp& app, CSiltaNetwork& network) {
    CSiltaResetDlg dialog(network, app.Prompt(), app.MainFrame());
    return app.RunDialog(dialog) == QDialog::Accepted;
}

// Returns the data attached to the chosen toolbar entry, not its index. The dialog is given the
// toolbar's texts in the toolbar's order, so an index means the same entry in both.
std::optional<int> RunSetSize(CSiltaApp& app) {
    QComboBox& toolbarList = app.MainFrame()->SizeCombo();
    QStringList items;
    for (int i = 0; i < toolbarList.count(); ++i) items.push_back(toolbarList.itemText(i));
    CSiltaSetSizeDlg dialog(items, toolbarList.currentIndex(), app.MainFrame());
    // A dialog accepted with nothing chosen counts as cancelled. A negative index would yield an
    // invalid item value, which toInt() turns into 0, as if a size had been picked.
    if (app.RunDialog(dialog) != QDialog::Accepted || dialog.Chosen() < 0) return std::nullopt;
    // Keeps the toolbar's box in step when the size was chosen in the dialog.
    toolbarList.setCurrentIndex(dialog.Chosen());
    return toolbarList.itemData(dialog.Chosen()).toInt();
}

void ShowDeviceHealth(CSiltaApp& app, uint8_t slot) {
    CSiltaHealth health;
    // The runner reports a failed request itself.
    if (!ReadDeviceHealth(slot, health)) return;
    CSiltaHealthDlg dialog(health, slot, &app.Profile(), app.MainFrame());
    (void)app.RunDialog(dialog);
}

std::unique_ptr<ISiltaAutocalibrateDialog> OpenAutocalibrate(CSiltaApp& app, CSiltaAutocalibrateSetup& setup,
                                                             CSiltaNetwork& network, CSiltaDocTqs& document) {
    CSiltaAutocalibrateHooks hooks;
    hooks.updateViews = [&document](uint32_t hint, const CSiltaViewHintInfo* info) {
        document.Host().UpdateAllViews(hint, info);
    };
    hooks.wakeSession = [&app] { app.WakeSession(); };
    // The window is searched for at the time of closing instead of being remembered here, so
    // nothing happens if the document has left the list by then.
    hooks.close = [&app, &document] {
        for (const std::unique_ptr<CSiltaDocumentWindow>& window : app.Documents()) {
            if (&window->Document() == &document) window->Commands().CloseAutocalibrateDlg();
        }
    };
    // Allocated with new because it stays open after this function returns; the handle is the
    // caller's way to it. The hooks are moved in, so they must be complete by now.
    auto* dialog = new CSiltaAutocalibrateDlg(setup, network, app.Server().Privileges(), app.Prompt(),
                                              std::move(hooks), app.MainFrame());
    dialog->show();
    return std::make_unique<CSiltaAutocalibrateDialogHandle>(dialog);
}

bool RunTriggers(CSiltaApp& app, CSiltaTriggerSetup& setup) {
    CSiltaTriggerDlg dialog(setup, app.Triggers().ListMidiInputs(), app.Prompt(), app.MainFrame());
    return app.RunDialog(dialog) == QDialog::Accepted;
}

// Taken afresh for each dialog, so the rights are those at the moment it opens.
CSiltaPageRightsContext SetMultipleRights(CSiltaApp& app) {
    return {.online = app.IsOnline(), .guiEnableFlags = app.Options().GUIEnableFlags, .user = app.Server().Privileges()};
}

bool RunSetMultiple(CSiltaApp& app, CSiltaNetwork& network, const CSiltaSetMultipleArgs& args) {
    CSiltaSetMultipleDlg dialog(network, args, SetMultipleRights(app), app.Prompt(), app.MainFrame());
    return app.RunDialog(dialog) == QDialog::Accepted && dialog.Changed();
}

bool RunSetMultipleVideo(CSiltaApp& app, uint8_t slot, CSiltaNetwork& network) {
    CSiltaSetMultipleVideoDlg dialog(network, slot, app.IsOnline(), app.Prompt(), app.MainFrame());
    return app.RunDialog(dialog) == QDialog::Accepted && dialog.Changed();
}

std::optional<CSiltaNewMacroChoice> RunNewMacro(CSiltaApp& app, const CSiltaMacroButtons& buttons, uint32_t current,
                                               const CompiledScriptBlock& commands, CSiltaMacroDialogMode mode) {
    NewMacroSlots macroSlots;
    // Stored numbers become flags, with any non-zero value counting as set. The count comes from
    // macroSlots, so `buttons` must have at least that many entries.
    for (size_t i = 0; i < macroSlots.size(); ++i) {
        macroSlots[i] = {buttons[i].name, buttons[i].force != 0, buttons[i].defined != 0};
    }
    // The commands' texts name devices of the active document's network.
    CSiltaDocumentWindow* window = app.ActiveDocumentWindow();
    // The commands and the network are passed as pointers and must stay alive until the dialog has
    // ended. Without a document the network is null.
    CSiltaNewMacroDlg dialog(macroSlots, current, mode == CSiltaMacroDialogMode::kProperties, &commands.commands,
                             window ? &window->Document().network : nullptr, app.Prompt(), &app.Profile(),
                             app.MainFrame());
    if (app.RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
    return CSiltaNewMacroChoice{dialog.SelectedButton(), dialog.Name(), dialog.Force()};
}

}  // namespace

// Has to run before the commands are used: OnUpdateCommand reports options, server options, user
// accounts, special mode, triggers and local settings as disabled while their entries are empty.
void PlugInDialogs(CSiltaApp& app) {
    CSiltaAppDialogs& dialogs = app.AppDialogs();
    dialogs.options = [&app](CSiltaOptions& options) { return RunOptions(app, options); };
    dialogs.serverOptions = [&app] { RunServerOptions(app); };
    dialogs.userAccounts = [&app] { RunUserAccounts(app); };
    dialogs.specialMode = [&app](CSiltaDocTqs* document) { RunSpecialMode(app, document); };
    dialogs.editTriggers = [&app](CSiltaTriggerSetup& setup) { return RunTriggers(app, setup); };
    dialogs.chooseMacro = [&app](const CSiltaMacroButtons& buttons, uint32_t current,
                                 const CompiledScriptBlock& commands, CSiltaMacroDialogMode mode) {
        return RunNewMacro(app, buttons, current, commands, mode);
    };
    CSiltaDocumentDialogs& documentDialogs = app.DocumentDialogs();
    documentDialogs.configure = [&app](CSiltaNetwork& network) { return RunNetworkConfig(app, network); };
    documentDialogs.matrixVisibility = [&app](CSiltaNetwork& network) { return RunMatrixVisibility(app, network); };
    documentDialogs.reset = [&app](CSiltaNetwork& network) { return RunReset(app, network); };
    documentDialogs.setSize = [&app] { return RunSetSize(app); };
    documentDialogs.setMultiple = [&app](CSiltaNetwork& network, const CSiltaSetMultipleArgs& args) {
        return RunSetMultiple(app, network, args);
    };
    documentDialogs.setMultipleVideo = [&app](uint8_t slot, CSiltaNetwork& network) {
        return RunSetMultipleVideo(app, slot, network);
    };
    documentDialogs.autocalibrate = [&app](CSiltaAutocalibrateSetup& setup, CSiltaNetwork& network,
                                           CSiltaDocTqs& document) {
        return OpenAutocalibrate(app, setup, network, document);
    };
    // Setting this entry also makes RunNetworkConfig tell its dialog that devices can be written.
    documentDialogs.writeDevices = [&app](CSiltaNetwork& network) {
        CSiltaWriteDlg dialog(network, &app.Prompt(), app.MainFrame());
        (void)app.RunDialog(dialog);
    };
    app.ViewDialogs().showDeviceHealth = [&app](uint8_t slot) { ShowDeviceHealth(app, slot); };
    app.ViewDialogs().editLocalSettings = [&app](bool network, uint8_t slot) {
        CSiltaLsEditorServices services;
        services.prompt = &app.Prompt();
        services.parent = app.MainFrame();
        // Asked for again at each call, so the editor follows the active document instead of
        // holding one that may have closed.
        services.activeConfiguration = [&app]() -> CSiltaNetwork* {
            CSiltaDocumentWindow* window = app.ActiveDocumentWindow();
            return window ? &window->Document().network : nullptr;
        };
        services.online = [&app] { return app.IsOnline(); };
        services.runDialog = [&app](QDialog& d) { return app.RunDialog(d); };
        (void)RunLocalSettingsEditor(services, network, slot);
    };
    // The main frame is fetched through a function because InitInstance creates it, and the
    // choices may be plugged in before that. The application takes ownership of the object.
    app.SetRunnerChoices(std::make_unique<CSiltaRunnerChoicesQt>(
        app.Prompt(), [&app](QDialog& d) { return app.RunDialog(d); },
        [&app]() -> QWidget* { return app.MainFrame(); }, [&app] { return app.ActiveDocumentWindow() != nullptr; }));
}

}  // namespace silta
