/*
 * Translates between a console brand with a connection kind and the single stored connection
 * index, and supplies the display texts and channel-group arithmetic of the console mode.
 * GetConnectionIndex packs brand and kind through a table; GetConnectionKind goes back from the
 * index, and needs the device type because two RS485 kinds share one index. The functions are pure
 * lookups on constant tables, and out-of-range input yields a fallback value or text.
 */
#include "model/traits/console_emulation.h"

#include <array>

namespace silta {
namespace {

constexpr std::uint8_t kGroupCount = 8;
constexpr std::uint8_t kX = kConnectionNotAllowed;

// Rows: brand 0-6; columns: connection kind 0-8.
constexpr std::uint8_t kConnectionIndex[7][9] = {
    {0, kX, kX, kX, kX, kX, kX, kX, kX},   // own consoles
    {kX, 1, 2, 3, 1, 2, kX, kX, kX},       // brand 1
    {kX, kX, kX, kX, kX, kX, kX, kX, kX},  // brand 2
    {kX, kX, kX, kX, kX, kX, 4, 5, 6},     // brand 3
    {kX, kX, kX, kX, kX, kX, 4, 5, 6},     // brand 4
    {kX, kX, kX, kX, kX, kX, 7, 8, 9},     // brand 5
    {kX, kX, kX, kX, kX, kX, 10, 11, 12},  // brand 6
};

constexpr std::array<std::u16string_view, 7> kBrands = {
    u"Siltavox", u"Yamaha", u"Studer/Soundcraft", u"Studer", u"Soundcraft", u"Lawo", u"SSL",
};

// Positions are the stored indexes from kConnectionIndex. The MADI texts repeat because brands 3
// and 4 use 4-6, brand 5 uses 7-9 and brand 6 uses 10-12 for the same three ports.
constexpr std::array<std::u16string_view, 13> kConnections = {
    u"None",        u"RS485 Port 3/4", u"RS485 Port 1/2",     u"RS232",
    u"Port MADI 1", u"Port MADI 2",    u"Ports MADI 1 and 2", u"Port MADI 1",
    u"Port MADI 2", u"Ports MADI 1 and 2", u"Port MADI 1",    u"Port MADI 2",
    u"Ports MADI 1 and 2",
};

constexpr std::array<std::u16string_view, 5> kCards = {
    u"MY16-AT emulation",   u"MY8-AT emulation",   u"Siltavox 16 channel",
    u"Siltavox 8 channel", u"MY8-AE96 emulation",
};

constexpr std::array<std::u16string_view, 8> kSlots = {
    u"1 - UB5", u"2 - UF5", u"3 - UF5", u"4 - UF5",
    u"5 - UF5", u"6 - UF5", u"7 - UF5", u"8 - UF5",
};

constexpr std::array<std::u16string_view, kGroupCount> kGroups = {
    u"Channel 1-4",   u"Channel 5-8",   u"Channel 9-12",  u"Channel 13-16",
    u"Channel 17-20", u"Channel 21-24", u"Channel 25-28", u"Channel 29-32",
};

constexpr std::array<std::u16string_view, 32> kChannels = {
    u"Channel 1",  u"Channel 2",  u"Channel 3",  u"Channel 4",  u"Channel 5",
    u"Channel 6",  u"Channel 7",  u"Channel 8",  u"Channel 9",  u"Channel 10",
    u"Channel 11", u"Channel 12", u"Channel 13", u"Channel 14", u"Channel 15",
    u"Channel 16", u"Channel 17", u"Channel 18", u"Channel 19", u"Channel 20",
    u"Channel 21", u"Channel 22", u"Channel 23", u"Channel 24", u"Channel 25",
    u"Channel 26", u"Channel 27", u"Channel 28", u"Channel 29", u"Channel 30",
    u"Channel 31", u"Channel 32",
};

}  // namespace

// Both bounds must be checked before the table is read. Brand 5 with kind 8 gives index 9, while
// brand 2 gives 255 for all nine kinds.
std::uint8_t GetConnectionIndex(std::uint8_t brand, std::uint8_t kind) {
    if (brand >= 7 || kind >= 9) return kConnectionNotAllowed;
    return kConnectionIndex[brand][kind];
}

// Brand 1 stores kinds 1 and 4 both as index 1, and kinds 2 and 5 both as index 2, so the type
// decides which comes back: index 1 is kind 4 on a UB5 and kind 1 elsewhere. The not-allowed value
// 255 falls to the default and reads as no connection.
std::uint8_t GetConnectionKind(std::uint8_t index, DeviceTypeCode type) {
    switch (index) {
        case 1:
            return type == kUb5Type ? kConnectionConsoleCardRs485Port34 : kConnectionRs485Port34;
        case 2:
            return type == kUb5Type ? kConnectionConsoleCardRs485Port12 : kConnectionRs485Port12;
        case 3: return kConnectionRs232;
        case 4: case 7: case 10: return kConnectionMadiPort1;
        case 5: case 8: case 11: return kConnectionMadiPort2;
        case 6: case 9: case 12: return kConnectionBothMadiPorts;
        default: return kConnectionNone;
    }
}

std::u16string_view GetConsoleBrandName(std::uint8_t brand) {
    return brand < kBrands.size() ? kBrands[brand] : u"Unknown";
}

std::u16string_view GetConsoleConnectionName(std::uint8_t index) {
    return index < kConnections.size() ? kConnections[index] : u"None";
}

std::u16string_view GetConsoleCardName(std::uint8_t kind) {
    return kind < kCards.size() ? kCards[kind] : u"Unknown";
}

std::u16string_view GetConsoleSlotName(std::uint8_t slot) {
    return slot < kSlots.size() ? kSlots[slot] : u"Undefined";
}

std::uint8_t ValidateChannelGroup(std::uint8_t group) {
    return group < kGroupCount ? group : kNoChannelGroup;
}

std::uint8_t ChannelGroupToChannel(std::uint8_t group, std::uint8_t offset) {
    if (group >= kGroupCount) return kNoChannelGroup;
    // Computed as int so that the sum can exceed a byte: group 7 with offset 228 gives 256, which
    // the check below catches.
    const int channel = 4 * group + offset;
    // A byte that wrapped would name a channel of another group.
    return channel <= 255 ? static_cast<std::uint8_t>(channel) : kNoChannelGroup;
}

// The bounds check keeps the casts exact, since group 7 gives at most 4 * 7 + 3 = 31.
std::uint8_t ChannelGroupFirstChannel(std::uint8_t kind, std::uint8_t group) {
    if (group >= kGroupCount) return kNoChannelGroup;
    if (kind == 1) return static_cast<std::uint8_t>(4 * group + 1);
    if (kind == 3) return static_cast<std::uint8_t>(4 * group + 3);
    return kNoChannelGroup;
}

std::u16string_view GetChannelGroupName(std::uint8_t group) {
    return group < kGroups.size() ? kGroups[group] : u"Disabled";
}

// The byte is zero-based here: 0 is "Channel 1" and 31 is "Channel 32".
std::u16string_view GetChannelName(std::uint8_t channel) {
    if (channel < kChannels.size()) return kChannels[channel];
    return channel == 255 ? u"Disabled" : u"Undefined";
}

}  // namespace silta
