/*
 * Online changes and update frames both work on one shared network record. An update frame is
 * finished first, then the whole-network frame if one is wanted, and only then are the change
 * marks cleared, so a false return leaves them set.
 */
#include "server/core/container_update.h"

#include "model/device/network_online_flag.h"
#include "model/protocol/command_codes.h"
#include "model/protocol/server_frame.h"

namespace silta {

void SetOnline(CSiltaNetwork& network, bool online) {
    const uint8_t value = online ? 1 : 0;
    SetNetworkOnlineFlag(value);
    network.online = value;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        CSiltaDevice* device = network.GetDevice(slot);
        if (!device) continue;
        device->onlineFlag = value;
        if (!online) device->ResetAllChannelLevels();
    }
}

bool FillUpdate(CSiltaNetwork& network, CSiltaBufferCommand& notification,
                std::optional<CSiltaBufferCommand>* fullNetwork) {
    CSiltaNetworkLock lock(network);
    if (!network.WriteUpdateBlock(notification) || !FinishFrame(notification)) return false;
    // Has to be read before the reset below, which would hide that the devices were replaced.
    if (fullNetwork && network.structureChanged) {
        fullNetwork->emplace(ToByte(CommandCode::FullNetwork));
        if (!network.WriteNetworkBlock(**fullNetwork) || !FinishFrame(**fullNetwork)) {
            // Drops the half-built frame, so the caller finds the optional empty beside the false
            // result.
            fullNetwork->reset();
            return false;
        }
    }
    network.structureChanged = 0;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        CSiltaDevice* device = network.GetDevice(slot);
        if (!device) continue;
        device->settingsReread = 0;
        device->analogChanged = 0;
        device->videoChanged = 0;
        device->healthRead = 0;
    }
    return true;
}

}  // namespace silta
