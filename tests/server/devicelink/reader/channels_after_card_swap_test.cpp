// What waited for a device that comes back with another card in a port: a value goes with
// the channel it was set for (the same port, input or output, index in the port and
// connector kind) wherever the new card numbers it, a name goes with its channel, and the
// log names only the values that waited and found no such channel.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "model/factory/device_factory.h"
#include "model/ports/device_port.h"
#include "model/ports/device_port_tova.h"
#include "model/traits/device_type_traits.h"
#include "platform/log.h"
#include "server/devicelink/reader/pending_changes.h"

namespace silta {
namespace {

constexpr uint8_t kPending = kChannelFlagGainPad | kChannelFlagSource | kChannelFlagPhantom | kChannelAnalogWrite;

// Every card module a port takes: each kind in each layout, and an empty slot.
std::vector<CSiltaModuleCode> EveryCard() {
    std::vector<CSiltaModuleCode> cards;
    for (uint8_t kind = 1; kind <= 18; ++kind)
        for (uint8_t layout = 0; layout <= 8; ++layout) cards.push_back({kind, layout});
    cards.push_back({CSiltaModuleCode::kNoCard, CSiltaModuleCode::kNoCard});
    return cards;
}

// One type of each model class that has card ports.
std::vector<DeviceTypeCode> OneTypePerPortedModel() {
    std::vector<DeviceTypeCode> types;
    std::set<std::string> seen;
    for (int t = 0; t < kDeviceFactoryCodeCount; ++t) {
        const auto device = CreateDevice(DeviceTypeCode(t));
        if (!device || device->GetPortCount() <= 0) continue;
        // The card and typed models differ only by their type code's card: one of each base.
        const std::string name = typeid(*device).name();
        if (seen.insert(name.substr(0, name.find("ELh"))).second) types.push_back(DeviceTypeCode(t));
    }
    return types;
}

// The card port slot of a channel and its place in the port, found from where the
// device routes it; slot -1 for a channel of no card port.
std::pair<int, int> PortPlace(const CSiltaDevice& d, int ch) {
    const CSiltaChannelRoute route = d.RouteOf(ch);
    const CSiltaDevicePort* port = dynamic_cast<const CSiltaDevicePort*>(route.set);
    int local = route.local;
    if (const auto* group = dynamic_cast<const CSiltaDevicePortTova*>(route.set)) {
        const auto place = group->Locate(route.local);
        port = place.set;
        local = place.local;
    }
    if (!port) return {-1, ch};
    for (int slot = 0; slot < CSiltaLocalSettings::kModuleCount; ++slot)
        if (d.GetPortOwnerModuleCode(slot) == port->GetModuleCode()) return {slot, local};
    return {-1, ch};
}

// What a channel is, told from outside: its port slot, whether it is an input or an
// output, its connector kind, and how many channels of the same port and direction come
// before it in the port (among the channels of no port, in the device); one that is
// neither, its place in the port.
using Seat = std::tuple<int, int, int, int>;
std::vector<Seat> Seats(const CSiltaDevice& d) {
    const int channels = int(d.GetChannelCount(kAllChannelsKind));
    struct At {
        int slot, local, role, ch;
    };
    std::vector<At> all;
    for (int ch = 0; ch < channels; ++ch) {
        const auto [slot, local] = PortPlace(d, ch);
        all.push_back({slot, local, d.IsInput(ch) ? 1 : d.GetIndexInGroup(ch) >= 0 ? 2 : 0, ch});
    }
    std::map<std::pair<int, int>, std::vector<int>> locals;
    for (const At& a : all) locals[{a.slot, a.role}].push_back(a.local);
    for (auto& [group, places] : locals) std::sort(places.begin(), places.end());
    std::vector<Seat> seats(all.size());
    for (const At& a : all) {
        const std::vector<int>& places = locals[{a.slot, a.role}];
        const int before = int(std::lower_bound(places.begin(), places.end(), a.local) - places.begin());
        // A channel that is neither keeps its place in the port.
        seats[size_t(a.ch)] = {a.slot, a.role == 0 ? -1 - a.local : a.role, d.GetConnectorKind(a.ch),
                               a.role == 0 ? 0 : before};
    }
    return seats;
}

struct Marked {
    uint8_t flags = 0;
    std::u16string name;
};

// Every channel named; every output but each third given a route, every channel with a
// gain but each third a gain.
std::vector<Marked> MarkEveryChannel(CSiltaDevice& d) {
    const int channels = int(d.GetChannelCount(kAllChannelsKind));
    std::vector<Marked> marks(static_cast<size_t>(channels));
    for (int ch = 0; ch < channels; ++ch) {
        Marked& m = marks[size_t(ch)];
        m.name = u"c" + std::u16string(1, char16_t(u'A' + ch % 26)) + std::u16string(1, char16_t(u'a' + ch / 26 % 26));
        d.SetName(ch, m.name);
        if (ch % 3 == 2) continue;  // a name and nothing waiting
        if (d.GetIndexInGroup(ch) >= 0 && !d.IsInput(ch)) {
            d.SetSource(ch, {1, uint16_t(ch)});
            m.flags |= kChannelFlagSource;
        }
        if (d.HasGain(ch)) m.flags |= kChannelFlagGainPad;
        d.SetFlags(ch, m.flags);
    }
    return marks;
}

// Walks every model class with card ports and, in its last port, every card to every
// layout of its kind, to the next kind in its layout, and to and from an empty slot (the others hold 8/8 cards): each value and name lands on the
// channel that is what it was set for, or is dropped; only dropped values are logged.
TEST(ChannelsAfterCardSwap, EveryValueAndNameGoesToTheChannelItWasSetFor) {
    const std::vector<CSiltaModuleCode> cards = EveryCard();
    std::string log;
    StartLog([&](LogLevel, std::string_view text) { log += std::string(text) + "\n"; });
    int swaps = 0, moved = 0, dropped = 0;
    for (const DeviceTypeCode type : OneTypePerPortedModel()) {
        for (const CSiltaModuleCode& from : cards) {
            for (const CSiltaModuleCode& to : cards) {
                const bool empty = from.kind == CSiltaModuleCode::kNoCard || to.kind == CSiltaModuleCode::kNoCard;
                const bool nextKind = from.layout == to.layout && to.kind == from.kind + 1;
                if (from == to || !(from.kind == to.kind || nextKind || empty)) continue;
                SCOPED_TRACE("type " + std::to_string(type) + ", card " + std::to_string(from.kind) + "/" +
                             std::to_string(from.layout) + " to " + std::to_string(to.kind) + "/" +
                             std::to_string(to.layout));
                const auto device = CreateDevice(type);
                ASSERT_TRUE(device);
                const int last = device->GetPortCount() - 1;
                for (int p = 0; p < last; ++p) device->SetPortModule(p, {1, 2});
                device->SetPortModule(last, from);
                const std::vector<Marked> marks = MarkEveryChannel(*device);
                const std::vector<Seat> before = Seats(*device);
                const WaitingChanges waiting = NoteWaitingChanges(*device);
                device->SetPortModule(last, to);
                log.clear();
                KeepWaitingChangesOfSameKind(*device, 4, waiting);
                ++swaps;

                const std::vector<Seat> after = Seats(*device);
                std::map<Seat, int> now;
                for (size_t ch = 0; ch < after.size(); ++ch) now.emplace(after[ch], int(ch));
                std::vector<bool> taken(after.size(), false);
                int lost = 0;
                for (size_t o = 0; o < before.size(); ++o) {
                    const Marked& m = marks[o];
                    const auto at = now.find(before[o]);
                    if (at == now.end()) {
                        lost += m.flags ? 1 : 0;
                        continue;
                    }
                    const int t = at->second;
                    taken[size_t(t)] = true;
                    EXPECT_EQ(device->GetName(t), m.name) << "channel " << o << " now " << t;
                    EXPECT_EQ(device->GetFlags(t) & kPending, m.flags) << "channel " << o << " now " << t;
                    if (m.flags & kChannelFlagSource) {
                        CSiltaChannelSource source;
                        device->GetSource(t, source);
                        EXPECT_EQ(source, (CSiltaChannelSource{1, uint16_t(o)})) << "channel " << o << " now " << t;
                    }
                    moved += t != int(o) && m.flags ? 1 : 0;
                }
                for (size_t t = 0; t < after.size(); ++t) {
                    if (taken[t]) continue;
                    EXPECT_EQ(device->GetName(int(t)), u"") << "channel " << t;
                    EXPECT_EQ(device->GetFlags(int(t)) & kPending, 0) << "channel " << t;
                }
                dropped += lost;
                // One entry per dropped value, none for a name alone.
                const size_t open = log.find(" (port ");
                const int said = open == std::string::npos
                                     ? 0
                                     : 1 + int(std::count(log.begin() + long(open), log.end(), ';'));
                EXPECT_EQ(said, lost) << log;
                if (HasFailure()) return;
            }
        }
    }
    StartLog(LogWriter{});
    // The walk reached swaps that move values and swaps that drop them.
    EXPECT_GT(swaps, 10000);
    EXPECT_GT(moved, 0);
    EXPECT_GT(dropped, 0);
}

}  // namespace
}  // namespace silta
