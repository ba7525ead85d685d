#pragma once
// What a channel is, whatever its number in the device's channel space: the card port,
// MADI stream or channel group it belongs to (or the device's own channels), whether it
// is an input or an output, its index there among the inputs or the outputs, and its
// connector kind. A device whose cards or streams changed numbers its channels anew; a
// value set for "port 1 output 2" belongs on port 1 output 2, not on the channel that
// now has its old number.

#include <cstdint>
#include <vector>

#include "model/device/device.h"

namespace silta {

struct ChannelIdentity {
    enum class Part : int8_t { Device, CardPort, MadiStream, Group };
    Part part = Part::Device;
    int8_t group = -1;  // the card port, MADI stream or channel group
    int8_t role = 0;    // 0 neither, 1 input, 2 output
    int index = -1;     // among the part's inputs or outputs (its place for neither)
    int connector = -1;
    bool operator==(const ChannelIdentity&) const = default;
};

// Every channel's identity, in channel order.
std::vector<ChannelIdentity> ChannelIdentities(const CSiltaDevice& device);

// For each channel of the `from` identities, the channel of `to` that is the same, or -1.
std::vector<int> SameChannels(const std::vector<ChannelIdentity>& from, const std::vector<ChannelIdentity>& to);

}  // namespace silta
