/*
 * Turns a device's type and channel counts into the list of block requests that read its channel
 * values. Each block pairs a starting number in the device's own numbering with the model's
 * channel indices in the same order, so entry i stands for device channel firstChannel + i. The
 * builders check the type first and return an empty list where it has no such values, then collect
 * indices and mostly leave the cutting to one shared helper. Nothing is sent or changed here.
 */
#include "server/devicelink/reader/reader_channel_blocks.h"

#include <algorithm>

#include "model/channels/channel_set_interface.h"
#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

constexpr int kMadiStreamChannels = 64;
constexpr int kCardGroupKind = 21;

// Splits `channels` into requests of at most `size`, the device numbering going on from
// `first`.
void Split(std::vector<ChannelBlock>& out, const std::vector<int>& channels, uint32_t size, uint32_t first,
           uint8_t param1 = 0) {
    // `size` must not be zero, or the loop would not advance. The last block takes the remainder,
    // and an empty list gives no block.
    for (size_t at = 0; at < channels.size(); at += size) {
        ChannelBlock block;
        block.firstChannel = uint16_t(first + at);
        block.param1 = param1;
        const size_t n = std::min<size_t>(size, channels.size() - at);
        block.channels.assign(channels.begin() + long(at), channels.begin() + long(at + n));
        out.push_back(std::move(block));
    }
}

// On card group types the analog channels are numbered after those of kind 0: with 128 of these,
// the first analog request starts at 128.
uint32_t AnalogFirst(const CSiltaDevice& device) {
    return HasCardGroupAnalogChannels(device.typeCode) ? device.GetChannelCount(0) : 0;
}

}  // namespace

bool HasCardGroupAnalogChannels(DeviceTypeCode type) { return IsMadiFxType(type); }


bool ReportsHealth(DeviceTypeCode type) {
    // Both ends of each range count, so 46 reports health and 47 does not; a type outside the
    // ranges gives false.
    return (type >= 32 && type <= 46) || (type >= 61 && type <= 65) || (type >= 68 && type <= 88) ||
           (type >= 103 && type <= 119);
}

std::vector<int> AnalogChannels(const CSiltaDevice& device) {
    std::vector<int> channels;
    if (!HasAnalogChannels(device.typeCode)) return channels;
    const bool group = HasCardGroupAnalogChannels(device.typeCode);
    const uint32_t count = device.GetChannelCount(group ? kCardGroupKind : 0);
    const uint32_t first = AnalogFirst(device);
    channels.reserve(count);
    // The order must stay that of the device numbering, since AnalogBlocks derives each block's
    // start from positions in this list.
    for (uint32_t i = 0; i < count; ++i) channels.push_back(device.RemapChannel(int(first + i)));
    return channels;
}

std::vector<ChannelBlock> AnalogBlocks(const CSiltaDevice& device) {
    std::vector<ChannelBlock> out;
    const std::vector<int> channels = AnalogChannels(device);
    if (channels.empty()) return out;
    const uint32_t first = AnalogFirst(device);
    // Two requests at most: the first 64, then the rest.
    const size_t head = std::min<size_t>(kAnalogBlockChannels, channels.size());
    // The head never exceeds the block size, so this adds exactly one block.
    Split(out, std::vector<int>(channels.begin(), channels.begin() + long(head)), kAnalogBlockChannels, first);
    if (head < channels.size()) {
        ChannelBlock rest;
        // The rest is not split further, however long: with a head of 64, 100 channels from 0 give
        // blocks at 0 (64 entries) and 64 (36 entries).
        rest.firstChannel = uint16_t(first + head);
        rest.channels.assign(channels.begin() + long(head), channels.end());
        out.push_back(std::move(rest));
    }
    return out;
}

std::vector<ChannelBlock> OutputMapBlocks(const CSiltaDevice& device) {
    std::vector<ChannelBlock> out;
    if (!IsResettableType(device.typeCode)) return out;
    if (HasMadiPorts(device.typeCode)) {
        const int streams = device.GetMadiStreamCount() / 2;
        for (int k = 0; k < streams; ++k) {
            std::vector<int> channels;
            const int n = device.GetMadiOutputCount(k);
            for (int i = 0; i < n; ++i) channels.push_back(device.MadiOutputToChannel(i, k));
            // Splitting per stream keeps a block from spanning two streams. Stream 1 starts at 64
            // even when stream 0 has only 56 outputs.
            Split(out, channels, kOutputMapBlockChannels, uint32_t(kMadiStreamChannels * k));
        }
        return out;
    }
    std::vector<int> channels;
    const uint32_t n = device.GetOutputCount(0);
    for (uint32_t i = 0; i < n; ++i) channels.push_back(device.OutputToChannel(int(i)));
    Split(out, channels, kOutputMapBlockChannels, 0);
    return out;
}

std::vector<ChannelBlock> MadiCatMapBlocks(const CSiltaDevice& device) {
    std::vector<ChannelBlock> out;
    if (!IsResettableType(device.typeCode) || !IsFxType(device.typeCode)) return out;
    for (int g = 0; g < 2; ++g) {
        std::vector<int> channels;
        const int n = device.GetGroupOutputCount(g);
        for (int i = 0; i < n; ++i) channels.push_back(device.GroupOutputToChannel(i, g));
        // Numbering restarts at 0 for each group, so only param1 tells the two groups' blocks
        // apart.
        Split(out, channels, kOutputMapBlockChannels, 0, uint8_t(g));
    }
    return out;
}

std::vector<ChannelBlock> VideoStatusBlocks(const CSiltaDevice& device) {
    std::vector<ChannelBlock> out;
    if (!IsMorvaneType(device.typeCode)) return out;
    std::vector<int> channels;
    // The smaller count keeps the indices within the video channel set.
    const int n = std::min(GetVideoChannelCount(device.typeCode), CSiltaVideoChannelSet::kChannelCount);
    for (int i = 0; i < n; ++i) channels.push_back(i);
    Split(out, channels, kVideoStatusBlockChannels, 0);
    return out;
}

std::vector<ChannelBlock> VideoMapBlocks(const CSiltaDevice& device) {
    std::vector<ChannelBlock> out;
    if (!HasVideoOutputMap(device.typeCode)) return out;
    std::vector<int> channels;
    for (int ch = kFirstVideoOutput; ch < CSiltaVideoChannelSet::kChannelCount; ++ch) channels.push_back(ch);
    // The device counts video outputs from 0, while the listed indices start at kFirstVideoOutput.
    Split(out, channels, kVideoMapBlockChannels, 0);
    return out;
}

}  // namespace silta
