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
    stamp_ = device.layoutStamp.Value();
    modules_ = device.modules;
    madiStreams_ = device.madiStreams;
    madiCatStreams_ = device.madiCatStreams;
    consoleCard_ = device.consoleCard;
    built_ = true;
}

}  // namespace silta
