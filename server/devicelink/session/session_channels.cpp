/*
 * Builds the analog item of a channel and the list of level reads that covers a device's meters.
 * LevelBlocks chooses channel lists by device type and passes each to Add, which cuts it into
 * frame-sized blocks in order. GainTheDeviceHolds builds on AnalogEntryOf to tell which gain
 * survives the wire encoding. Nothing is kept between calls.
 */
#include "server/devicelink/session/session_channels.h"

#include <algorithm>

#include "model/traits/device_type_traits.h"
#include "server/devicelink/instructions/device_instruction.h"

namespace silta {
namespace {

constexpr int kSessionMadiStreamChannels = 64;
// A level read carries one byte per channel; a frame holds at most this many.
constexpr size_t kLevelFrameLimit = 249;

bool MetersEveryChannel(DeviceTypeCode type) {
    return (type >= 10 && type <= 14) || (type >= 18 && type <= 24) || (type >= 29 && type <= 31);
}

// Splits a channel list into reads of at most 249 levels. With first 0, 500 channels give blocks
// starting at 0, 249 and 498, holding 249, 249 and 2 channels. An empty list adds no block.
void Add(std::vector<LevelBlock>& out, uint8_t number, uint8_t group, uint32_t first,
         const std::vector<int>& channels) {
    for (size_t at = 0; at < channels.size(); at += kLevelFrameLimit) {
        LevelBlock level;
        level.number = number;
        level.block.firstChannel = uint16_t(first + at);
        level.block.param1 = group;
        const size_t n = std::min(kLevelFrameLimit, channels.size() - at);
        level.block.channels.assign(channels.begin() + long(at), channels.begin() + long(at + n));
        out.push_back(std::move(level));
    }
}

}  // namespace

AnalogChannelSetting AnalogEntryOf(const CSiltaDevice& device, int channel) {
    AnalogChannelSetting s;
    s.connectorKind = device.GetConnectorKind(channel);
    s.input = device.IsInput(channel) ? 1 : 0;
    s.gain = device.GetGain(channel);
    s.phantom = device.GetPhantom(channel);
    s.pad = device.GetPad(channel);
    return s;
}

int8_t GainTheDeviceHolds(const CSiltaDevice& device, int channel) {
    const std::vector<int> analog = AnalogChannels(device);
    if (std::find(analog.begin(), analog.end(), channel) == analog.end()) return device.GetGain(channel);
    AnalogChannelSetting held = AnalogEntryOf(device, channel);
    // Encoding and decoding the same entry replaces the model's gain with the one its encoded
    // value stands for, so a gain the encoding cannot express exactly comes back changed.
    DecodeAnalogSetting(EncodeAnalogSetting(held), held);
    return held.gain;
}

std::vector<LevelBlock> LevelBlocks(const CSiltaDevice& device) {
    std::vector<LevelBlock> out;
    const DeviceTypeCode type = device.typeCode;
    if (!HasLevelMeters(type)) return out;
    if (HasMadiPorts(type)) {
        // Only the first half of the streams is read, as inputs.
        const int inputStreams = device.GetMadiStreamCount() / 2;
        for (int s = 0; s < inputStreams; ++s) {
            std::vector<int> channels;
            for (int n = 0; n < device.GetMadiInputCount(s); ++n) channels.push_back(device.MadiInputToChannel(n, s));
            // The start depends on the stream number, not on how many inputs earlier streams have:
            // stream 2 starts at 128 even if stream 0 has fewer than 64.
            Add(out, kInstrAudioLevelRead, 0, uint32_t(kSessionMadiStreamChannels * s), channels);
        }
    } else {
        std::vector<int> channels;
        if (MetersEveryChannel(type)) {
            for (uint32_t n = 0; n < device.GetChannelCount(kAllChannelsKind); ++n) channels.push_back(int(n));
        } else {
            for (uint32_t n = 0; n < device.GetInputCount(kAllChannelsKind); ++n)
                channels.push_back(device.InputToChannel(int(n)));
        }
        Add(out, kInstrAudioLevelRead, 0, 0, channels);
    }
    // These reads come on top of the ones above, and both groups start at 0, so only param1 tells
    // them apart.
    if (IsFxType(type)) {
        for (uint8_t g = 0; g < 2; ++g) {
            std::vector<int> channels;
            for (int n = 0; n < device.GetGroupInputCount(g); ++n) channels.push_back(device.GroupInputToChannel(n, g));
            Add(out, kInstrAudioLevelMADICATRead, g, 0, channels);
        }
    }
    return out;
}

}  // namespace silta
