/*
 * Applies one change to all devices of a network by walking its fixed slots and skipping the empty
 * ones, and derives the link family from the first device. Nothing here locks, so a caller can
 * combine several of these calls under one lock.
 */
#include "client/core/document/client_network.h"

#include "model/device/network_online_flag.h"
#include "model/traits/device_type_traits.h"

namespace silta {

namespace {

template <class Network, class Each>
void ForEachDevice(Network& network, Each each) {
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        if (auto* device = network.GetDevice(slot)) each(*device);
    }
}

}  // namespace

void SetOffline(CSiltaNetwork& network) {
    network.online = 0;
    // Cleared even for an empty network: the flag must not outlive the session.
    SetNetworkOnlineFlag(0);
    ForEachDevice(network, [](CSiltaDevice& device) {
        device.ResetAllChannelLevels();
        device.SetLevelWindowAll(device.levelWindow);
    });
}

void SetLevelSampling(CSiltaNetwork& network, uint8_t length) {
    network.levelWindow = length;
    ForEachDevice(network, [length](CSiltaDevice& device) { device.SetLevelWindowAll(length); });
}

void ResetCalibration(CSiltaNetwork& network) {
    ForEachDevice(network, [](CSiltaDevice& device) { device.ResetPeakAll(); });
}

LinkFamily GetLinkFamily(const CSiltaNetwork& network) {
    // Counts present devices, not slots, so a network whose slot 0 is empty still yields its first
    // device.
    const CSiltaDevice* first = network.GetDeviceAt(0);
    if (!first) return LinkFamily::Other;
    // The satellite test comes first and decides for a type that both tests would accept.
    if (IsAnalogSatelliteTypeClient(first->typeCode)) return LinkFamily::AnalogSatellite;
    if (IsTpType(first->typeCode)) return LinkFamily::TwistedPair;
    return LinkFamily::Other;
}

}  // namespace silta
