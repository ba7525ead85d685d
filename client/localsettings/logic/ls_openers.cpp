/*
 * Reads a device's settings and runs the editor that fits its type and mode, again for each reload
 * the person asks for. Both entry points fetch a reply and hand it to one shared loop, which makes
 * a fresh model on each pass. An empty read or model service falls back on the real request or the
 * registry, while without `show` no editor opens.
 */
#include "client/localsettings/logic/ls_openers.h"

#include "client/localsettings/logic/family_registry.h"
#include "client/localsettings/logic/ls_host.h"
#include "client/localsettings/logic/ls_requests.h"

namespace silta {
namespace {

// Shows the editor; again, on the record read at Write, each time the person chose to reload.
int LsShowEditor(CSiltaLsOpenServices& services, LocalSettingsReply reply, LsMode mode, CSiltaNetwork* configuration) {
    for (bool shown = false;; shown = true) {
        // Chosen anew on each pass, because the record read again may carry another type code.
        const LsEditorKind kind = OnlineEditorKind(reply.settings.typeCode, mode);
        std::unique_ptr<CSiltaLocalSettingsEditorModel> model =
            services.makeModel ? services.makeModel(kind) : MakeEditorModel(kind);
        // A later pass that gets no model still returns 1, since an editor was already shown.
        if (!model || !services.show) return shown ? 1 : 0;
        CSiltaLocalSettingsEditorModel::Inputs inputs;
        inputs.settings = reply.settings;
        inputs.mode = mode;
        inputs.configuration = EditorTakesConfiguration(model->kind()) ? configuration : nullptr;
        inputs.returnedPoint = reply.portConnectionPoint;
        services.show(*model, std::move(inputs));
        // Asked only after `show` returns: it runs modally, so the choice to reload is settled by
        // then.
        std::optional<LocalSettingsReply> reload = model->TakeReload();
        if (!reload) return 1;
        reply = std::move(*reload);
    }
}

}  // namespace

int EditDeviceLocalSettings(CSiltaLsOpenServices& services, const int& network, uint8_t slot) {
    if (network) return EditNetworkDeviceLocalSettings(services, slot);
    // Device mode also opens without a configuration; the model then gets null.
    CSiltaNetwork* configuration = services.activeConfiguration ? services.activeConfiguration() : nullptr;
    LocalSettingsReply reply;
    const bool read = services.readDevice ? services.readDevice(reply) : RunLocalSettingsRead(reply);
    if (!read) return 0;
    // A device-mode read never carries a port connection point.
    reply.portConnectionPoint.reset();
    return LsShowEditor(services, std::move(reply), LsMode::kDevice, configuration);
}

int EditNetworkDeviceLocalSettings(CSiltaLsOpenServices& services, uint8_t slot) {
    CSiltaNetwork* configuration = services.activeConfiguration ? services.activeConfiguration() : nullptr;
    // Network mode needs a configuration, so this returns before any request is sent.
    if (!configuration) return 0;
    LocalSettingsReply reply;
    reply.settings.id = slot;
    const bool read =
        services.readNetwork ? services.readNetwork(slot, reply) : RunLocalSettingsNetworkRead(slot, reply);
    if (!read) {
        // The message appears only while still online; a read that failed with the connection gone
        // ends silently here.
        if (services.online && services.online() && services.message)
            services.message(u"Failed to read local settings", kLsOk | kLsIconWarning);
        return 0;
    }
    return LsShowEditor(services, std::move(reply), LsMode::kNetwork, configuration);
}

}  // namespace silta
