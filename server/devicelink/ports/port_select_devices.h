#pragma once
// The devices a port found while looking for the one to bind to (USB enumeration,
// Ethernet discovery), and the list of them that goes to the operator with status 15 so
// that a device can be chosen.

#include <cstdint>
#include <span>
#include <string>

#include "model/settings/connection_point.h"
#include "model/traits/device_type_code.h"
#include "model/wire/buffer.h"

namespace silta {

enum class DiscoveredState : uint8_t {
    Answered = 0,      // USB: signature and device ID read; Ethernet: on a local subnet
    NoAnswer = 1,      // USB: the signature or the device ID read failed
    NotQueried = 2,    // USB: found, but its capabilities could not be read
    NotReachable = 3,  // Ethernet: the connect failed or no local interface shares its subnet
};

struct DiscoveredDevice {
    DiscoveredState state = DiscoveredState::NotQueried;
    DeviceTypeCode type = 0;
    uint8_t deviceId = 0;  // 0..23, 255 unknown
    CSiltaConnectionPoint connectionPoint;
    uint32_t ipv4 = 0;        // network order (Ethernet direct)
    std::u16string address;   // "%u.%u.%u.%u" (Ethernet direct)
};

// The list as a server reply carries it: a count byte, then per device 8 (the length of
// the rest), device ID, type, state, and the connection point with its tag. A list
// longer than the count byte can name is cut at 255 devices.
[[nodiscard]] bool WriteDiscoveredDevices(CSiltaDataBuffer& out, std::span<const DiscoveredDevice> devices);

inline constexpr uint8_t kDiscoveredEntryLength = 8;
inline constexpr size_t kMaxDiscoveredInReply = 255;

}  // namespace silta
