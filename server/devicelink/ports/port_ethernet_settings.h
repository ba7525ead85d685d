#pragma once
// Where the Ethernet ports send and how long they listen. Production keeps the
// defaults; the machine settings under `Software\Siltavox\Server` may change them, and
// tests set them so that discovery stays on loopback and test runs do not share a port.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/settings_store.h"

namespace silta {

struct EthernetPortSettings {
    static constexpr uint16_t kDevicePort = 7890;
    static constexpr uint32_t kLimitedBroadcast = 0xFFFFFFFF;

    // Where the discovery request goes (host order).
    uint32_t broadcastAddress = kLimitedBroadcast;
    // The devices' UDP port, for the broadcast and every exchange.
    uint16_t devicePort = kDevicePort;
    // The discovery socket's own port; the device port when none, 0 for any free port.
    std::optional<uint16_t> discoveryPort;
    // Discovery ends when no reply came for `discoveryQuiet`, and at the latest after
    // `discoveryLimit` or `maxDevices` replies, so a chatty sender cannot hold it.
    std::chrono::milliseconds discoveryQuiet{500};
    std::chrono::milliseconds discoveryLimit{3000};
    size_t maxDevices = 255;
    // How long one try of an exchange waits for its reply.
    std::chrono::milliseconds exchangeTimeout{1000};
    // Ethernet direct: a silent device is tried again no sooner than this, then asked
    // once with the short time-out.
    std::chrono::milliseconds retryInterval{5000};
    std::chrono::milliseconds reprobeTimeout{200};

    uint16_t DiscoveryPort() const { return discoveryPort.value_or(devicePort); }
};

// Value names under the server key: BroadcastAddress (string, dotted), EthernetDevicePort
// and EthernetDiscoveryPort (dword). A missing or unreadable value keeps its default.
inline constexpr std::string_view kEthernetSettingsKey = "Software\\Siltavox\\Server";
EthernetPortSettings ReadEthernetPortSettings(const SettingsStore& store);

}  // namespace silta
