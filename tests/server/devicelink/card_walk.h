#pragma once
// Walks over card ports for tests of values that must stay with their channel when a
// device's cards differ: every card, one type of each model with card ports, and what
// each channel is, told from outside the model.

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "model/factory/device_factory.h"
#include "model/ports/device_port.h"
#include "model/ports/device_port_tova.h"

namespace silta::test {

// Every card module a port takes: each kind in each layout, and an empty slot.
inline std::vector<CSiltaModuleCode> EveryCard() {
    std::vector<CSiltaModuleCode> cards;
    for (uint8_t kind = 1; kind <= 18; ++kind)
        for (uint8_t layout = 0; layout <= 8; ++layout) cards.push_back({kind, layout});
    cards.push_back({CSiltaModuleCode::kNoCard, CSiltaModuleCode::kNoCard});
    return cards;
}

// One type of each model class that has card ports.
inline std::vector<DeviceTypeCode> OneTypePerPortedModel() {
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
inline std::pair<int, int> PortPlace(const CSiltaDevice& d, int ch) {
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
inline std::vector<Seat> Seats(const CSiltaDevice& d) {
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

// A card in a device's last port changed for another.
struct CardChange {
    DeviceTypeCode type;
    CSiltaModuleCode from, to;
    std::string Named() const {
        return "type " + std::to_string(type) + ", card " + std::to_string(from.kind) + "/" +
               std::to_string(from.layout) + " to " + std::to_string(to.kind) + "/" + std::to_string(to.layout);
    }
};

// Under the address checker the walk takes every eighth change: the same code runs, at a
// share of the cost, as the tests share the cores there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr size_t kCardWalkStride = 8;
#else
inline constexpr size_t kCardWalkStride = 1;
#endif

// One type of each model with card ports, and in its last port every card to every
// layout of its kind, to the next kind in its layout, and to and from an empty slot.
inline std::vector<CardChange> EveryCardChange() {
    const std::vector<CSiltaModuleCode> cards = EveryCard();
    std::vector<CardChange> changes;
    size_t seen = 0;
    for (const DeviceTypeCode type : OneTypePerPortedModel())
        for (const CSiltaModuleCode& from : cards)
            for (const CSiltaModuleCode& to : cards) {
                const bool empty = from.kind == CSiltaModuleCode::kNoCard || to.kind == CSiltaModuleCode::kNoCard;
                const bool nextKind = from.layout == to.layout && to.kind == from.kind + 1;
                if (from == to || !(from.kind == to.kind || nextKind || empty)) continue;
                if (seen++ % kCardWalkStride == 0) changes.push_back({type, from, to});
            }
    return changes;
}

// A new device of `type` with 8/8 cards in its ports but the last, which holds `card`.
inline std::unique_ptr<CSiltaDevice> WithLastCard(DeviceTypeCode type, CSiltaModuleCode card) {
    std::unique_ptr<CSiltaDevice> device = CreateDevice(type);
    if (!device) return device;
    const int last = device->GetPortCount() - 1;
    for (int p = 0; p < last; ++p) device->SetPortModule(p, {1, 2});
    device->SetPortModule(last, card);
    return device;
}

}  // namespace silta::test
