#pragma once
// The mixing-console emulation mode: console brands, how the console is connected,
// console cards and slots, and the console channel groups carried over RS485.

#include <cstdint>
#include <string_view>

#include "model/traits/device_type_code.h"

namespace silta {

// How a device is wired to the console (ConnectionKind).
enum ConnectionKind : std::uint8_t {
    kConnectionNone = 0,
    kConnectionRs485Port34 = 1,
    kConnectionRs485Port12 = 2,
    kConnectionRs232 = 3,
    kConnectionConsoleCardRs485Port34 = 4,  // on a UB5 console card
    kConnectionConsoleCardRs485Port12 = 5,
    kConnectionMadiPort1 = 6,
    kConnectionMadiPort2 = 7,
    kConnectionBothMadiPorts = 8,
};

inline constexpr std::uint8_t kConnectionNotAllowed = 255;

// Stored connection index (ConnectionIndex) of a brand and connection kind; 255 when
// the brand cannot use that kind.
std::uint8_t GetConnectionIndex(std::uint8_t brand, std::uint8_t kind);
// The connection kind behind a stored index; the RS485 ports of a UB5 are its card's.
std::uint8_t GetConnectionKind(std::uint8_t index, DeviceTypeCode type);

// Display names; unknown values give "Unknown", "None" or "Undefined" as noted.
std::u16string_view GetConsoleBrandName(std::uint8_t brand);       // "Unknown"
std::u16string_view GetConsoleConnectionName(std::uint8_t index);  // "None"
std::u16string_view GetConsoleCardName(std::uint8_t kind);         // "Unknown"
std::u16string_view GetConsoleSlotName(std::uint8_t slot);         // "Undefined"

// Console channel groups: group g (0-7) covers console channels 4g+1 to 4g+4.
inline constexpr std::uint8_t kNoChannelGroup = 255;
std::uint8_t ValidateChannelGroup(std::uint8_t group);
// Console channel byte of an RS485 port assignment: 4 x group + offset; 255 for a group
// outside 0-7 (and for a sum that does not fit a byte).
std::uint8_t ChannelGroupToChannel(std::uint8_t group, std::uint8_t offset);
// 4 x group + 1 for kind 1, 4 x group + 3 for kind 3; 255 otherwise.
std::uint8_t ChannelGroupFirstChannel(std::uint8_t kind, std::uint8_t group);
// "Channel 1-4" ... "Channel 29-32"; every other value "Disabled".
std::u16string_view GetChannelGroupName(std::uint8_t group);
// "Channel 1" ... "Channel 32"; 255 "Disabled"; 32-254 "Undefined".
std::u16string_view GetChannelName(std::uint8_t channel);

}  // namespace silta
