/*
 * Supplies the choices, texts and checks of the special mode form, and merges what its controls
 * show into the setup to store. Each item pairs a text with its stored value, and the connection
 * choices depend on both the mode and the device type. The Studer value differs between online and
 * offline, so the mode list and the connection list both take it from StuderMode. The mapping
 * checks mark rows that share a device and bank. No method changes the rules object, so calls need
 * no order.
 */
#include "client/core/dialogs/emulation_mode_rules.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "model/traits/device_type_names.h"
#include "model/traits/device_type_traits.h"
#include "model/traits/enumeration_names.h"

namespace silta {
namespace {

constexpr uint8_t kComPort = 0;

// std::to_string yields only ASCII digits and a minus here, so widening it character by character
// is exact.
std::u16string SpecialModeNumber(int n) {
    const std::string s = std::to_string(n);
    return {s.begin(), s.end()};
}

bool IsYamahaPortType(DeviceTypeCode t) {
    for (int c : {5, 6, 9, 17, 46, 61, 62, 70, 71, 72, 103, 113, 118, 119})
        if (t == c) return true;
    return false;
}

// The three choices take consecutive values from first: 4 gives 4, 5 and 6, and 7 gives 7, 8 and
// 9. Callers space their first values three apart to keep the brands' connections distinct.
CSiltaSpecialModeItems MadiConnectionItems(int first) {
    return {{u"Port MADI 1", first}, {u"Port MADI 2", first + 1}, {u"Ports MADI 1 and 2", first + 2}};
}

}  // namespace

CSiltaSpecialModeItems CSiltaSpecialModeRules::ModeItems(DeviceTypeCode type) const {
    CSiltaSpecialModeItems items = {{u"Siltavox", 0}};
    if (SupportsEmulationMode(type)) items.push_back({u"Yamaha", 1});
    if (HasMadiPorts(type)) {
        items.push_back({u"Studer", StuderMode()});
        items.push_back({u"Soundcraft", 4});
        items.push_back({u"Lawo", 5});
        items.push_back({u"SSL", 6});
    }
    return items;
}

// An empty list means there is no connection to choose. Mode is compared with this variant's
// Studer value, so online a 3, and offline a 2, finds no items.
CSiltaSpecialModeItems CSiltaSpecialModeRules::ConnectionItems(int mode, DeviceTypeCode type) const {
    if (mode == 1) {
        if (IsYamahaPortType(type)) return {{u"RS485 Port 3/4", 1}, {u"RS485 Port 1/2", 2}, {u"RS232", 3}};
        // The HA remote of type 66 is reachable only through the device online.
        if (type == 15 || (type == 66 && variant_ == SpecialModeVariant::kOnline))
            return {{u"HA remote via frontpanel", 1}, {u"HA remote via slot", 2}};
        return {};
    }
    // Studer and Soundcraft share the values 4 to 6, so a connection value alone does not tell
    // these two brands apart.
    if (mode == StuderMode() || mode == 4) return MadiConnectionItems(4);
    if (mode == 5) return MadiConnectionItems(7);
    if (mode == 6) return MadiConnectionItems(10);
    return {};
}

CSiltaSpecialModeItems CSiltaSpecialModeRules::ChannelItems() {
    return {{u"Off", 255}, {u"1", 0}, {u"2", 1}, {u"3", 2}, {u"4", 3}};
}

CSiltaSpecialModeItems CSiltaSpecialModeRules::GainOffsetItems() {
    CSiltaSpecialModeItems items;
    // Only positive values need a plus added, as negative ones bring their own minus; 0 stays
    // bare.
    for (int v = -6; v <= 6; ++v) items.push_back({(v > 0 ? u"+" : u"") + SpecialModeNumber(v), v});
    return items;
}

CSiltaSpecialModeItems CSiltaSpecialModeRules::DeviceItems() {
    CSiltaSpecialModeItems items;
    for (int id = 0; id < 24; ++id) items.push_back({u"ID " + SpecialModeNumber(id + 1), id});
    // 255 is the value Conflicts exempts, so several rows may be disabled at once.
    items.push_back({u"Disabled", 255});
    return items;
}

CSiltaSpecialModeItems CSiltaSpecialModeRules::BankItems() {
    CSiltaSpecialModeItems items;
    for (int b = 0; b < 8; ++b) items.push_back({SpecialModeNumber(b + 1), b});
    return items;
}

std::u16string CSiltaSpecialModeRules::Title(uint8_t id, DeviceTypeCode type, const std::u16string& rowName) const {
    const std::u16string idName(GetDeviceIdName(id));
    const std::u16string typeName(GetDeviceTypeName(type));
    if (variant_ == SpecialModeVariant::kOnline) return u"Special mode for " + idName + u" - " + typeName;
    if (!rowName.empty()) return u"Software sepcial mode for " + idName + u" - " + rowName + u" - " + typeName;
    return u"Software special mode for " + idName + u" - " + typeName;
}

// Both boxes are filled in one pass, box k owning rows 6k to 6k + 5. For Yamaha the second box
// covers IDs 7 to 12. For MADI each box restarts at "Channels 1-8" and ends at "Channels 41-48",
// because the channels count within one port.
CSiltaSpecialModeLabels CSiltaSpecialModeRules::Labels(bool yamaha) {
    CSiltaSpecialModeLabels labels;
    for (int k = 0; k < 2; ++k) {
        labels.titles[size_t(k)] = yamaha ? u"Mapping Yamaha ID " + SpecialModeNumber(1 + 6 * k) + u"-" + SpecialModeNumber(6 + 6 * k)
                                          : u"Mapping MADI " + SpecialModeNumber(k + 1);
        labels.heads[size_t(k)] = yamaha ? u"Yamaha" : u"Console";
        for (int i = 0; i < 6; ++i)
            labels.rows[size_t(6 * k + i)] =
                yamaha ? u"ID " + SpecialModeNumber(1 + i + 6 * k)
                       : u"Channels " + SpecialModeNumber(1 + 8 * i) + u"-" + SpecialModeNumber(8 + 8 * i);
    }
    return labels;
}

std::u16string CSiltaSpecialModeRules::ConflictWording(bool yamaha) {
    return yamaha ? u"Several Yamaha IDs cannot access the same Siltavox bank"
                  : u"Several console channel groups cannot access the same Siltavox bank";
}

// Every pair of rows is compared once and both partners are marked, so three equal rows are all
// marked. Testing device 255 on one side is enough, since equal pairs have the same device.
std::array<bool, 12> CSiltaSpecialModeRules::Conflicts(const EmulationPairs& pairs) {
    std::array<bool, 12> marks{};
    for (size_t i = 0; i < pairs.size(); ++i)
        for (size_t j = i + 1; j < pairs.size(); ++j)
            if (pairs[i].device != 255 && pairs[i] == pairs[j]) marks[i] = marks[j] = true;
    return marks;
}

// Expects pairs to hold the new bank already, and row to be a valid index. Rows on other devices
// keep the marks passed in, which suits a bank change; after a device change, rows on the former
// device would keep outdated marks.
std::array<bool, 12> CSiltaSpecialModeRules::ConflictsAfterBankChange(const EmulationPairs& pairs, int row,
                                                                       const std::array<bool, 12>& marks) {
    std::array<bool, 12> out = marks;
    const uint8_t device = pairs[size_t(row)].device;
    const std::array<bool, 12> all = Conflicts(pairs);
    for (size_t i = 0; i < pairs.size(); ++i)
        if (pairs[i].device == device) out[i] = all[i];
    return out;
}

bool CSiltaSpecialModeRules::HasDuplicate(const EmulationPairs& pairs) {
    const auto marks = Conflicts(pairs);
    return std::any_of(marks.begin(), marks.end(), [](bool m) { return m; });
}

int CSiltaSpecialModeRules::PastedMode(uint8_t stored) const {
    return variant_ == SpecialModeVariant::kOnline && stored == 3 ? 2 : stored;
}

// Channel group 255 is "Off", so such a setup gets no note, nor do types 46 and 70.
bool CSiltaSpecialModeRules::ShowsReadOutNote(const CSiltaEmulationModeSetup& setup, uint8_t interfaceKind,
                                              DeviceTypeCode type) const {
    return variant_ == SpecialModeVariant::kOnline && setup.brand == 1 && setup.channelGroup != 255 &&
           interfaceKind == kComPort && type != 46 && type != 70;
}

bool CSiltaSpecialModeRules::AsksComConfirmation(uint8_t interfaceKind, int mode, int channel) {
    return interfaceKind == kComPort && mode == 1 && channel != 255;
}

// held is a copy that is overwritten field by field and returned, so the caller's setup stays as
// it was.
CSiltaEmulationModeSetup GatherSpecialModeSetup(CSiltaEmulationModeSetup held, const CSiltaSpecialModeShown& shown) {
    if (shown.mode) held.brand = uint8_t(*shown.mode);
    if (shown.channel) held.channelGroup = uint8_t(*shown.channel);
    if (shown.connection) held.connection = uint8_t(*shown.connection);
    if (shown.gainOffset) held.gainOffset = int8_t(*shown.gainOffset);
    // A box still showing what the byte says keeps the byte, whatever non-zero value it holds.
    if ((held.managePad != 0) != shown.managePad) held.managePad = shown.managePad ? 1 : 0;
    // A held 5 stays 5 while the box is ticked and becomes 0 once cleared; a held 0 becomes 1 when
    // ticked.
    if ((held.managePhantom != 0) != shown.managePhantom) held.managePhantom = shown.managePhantom ? 1 : 0;
    // Device and bank are merged separately, so a row with only one of them shown keeps the other
    // from held.
    for (size_t n = 0; n < held.map.size(); ++n) {
        if (shown.devices[n]) held.map[n].device = uint8_t(*shown.devices[n]);
        if (shown.banks[n]) held.map[n].bank = uint8_t(*shown.banks[n]);
    }
    return held;
}

}  // namespace silta
