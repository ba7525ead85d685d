/*
 * Caches which record each channel of a device leads to, so that repeated walks need not route
 * every channel again. Refresh() is the entry: under a spin lock it rebuilds the level and analog
 * lists when the device no longer matches the saved state, then builds the full channel and output
 * lists if the caller wants them.
 */
#include "model/device/channel_map.h"

#include <algorithm>
#include <thread>
#include <type_traits>

#include "model/device/device.h"

namespace silta {

// Compared byte for byte: no padding, so the bytes are the value.
static_assert(std::has_unique_object_representations_v<CSiltaModuleCode>);
static_assert(std::has_unique_object_representations_v<CSiltaStreamTable>);
static_assert(std::has_unique_object_representations_v<CSiltaConsoleCard>);
static_assert(std::has_unique_object_representations_v<CSiltaGlobalSetup>);

void CSiltaDeviceChannelMap::Rebuild(const CSiltaDevice& device) {
    const bool every = device.SendsLevelForEveryChannel();
    // With 12 channels of which 8 are inputs, the list has 12 entries or 8.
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
        // One channel without a plain record is enough to mark the whole list incomplete; its
        // entry stays in place as null.
        if (!record) levelComplete_ = false;
    }
    analog_.clear();
    for (int ch : device.AnalogSectionChannels()) {
        const CSiltaChannelRoute route = device.RouteOf(ch);
        const CSiltaChannelRecord* record = route.set && route.analog ? route.set->PlainRecord(route.local) : nullptr;
        analog_.push_back({route, const_cast<CSiltaChannelRecord*>(record)});
    }
    // The channel and output lists belong to the previous layout now; BuildChannels() remakes them
    // when next asked for.
    channelsBuilt_ = false;
    // From here on, saves the device state that the lists were built from, for comparison on a
    // later refresh.
    stamp_ = device.layoutStamp.Value();
    modules_ = device.modules;
    madiStreams_ = device.madiStreams;
    madiCatStreams_ = device.madiCatStreams;
    consoleCard_ = device.consoleCard;
    followsSetup_ = device.CountsFollowRingSetup();
    id_ = device.id;
    globalSetup_ = device.globalSetup;
    built_ = true;
}

// The check runs inside the lock, so a thread that waited finds the lists already rebuilt and does
// not repeat the work. The lock is not recursive: calling Refresh() on the same map from within a
// rebuild would spin forever.
void CSiltaDeviceChannelMap::Refresh(const CSiltaDevice& device, bool channels) {
    // Released on every way out, a failed allocation included.
    struct Hold {
        explicit Hold(std::atomic_flag& flag) : flag_(flag) {
            while (flag_.test_and_set(std::memory_order_acquire)) std::this_thread::yield();
        }
        ~Hold() { flag_.clear(std::memory_order_release); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        std::atomic_flag& flag_;
    } hold(busy_);
    if (!Matches(device)) Rebuild(device);
    if (channels && !channelsBuilt_) BuildChannels(device);
}

void CSiltaDeviceChannelMap::BuildChannels(const CSiltaDevice& device) {
    channels_.resize(device.GetChannelCount(kAllChannelsKind));
    for (size_t ch = 0; ch < channels_.size(); ++ch) {
        const CSiltaChannelRoute route = device.RouteOf(int(ch));
        channels_[ch] = {route.set ? const_cast<CSiltaChannelRecord*>(route.set->PlainRecord(route.local)) : nullptr,
                         route.analog};
    }
    outputs_.resize(device.GetOutputCount(kAllChannelsKind));
    for (size_t n = 0; n < outputs_.size(); ++n) outputs_[n] = device.PlainRecordOf(device.OutputToChannel(int(n)));
    // Set last, so a failed allocation above leaves it false and the next request builds the lists
    // again.
    channelsBuilt_ = true;
}

}  // namespace silta
