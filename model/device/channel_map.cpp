#include "model/device/channel_map.h"

#include <algorithm>
#include <type_traits>

#include "model/device/device.h"

namespace silta {

// Compared byte for byte: no padding, so the bytes are the value.
static_assert(std::has_unique_object_representations_v<CSiltaModuleCode>);
static_assert(std::has_unique_object_representations_v<CSiltaStreamTable>);
static_assert(std::has_unique_object_representations_v<CSiltaConsoleCard>);

void CSiltaDeviceChannelMap::Rebuild(const CSiltaDevice& device) {
    const bool every = device.SendsLevelForEveryChannel();
    const uint32_t count = every ? device.GetChannelCount(kAllChannelsKind) : device.GetInputCount(kAllChannelsKind);
    levelChannels_.resize(count);
    levelRecords_.resize(count);
    levelComplete_ = true;
    for (uint32_t n = 0; n < count; ++n) {
        const int ch = every ? int(n) : device.InputToChannel(int(n));
        // The records belong to the device's own sets, which the map's owner may change.
        auto* record = const_cast<CSiltaChannelRecord*>(device.PlainRecord(ch));
        levelChannels_[n] = ch;
        levelRecords_[n] = record;
        if (!record) levelComplete_ = false;
    }
    analog_.clear();
    for (int ch : device.AnalogSectionChannels()) {
        const CSiltaChannelRoute route = device.RouteOf(ch);
        const CSiltaChannelRecord* record = route.set && route.analog ? route.set->PlainRecord(route.local) : nullptr;
        analog_.push_back({route, const_cast<CSiltaChannelRecord*>(record)});
    }
    channelsBuilt_ = false;
    stamp_ = device.layoutStamp.Value();
    modules_ = device.modules;
    madiStreams_ = device.madiStreams;
    madiCatStreams_ = device.madiCatStreams;
    consoleCard_ = device.consoleCard;
    built_ = true;
}

const std::vector<CSiltaDeviceChannelMap::Channel>& CSiltaDeviceChannelMap::Channels(const CSiltaDevice& device) {
    if (channelsBuilt_) return channels_;
    channels_.resize(device.GetChannelCount(kAllChannelsKind));
    for (size_t ch = 0; ch < channels_.size(); ++ch) {
        const CSiltaChannelRoute route = device.RouteOf(int(ch));
        channels_[ch] = {route.set ? const_cast<CSiltaChannelRecord*>(route.set->PlainRecord(route.local)) : nullptr,
                         route.analog};
    }
    outputs_.resize(device.GetOutputCount(kAllChannelsKind));
    for (size_t n = 0; n < outputs_.size(); ++n) outputs_[n] = device.PlainRecordOf(device.OutputToChannel(int(n)));
    channelsBuilt_ = true;
    return channels_;
}

const std::vector<CSiltaChannelRecord*>& CSiltaDeviceChannelMap::Outputs(const CSiltaDevice& device) {
    (void)Channels(device);
    return outputs_;
}

}  // namespace silta
