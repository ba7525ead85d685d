#pragma once
// The routing source of an output channel.

#include <cstdint>

namespace silta {

struct CSiltaChannelSource {
    static constexpr uint8_t kNoDevice = 255;
    static constexpr uint16_t kNoChannel = 0xFFFF;

    uint8_t device = kNoDevice;    // ring ID 0..23, 255 none
    uint16_t channel = kNoChannel;  // channel index in the source device, 0xFFFF none

    friend bool operator==(const CSiltaChannelSource&, const CSiltaChannelSource&) = default;
};

}  // namespace silta
