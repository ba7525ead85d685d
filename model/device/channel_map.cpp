#include "model/device/channel_map.h"

#include <cstring>
#include <type_traits>

#include "model/device/device.h"

namespace silta {

void CSiltaDeviceChannelMap::Refresh(const CSiltaDevice& device, const Key& key) {
    static_assert(std::has_unique_object_representations_v<Key>);
    if (built_ && std::memcmp(&key, &key_, sizeof key) == 0) return;
    const bool every = device.SendsLevelForEveryChannel();
    levelChannels_.resize(key.levelCount);
    levelRecords_.resize(key.levelCount);
    levelComplete_ = true;
    for (uint32_t n = 0; n < key.levelCount; ++n) {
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
    key_ = key;
    built_ = true;
}

}  // namespace silta
