#pragma once
// The broadcast discovery both Ethernet ports run: one request to the broadcast
// address, then every valid reply until the line stays quiet. And the one exchange both
// ports make with a device over its connected socket.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/wire/buffer.h"
#include "model/wire/buffer_report.h"
#include "model/wire/server_status.h"
#include "platform/udp_socket.h"
#include "server/devicelink/instructions/device_frame.h"
#include "server/devicelink/ports/port_ethernet_settings.h"
#include "server/devicelink/ports/port_physical.h"
#include "server/devicelink/ports/port_select_devices.h"

namespace silta {

// The Ethernet IP setup read addressed to whoever hears it.
inline constexpr std::array<uint8_t, 6> kEthernetDiscoveryRequest{0x05, 0x8F, 0xFF, 0xFF, 0x01, 0x93};
inline constexpr size_t kEthernetDiscoveryReplyLength = 31;

// The device a datagram describes (state Answered) when it is a discovery reply:
// bytes 0..4 are 30 8F FF FF 01 and byte 30 is the sum of bytes 0..29. Only the first
// 31 bytes count; a shorter datagram is no reply.
std::optional<DiscoveredDevice> ParseDiscoveryReply(std::span<const uint8_t> datagram);

struct EthernetDiscovery {
    ServerStatus failure = ServerStatus::Success;  // 36 or 37 when it could not run
    std::vector<DiscoveredDevice> devices;         // in the order the replies came
    bool Ran() const { return failure == ServerStatus::Success; }
};

// Broadcasts the request from a socket bound to the discovery port and collects the
// replies. A reply counts only when it comes from the address it names; a second reply
// from one address is ignored.
EthernetDiscovery DiscoverEthernetDevices(const EthernetPortSettings& settings);

// The device's address and port.
sockaddr_in DeviceSocketAddress(const DiscoveredDevice& device, const EthernetPortSettings& settings);

// One exchange over a connected socket: seals the request, then up to `tries` times
// drops any late datagram, sends and takes one datagram of at most the reply's capacity,
// accepted by CheckReply. An empty request counts as sent.
[[nodiscard]] bool ExchangeOverUdp(CSiltaSocketUDP& socket, CSiltaBuffer& request, CSiltaBuffer& reply,
                                   ChecksumForm form, int tries);

// Open's last steps, shared by both ports: true with status 0 when a wanted device is
// bound; false otherwise, after writing status 15 and the devices found (or 12 when none)
// unless a wanted device was asked for and flag bit 0 is clear, in which case the
// discovery's own status stands.
[[nodiscard]] bool FinishEthernetOpen(bool bound, const PortOpenParameters& params,
                                      std::span<const DiscoveredDevice> devices);

// Writes the status when there is a reply.
void ReportEthernetStatus(CSiltaBufferReport* reply, ServerStatus status);

}  // namespace silta
