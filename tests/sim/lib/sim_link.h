#pragma once
// How a request reached the ring: the kind of line and, where it matters, its speed and
// the device whose port received it.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace silta::sim {

enum class SimLinkKind : uint8_t { Serial, Usb, Ethernet };

inline constexpr uint32_t kSimNormalBaud = 57600;
inline constexpr uint32_t kSimConsoleBaud = 38400;

struct SimLink {
    SimLinkKind kind = SimLinkKind::Serial;
    // The line speed the server set (serial only): a device hears frames at 57600 baud,
    // and at 38400 baud only while in console emulation.
    uint32_t baud = kSimNormalBaud;
    // The device whose port took the frame (its UDP socket); none means the ring's PC
    // device. Address 255 means this device; other addresses are forwarded on the ring.
    std::optional<size_t> entry;

    static SimLink Serial(uint32_t baud = kSimNormalBaud) { return {SimLinkKind::Serial, baud, {}}; }
    static SimLink Usb() { return {SimLinkKind::Usb, 0, {}}; }
    static SimLink Ethernet(std::optional<size_t> entry = {}) {
        return {SimLinkKind::Ethernet, 0, entry};
    }
};

const char* LinkName(SimLinkKind kind);

}  // namespace silta::sim
