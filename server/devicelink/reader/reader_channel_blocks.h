#pragma once
// How a device's channel tables split into channel-block requests: which device channel
// each request starts at, and which model channel each of its items belongs to. The
// reader, the writers and the online session's poll and writer threads all use these,
// so a read and the matching write always cover the same channels.

#include <cstdint>
#include <vector>

#include "model/device/device.h"

namespace silta {

struct ChannelBlock {
    uint16_t firstChannel = 0;  // device-side number of the first item
    uint8_t param1 = 0;         // MADI CAT requests: the group (0 or 1)
    std::vector<int> channels;  // the model channel of each item
    uint8_t Count() const { return uint8_t(channels.size()); }
};

inline constexpr uint32_t kAnalogBlockChannels = 64;
inline constexpr uint32_t kOutputMapBlockChannels = 32;
inline constexpr uint32_t kVideoStatusBlockChannels = 16;
inline constexpr uint32_t kVideoMapBlockChannels = 20;
inline constexpr int kFirstVideoOutput = 40;  // the video map covers channels 40..79

// Analog channels: those GetChannelCount counts with kind 0, numbered from 0 and passed
// through RemapChannel (for the MADI CAT models, the kind-21 channels numbered from the
// kind-0 count), in at most two requests: up to 64, then the rest.
std::vector<ChannelBlock> AnalogBlocks(const CSiltaDevice& device);
// The same channels as one list (the first request of the poll reads at most 64).
std::vector<int> AnalogChannels(const CSiltaDevice& device);
// Output maps: per MADI output stream from channel 64 x stream for the MADI types, else
// every main output from channel 0; at most 32 items a request.
std::vector<ChannelBlock> OutputMapBlocks(const CSiltaDevice& device);
// MADI CAT output maps of the FX types: groups 0 and 1, at most 32 items a request.
std::vector<ChannelBlock> MadiCatMapBlocks(const CSiltaDevice& device);
// Video status of the video types: GetVideoChannelCount channels, at most 16 a request.
std::vector<ChannelBlock> VideoStatusBlocks(const CSiltaDevice& device);
// Video output map (types 69, 110-113): channels 40-59 and 60-79, addressed from 0 and 20.
std::vector<ChannelBlock> VideoMapBlocks(const CSiltaDevice& device);

bool HasVideoOutputMap(DeviceTypeCode type);
// The types that report a health record.
bool ReportsHealth(DeviceTypeCode type);
// The types whose analog channels are counted with kind 21 (the MADI CAT models).
bool HasCardGroupAnalogChannels(DeviceTypeCode type);

}  // namespace silta
