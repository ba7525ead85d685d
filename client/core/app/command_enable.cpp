/*
 * Decides whether a document command is enabled and whether it is checked, from the document, its
 * network and a state the caller passes in. GetCommandUi takes the network lock and picks the rule
 * by command id; the helpers here read the same network without locking it themselves, so they
 * rely on that lock. Several commands that open a dialog also need it plugged in, which
 * PluggedDialogs reduces to flags.
 */
#include "client/core/app/command_enable.h"

#include "client/core/document/client_network.h"
#include "client/core/document/document_commands_ids.h"
#include "client/core/document/document_tqs.h"
#include "model/traits/device_type_traits.h"

namespace silta {

namespace {

// The set-multiple dialog does not edit a KW1NE: it has no channels to set.
bool SetMultipleEnabled(const CSiltaDocTqs& document, const CSiltaCommandState& state) {
    const CSiltaDevice* device = document.network.GetDevice(document.selectedDevice);
    if (device == nullptr || device->typeCode == kKw1neType) return false;
    // Offline the device's own flag is not asked, so an absent device can still be edited.
    if (state.online && device->onlineFlag == 0) return false;
    return UsesSetMultipleVideo(document) ? state.plugged.setMultipleVideo : state.plugged.setMultiple;
}

}  // namespace

// The flags are matched by position, so their order here must follow the members of
// CSiltaDialogsPlugged.
CSiltaDialogsPlugged PluggedDialogs(const CSiltaDocumentDialogs& dialogs) {
    return {bool(dialogs.configure),   bool(dialogs.matrixVisibility), bool(dialogs.setMultiple),
            bool(dialogs.setMultipleVideo), bool(dialogs.reset),        bool(dialogs.autocalibrate)};
}

bool UsesSetMultipleVideo(const CSiltaDocTqs& document) {
    const CSiltaDevice* device = document.network.GetDevice(document.selectedDevice);
    return device != nullptr && IsRax55Type(device->typeCode) &&
           (document.videoMatrixSelected != 0 || document.videoPageSelected != 0);
}

std::optional<CSiltaCommandUi> GetCommandUi(uint32_t id, const CSiltaDocTqs& document,
                                            const CSiltaCommandState& state) {
    const CSiltaNetwork& network = document.network;
    CSiltaNetworkLock lock(network);
    const bool offline = !state.online;
    const bool deviceSelected = network.GetDevice(document.selectedDevice) != nullptr;

    if (IsMatrixToggleCommand(id)) {
        // The command's offset is a device slot: kCmdMatrixToggleFirst + 3 gives bit 3, enabled
        // when slot 3 holds a device and checked when bit 3 of the selected device's mask is set.
        const uint32_t bit = id - kCmdMatrixToggleFirst;
        const bool enabled = deviceSelected && network.GetDevice(int(bit)) != nullptr;
        // Testing deviceSelected first keeps a selection without a device from indexing
        // matrixVisibility.
        const bool checked = deviceSelected && (network.matrixVisibility[document.selectedDevice] >> bit & 1u) != 0;
        return CSiltaCommandUi{enabled, checked};
    }
    switch (id) {
    case kCmdConfiguration: return CSiltaCommandUi{offline && state.plugged.configure, false};
    case kCmdMatrixVisibility:
        return CSiltaCommandUi{GetLinkFamily(network) != LinkFamily::AnalogSatellite && state.plugged.matrixVisibility,
                               false};
    case kCmdSetMultiple: return CSiltaCommandUi{SetMultipleEnabled(document, state), false};
    case kCmdOnlineMode: return CSiltaCommandUi{true, state.online};
    // The selector's selection change works without the set-size dialog.
    case kCmdGraphicsSize: return CSiltaCommandUi{deviceSelected, false};
    case kCmdSend:
    case kCmdReceive:
    case kCmdSendAll: return CSiltaCommandUi{offline, false};
    case kCmdAutocalibrate:
        return CSiltaCommandUi{state.online && network.online != 0 && !state.autocalibrateOpen &&
                                   state.plugged.autocalibrate,
                               false};
    // The check mark follows the network even while the command is disabled.
    case kCmdServerOnline: return CSiltaCommandUi{state.online && !state.workstationMode, network.online != 0};
    case kCmdFloatingMeters: return CSiltaCommandUi{true, state.floatersShown};
    case kCmdReset: return CSiltaCommandUi{offline && network.GetDeviceCount() > 0 && state.plugged.reset, false};
    // No value means the id is not decided here, which differs from a disabled command.
    default: return std::nullopt;
    }
}

}  // namespace silta
