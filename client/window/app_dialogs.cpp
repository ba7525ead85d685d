/*
 * Opens the application's dialogs and connects them to the state they edit. Each Run function
 * first collects what its dialog shows, then runs it through app.RunDialog; those that read the
 * server give up before opening anything when the read fails. The options are applied here after
 * the dialog is accepted, while the other dialogs receive callbacks, requests or the network
 * itself to work on. PlugInDialogs puts the Run functions into the application's callback slots,
 * so it has to run before those slots are used.
 */
#include "client/window/app_dialogs.h"

#include "client/core/dialogs/options_dialog_fields.h"
#include "client/core/dialogs/server_dialog_requests.h"
#include "client/core/dialogs/special_mode_requests.h"
#include "client/core/dialogs/user_accounts_model.h"
#include "client/dialogs/options_dialog.h"
#include "client/dialogs/runner_choices_qt.h"
#include "client/dialogs/server_options_dialog.h"
#include "client/dialogs/special_mode_dialog.h"
#include "client/dialogs/user_accounts_dialog.h"
#include "client/offline/ui/network_config_dialog.h"
#include "client/offline/ui/software_special_mode.h"
#include "client/window/application.h"
#include "client/window/main_frame.h"
#include "model/settings/connection_point.h"

namespace silta {
namespace {

// The active document's remembered device as the options show it; none without a document.
std::optional<std::u16string> RememberedDeviceText(CSiltaApp& app) {
    CSiltaDocumentWindow* window = app.ActiveDocumentWindow();
    if (!window) return std::nullopt;
    CSiltaNetwork& network = window->Document().network;
    // Held until the returned text is built, so the flag and the connection point are read as one
    // state.
    CSiltaNetworkLock lock(network);
    return network.connectionPointPresent ? FormatConnectionPoint(network.connectionPoint) : u"None";
}

// Returns true only when the dialog was accepted and the new options are stored and passed on. Any
// other ending returns before the store, the forgotten device included.
bool RunOptions(CSiltaApp& app, CSiltaOptions& options) {
    CSiltaOptionsDlg dialog(LoadOptionsDialogFields(options), GetOptionsLocks(options), RememberedDeviceText(app),
                            app.Prompt(), app.MainFrame());
    if (app.RunDialog(dialog) != QDialog::Accepted) return false;
    if (dialog.ForgetDevice()) {
        // The active window is asked for again after the dialog; without one there is no device to
        // forget.
        if (CSiltaDocumentWindow* window = app.ActiveDocumentWindow()) {
            {
                // The inner block releases the network lock before the window is marked as
                // modified, so SetModifiedFlag does not run under it.
                CSiltaNetworkLock lock(window->Document().network);
                window->Document().network.connectionPointPresent = 0;
            }
            window->SetModifiedFlag(true);
        }
    }
    // The store comes first because the server and session calls below read the new values from
    // options.
    StoreOptionsDialogFields(dialog.Fields(), options);
    // Only the low 16 bits of the port are used: 70536 would become 5000.
    app.Server().SetAddress(options.Server, uint16_t(options.SocketPort & 0xFFFF));
    app.Server().SetUser(options);
    app.Session().SetLogOverrange(options.LogOverrange == 1);
    return true;
}

void RunServerOptions(CSiltaApp& app) {
    OptionsReadReply reply;
    if (!ReadServerOptions(reply)) return;
    // The dialog is handed the write function itself, so its result code is not needed here.
    CSiltaServerOptionsDlg dialog(reply.options, reply.online != 0, app.Options().WorkstationMode != 0,
                                  &WriteServerOptions, app.Prompt(), app.MainFrame());
    (void)app.RunDialog(dialog);
}

void RunUserAccounts(CSiltaApp& app) {
    CSiltaUserAccountsModel model;
    // A reply that ends early opens nothing.
    if (!ReadUserList(model.List())) return;
    // Model and requests are declared before the dialog that refers to them, so they are destroyed
    // after it.
    CSiltaRunnerAccountRequests requests;
    CSiltaUserAccountsDlg dialog(model, requests, app.Prompt(), [&app](QDialog& d) { return app.RunDialog(d); },
                                 &app.Profile(), app.MainFrame());
    (void)app.RunDialog(dialog);
}

// The result is taken from the dialog however it was closed; the caller gets no separate accepted
// flag.
CSiltaNetworkConfigResult RunNetworkConfig(CSiltaApp& app, CSiltaNetwork& network) {
    CSiltaNetworkConfigServices services;
    services.prompt = &app.Prompt();
    services.runDialog = [&app](QDialog& d) { return app.RunDialog(d); };
    // Read once, when the dialog opens: true if the application has a writeDevices callback at
    // that moment.
    services.canWriteDevices = static_cast<bool>(app.DocumentDialogs().writeDevices);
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
    // The callbacks below capture a pointer to this local copy, so it must stay alive until the
    // dialog has finished. The pointer is null when the reply carries no connection point.
    const std::optional<CSiltaConnectionPoint> point = reply.portConnectionPoint;
    const CSiltaConnectionPoint* pointer = point ? &*point : nullptr;
    CSiltaSpecialModeContext context;
    context.setup = reply.setup;
    context.deviceId = reply.deviceId;
    context.type = reply.typeCode;
    context.interfaceKind = reply.portKind;
    context.configuration = document ? &document->network : nullptr;
    CSiltaSpecialModeServices services;
    services.prompt = &app.Prompt();
    services.runDialog = [&app](QDialog& d) { return app.RunDialog(d); };
    // A failed read becomes an empty result, so the dialog never receives a half-filled setup.
    services.autoSetup = [pointer]() -> std::optional<CSiltaEmulationModeSetup> {
        CSiltaEmulationModeSetup setup;
        if (!ReadSpecialModeAutoSetup(pointer, setup)) return std::nullopt;
        return setup;
    };
    services.write = [pointer](const CSiltaEmulationModeSetup& setup) { return WriteSpecialModeSetup(pointer, setup); };
    CSiltaSpecialModeDlg dialog(SpecialModeVariant::kOnline, context, std::move(services), app.MainFrame());
    (void)app.RunDialog(dialog);
}

}  // namespace

// The stored callbacks hold app by reference, so app must outlive every slot that keeps one.
void PlugInDialogs(CSiltaApp& app) {
    CSiltaAppDialogs& dialogs = app.AppDialogs();
    dialogs.options = [&app](CSiltaOptions& options) { return RunOptions(app, options); };
    dialogs.serverOptions = [&app] { RunServerOptions(app); };
    dialogs.userAccounts = [&app] { RunUserAccounts(app); };
    dialogs.specialMode = [&app](CSiltaDocTqs* document) { RunSpecialMode(app, document); };
    app.DocumentDialogs().configure = [&app](CSiltaNetwork& network) { return RunNetworkConfig(app, network); };
    // Main frame and active document are looked up at each call, so the choices may be installed
    // before either exists.
    app.SetRunnerChoices(std::make_unique<CSiltaRunnerChoicesQt>(
        app.Prompt(), [&app](QDialog& d) { return app.RunDialog(d); },
        [&app]() -> QWidget* { return app.MainFrame(); }, [&app] { return app.ActiveDocumentWindow() != nullptr; }));
}

}  // namespace silta
