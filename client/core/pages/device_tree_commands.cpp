/*
 * Decides what the device tree's menu and keys offer, and applies the edits they lead to. Menu
 * composition, the edit check and row navigation work on values passed in and touch no network;
 * LabelEditText, ApplyLabelEdit and AcknowledgeDevice hold the network lock across both lookup and
 * access. The slot value kNone selects the network's own name, so a root edit goes through the
 * same functions as a device edit.
 */
#include "client/core/pages/device_tree_commands.h"

namespace silta {

bool HasLocalSettingsRight(const CSiltaPrivileges& privileges, uint8_t deviceId) {
    return CSiltaPrivileges::HasRights(deviceId, privileges, kRightLocalSettings);
}

std::vector<CSiltaContextMenuEntry> ComposeDeviceCommands(const CSiltaTreeMenuState& state) {
    std::vector<CSiltaContextMenuEntry> menu;
    // Acknowledge is left out, not greyed, unless the device is online and blinking.
    if (state.device && state.online && state.blinkState != kNoBlink)
        menu.push_back({kCmdTreeAcknowledge, u"&Acknowledge", true});
    menu.push_back({kCmdTreeEditName, u"&Edit Name", !state.sessionRunning});
    if (!state.device) return menu;
    if (state.localSettingsPlugged) {
        // Outside a session nothing is refused; during one the device must be present and the user
        // must hold the right.
        const bool refused = state.sessionRunning && (!state.devicePresent || !state.localSettingsRight);
        menu.push_back({kCmdTreeLocalSettings, u"N&etwork Local Settings...", !refused});
    }
    if (state.healthPlugged)
        menu.push_back({kCmdTreeHealth, u"&Health", !(state.sessionRunning && !state.devicePresent)});
    return menu;
}

bool MayStartLabelEdit(bool sessionRunning, uint32_t itemData) {
    return !sessionRunning && (IsTreeRootData(itemData) || IsTreeDeviceData(itemData));
}

std::u16string LabelEditText(const CSiltaNetwork& network, uint8_t slot) {
    CSiltaNetworkLock lock(network);
    if (slot == CSiltaNetwork::kNone) return network.name;
    const CSiltaDevice* device = network.GetDevice(slot);
    return device != nullptr ? device->name : std::u16string();
}

bool ApplyLabelEdit(CSiltaNetwork& network, uint8_t slot, const std::optional<std::u16string>& text) {
    if (!text || text->empty()) return false;
    CSiltaNetworkLock lock(network);
    if (slot == CSiltaNetwork::kNone) {
        if (*text == network.name) return false;
        network.name = *text;
        return true;
    }
    CSiltaDevice* device = network.GetDevice(slot);
    if (device == nullptr || *text == device->name) return false;
    device->SetName(*text);
    return true;
}

void AcknowledgeDevice(CSiltaNetwork& network, uint8_t slot) {
    CSiltaNetworkLock lock(network);
    if (CSiltaDevice* device = network.GetDevice(slot)) {
        device->alertFlag = 0;
        device->alertCount = 0;
    }
}

int NavigateRow(uint16_t command, int current, int count) {
    if (count <= 0) return -1;
    switch (command) {
        case kCmdTreeFirst: return 0;
        case kCmdTreeLast: return count - 1;
        // With five rows, Next from 4 gives 0 and Previous from 0 gives 4; with none selected (-1)
        // they give 0 and 4.
        case kCmdTreeNext: return current < 0 || current + 1 >= count ? 0 : current + 1;
        case kCmdTreePrevious: return current <= 0 ? count - 1 : current - 1;
        default: return -1;
    }
}

}  // namespace silta
