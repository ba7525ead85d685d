#pragma once
// Networks for the routing rules' tests: devices placed by type with a name and the
// channels the audio input map gives them on the ring.

#include <gtest/gtest.h>

#include <string_view>

#include "model/device/device.h"
#include "model/network/network.h"

namespace silta::test {

inline void SetMappedInputs(CSiltaNetwork& network, uint8_t id, uint32_t channels) {
    SetAudioInputMapEntry(network.globalSetup, id, channels);
    network.ApplyAudioInputMap();
}

inline CSiltaDevice& AddDevice(CSiltaNetwork& network, DeviceTypeCode type, uint8_t slot, uint32_t mapped,
                               std::u16string_view name = {}) {
    EXPECT_TRUE(network.SetDevice(type, slot));
    CSiltaDevice& d = *network.GetDevice(slot);
    d.SetName(name);
    SetMappedInputs(network, slot, mapped);
    return d;
}

}  // namespace silta::test
