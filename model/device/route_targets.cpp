/*
 * Works out which channels of a device a route may end at. Two functions build channel lists from
 * the device's type and current output counts, and TakesRoute searches both; video outputs are
 * judged by number range and channel kind instead. Nothing is cached, so answers follow the
 * device's present layout, at the cost of rebuilding the lists for each audio query.
 */
#include "model/device/route_targets.h"

#include <algorithm>

#include "model/traits/device_type_traits.h"

namespace silta {

std::vector<std::vector<int>> OutputMapChannels(const CSiltaDevice& device) {
    std::vector<std::vector<int>> lists;
    if (!IsResettableType(device.typeCode)) return lists;
    if (HasMadiPorts(device.typeCode)) {
        // Half of the streams are outputs: 8 streams give 4 lists, one per output stream.
        const int streams = device.GetMadiStreamCount() / 2;
        for (int k = 0; k < streams; ++k) {
            std::vector<int>& channels = lists.emplace_back();
            const int n = device.GetMadiOutputCount(k);
            for (int i = 0; i < n; ++i) channels.push_back(device.MadiOutputToChannel(i, k));
        }
        return lists;
    }
    // This single list is returned even when the device has no main outputs, so a caller can get a
    // list that is empty.
    std::vector<int>& channels = lists.emplace_back();
    const uint32_t n = device.GetOutputCount(0);
    for (uint32_t i = 0; i < n; ++i) channels.push_back(device.OutputToChannel(int(i)));
    return lists;
}

std::vector<std::vector<int>> MadiCatMapChannels(const CSiltaDevice& device) {
    std::vector<std::vector<int>> lists;
    if (!IsResettableType(device.typeCode) || !IsFxType(device.typeCode)) return lists;
    for (int g = 0; g < 2; ++g) {
        std::vector<int>& channels = lists.emplace_back();
        const int n = device.GetGroupOutputCount(g);
        for (int i = 0; i < n; ++i) channels.push_back(device.GroupOutputToChannel(i, g));
    }
    return lists;
}

bool TakesRoute(const CSiltaDevice& device, uint32_t channel) {
    // A channel past the device's own is none, whatever a table maps there.
    if (channel >= device.GetChannelCount(kAllChannelsKind)) return false;
    const auto covers = [&](const std::vector<std::vector<int>>& lists) {
        return std::any_of(lists.begin(), lists.end(), [&](const std::vector<int>& channels) {
            return std::find(channels.begin(), channels.end(), int(channel)) != channels.end();
        });
    };
    // The CAT lists are built only if the main output lists do not contain the channel.
    return covers(OutputMapChannels(device)) || covers(MadiCatMapChannels(device));
}

bool TakesVideoRoute(const CSiltaDevice& device, uint32_t output) {
    // The range test comes before GetKind, so the kind is looked up only for a valid video output:
    // 39 is refused here, while 40 goes on to the kind check.
    if (!HasVideoOutputMap(device.typeCode) || output < uint32_t(kFirstVideoOutput) ||
        output >= uint32_t(CSiltaVideoChannelSet::kChannelCount))
        return false;
    const uint8_t kind = device.Video().GetKind(int(output));
    return kind == kVideoKindOutput || kind == kVideoKindOutput2;
}

}  // namespace silta
