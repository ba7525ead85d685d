#include "model/device/channel_identity.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "model/ports/device_port.h"
#include "model/ports/device_port_tova.h"

namespace silta {
namespace {

int8_t RoleOf(const ISiltaChannelSet& set, int ch) {
    if (set.IsInput(ch)) return 1;
    return set.GetIndexInGroup(ch) >= 0 ? int8_t(2) : int8_t(0);
}

// The card port a channel is routed to, with its index in the port; none for a channel
// that no card port holds.
CSiltaChannelPlace<CSiltaDevicePort> CardPortOf(const CSiltaDevice& device, int ch) {
    const CSiltaChannelRoute route = device.RouteOf(ch);
    if (!route.set || route.set == &device) return {};
    if (const auto* port = dynamic_cast<const CSiltaDevicePort*>(route.set)) return {port, route.local};
    if (const auto* group = dynamic_cast<const CSiltaDevicePortTova*>(route.set)) return group->Locate(route.local);
    return {};
}

// The slot of a port: the one whose module code it lays out.
int SlotOf(const CSiltaDevice& device, const CSiltaDevicePort& port) {
    for (int i = 0; i < CSiltaLocalSettings::kModuleCount; ++i)
        if (device.GetPortOwnerModuleCode(i) == port.GetModuleCode()) return i;
    return -1;
}

}  // namespace

std::vector<ChannelIdentity> ChannelIdentities(const CSiltaDevice& device) {
    const int channels = int(device.GetChannelCount(kAllChannelsKind));
    std::vector<ChannelIdentity> identities(size_t(std::max(channels, 0)));
    // The device's own channels are counted among themselves, so that a card or a stream
    // that grows ahead of them leaves their identity as it was.
    int own[3] = {0, 0, 0};
    for (int ch = 0; ch < channels; ++ch) {
        ChannelIdentity& id = identities[size_t(ch)];
        id.connector = device.GetConnectorKind(ch);
        // A card model's fixed card is no slot of its settings: its channels are its own.
        const auto place = CardPortOf(device, ch);
        if (const int slot = place.set ? SlotOf(device, *place.set) : -1; slot >= 0) {
            id.part = ChannelIdentity::Part::CardPort;
            id.group = int8_t(slot);
            id.role = RoleOf(*place.set, place.local);
            id.index = id.role == 0 ? place.local : place.set->GetIndexInGroup(place.local);
            continue;
        }
        id.role = RoleOf(device, ch);
        const int n = device.GetIndexInGroup(ch);
        if (id.role != 0) {
            const bool in = id.role == 1;
            if (const int stream = in ? device.MadiStreamOfInput(n) : device.MadiStreamOfOutput(n); stream >= 0) {
                id.part = ChannelIdentity::Part::MadiStream;
                id.group = int8_t(stream);
                id.index = in ? device.InputToMadiInput(n, stream) : device.OutputToMadiOutput(n, stream);
                continue;
            }
            if (const int g = in ? device.GroupOfInput(n) : device.GroupOfOutput(n); g >= 0) {
                id.part = ChannelIdentity::Part::Group;
                id.group = int8_t(g);
                id.index = in ? device.InputToGroupInput(n, g) : device.OutputToGroupOutput(n, g);
                continue;
            }
        }
        id.index = own[id.role]++;
    }
    return identities;
}

std::vector<int> SameChannels(const std::vector<ChannelIdentity>& from, const std::vector<ChannelIdentity>& to) {
    using Key = std::tuple<int8_t, int8_t, int8_t, int, int>;
    const auto key = [](const ChannelIdentity& id) {
        return Key{int8_t(id.part), id.group, id.role, id.index, id.connector};
    };
    std::map<Key, int> where;
    for (size_t ch = 0; ch < to.size(); ++ch) where.emplace(key(to[ch]), int(ch));
    std::vector<int> same(from.size(), -1);
    for (size_t ch = 0; ch < from.size(); ++ch)
        if (const auto at = where.find(key(from[ch])); at != where.end()) same[ch] = at->second;
    return same;
}

}  // namespace silta
