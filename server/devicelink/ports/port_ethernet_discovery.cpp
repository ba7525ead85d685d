/*
 * Collects devices by one broadcast and carries out single request and reply exchanges over UDP.
 * Discovery uses a socket of its own that closes with the function's scope, while ExchangeOverUdp
 * needs one its caller has already opened and connected. Hearing no device is not a failure: the
 * result then has an empty list, and FinishEthernetOpen turns that into a status. The functions
 * share no state beyond their arguments.
 */
#include "server/devicelink/ports/port_ethernet_discovery.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>

#include "server/devicelink/codecs/codec_address.h"
#include "server/devicelink/codecs/codec_types.h"

namespace silta {
namespace {

using Clock = std::chrono::steady_clock;

// C0 A8 01 0A becomes 0xC0A8010A. The casts come before the shifts so that a high first byte does
// not shift into the sign bit of an int.
uint32_t BigEndian32(std::span<const uint8_t> b) {
    return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

// Reads whatever is already queued so a reply that came after its try gave up is not
// taken for the answer to the next request.
void DropQueued(CSiltaSocketUDP& socket) {
    uint8_t scratch[kMaxDeviceFrame];
    // An empty datagram returns 0 and must not end the loop; only the error for an empty queue, or
    // another error, does.
    while (::recv(socket.Handle(), scratch, sizeof scratch, MSG_DONTWAIT) >= 0) {
    }
}

}  // namespace

std::optional<DiscoveredDevice> ParseDiscoveryReply(std::span<const uint8_t> datagram) {
    if (datagram.size() < kEthernetDiscoveryReplyLength) return std::nullopt;
    const std::span<const uint8_t> r = datagram.first(kEthernetDiscoveryReplyLength);
    if (r[0] != 30 || r[1] != 0x8F || r[2] != 0xFF || r[3] != 0xFF || r[4] != 1) return std::nullopt;
    if (FrameChecksum(r, ChecksumForm::Sum) != r[30]) return std::nullopt;
    DiscoveredDevice device;
    device.state = DiscoveredState::Answered;
    device.type = DecodeSignatureType(r[20], r[21], r[22]);
    device.connectionPoint = {r[23], r[24], r[25], r[26]};
    device.deviceId = DecodeDeviceId(r[27]);
    // Kept in network order, so it compares directly with a sender's sin_addr; the text below is
    // made from the host-order value.
    device.ipv4 = htonl(BigEndian32(r.subspan(6, 4)));
    const std::string text = FormatIpv4(BigEndian32(r.subspan(6, 4)));
    device.address.assign(text.begin(), text.end());
    return device;
}

EthernetDiscovery DiscoverEthernetDevices(const EthernetPortSettings& settings) {
    EthernetDiscovery result;
    CSiltaSocketUDP socket;
    // Address reuse lets the discovery socket share its port with others on this machine
    // (a stand-in ring in tests); it lives only for the discovery.
    if (!socket.Open(true) || !socket.Bind(INADDR_ANY, settings.DiscoveryPort(), true) ||
        !socket.SetReceiveTimeout(settings.discoveryQuiet)) {
        result.failure = ServerStatus::EthernetOpenFailed;
        return result;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(settings.devicePort);
    to.sin_addr.s_addr = htonl(settings.broadcastAddress);
    if (!socket.SendTo(kEthernetDiscoveryRequest, to)) {
        result.failure = ServerStatus::EthernetFailed;
        return result;
    }

    const Clock::time_point end = Clock::now() + settings.discoveryLimit;
    // A longer datagram is cut to these 31 bytes, which is all the parser looks at.
    std::array<uint8_t, kEthernetDiscoveryReplyLength> datagram{};
    while (result.devices.size() < settings.maxDevices) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        // The cast drops fractions, so less than 1 ms left counts as 0 and ends the loop before a
        // zero time-out could be set.
        if (left.count() <= 0) break;
        // Shortens the last waits to fit the limit: with the defaults, 2800 ms in, 200 ms are left
        // and replace the 500 ms quiet time.
        if (left < settings.discoveryQuiet && !socket.SetReceiveTimeout(left)) break;
        sockaddr_in from{};
        const std::optional<size_t> n = socket.Receive(datagram, &from);
        if (!n) break;  // quiet for the whole time-out, or an error
        std::optional<DiscoveredDevice> device = ParseDiscoveryReply(std::span(datagram).first(*n));
        // Datagrams dropped here do not count towards maxDevices, but each starts a new quiet
        // wait, so only the overall limit stops a steady stream of them.
        if (!device || from.sin_addr.s_addr != device->ipv4) continue;
        const bool known = std::any_of(result.devices.begin(), result.devices.end(),
                                       [&](const DiscoveredDevice& d) { return d.ipv4 == device->ipv4; });
        if (!known) result.devices.push_back(std::move(*device));
    }
    return result;
}

sockaddr_in DeviceSocketAddress(const DiscoveredDevice& device, const EthernetPortSettings& settings) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(settings.devicePort);
    // Already in network order, so no htonl here.
    a.sin_addr.s_addr = device.ipv4;
    return a;
}

bool ExchangeOverUdp(CSiltaSocketUDP& socket, CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form,
                     int tries) {
    if (reply.Capacity() == 0 || !socket.IsOpen()) return false;
    const bool empty = request.Capacity() == 0;
    // Sealed once before the loop, so every try sends the same bytes.
    if (!empty && !SealRequest(request, form)) return false;
    const std::span<const uint8_t> frame = empty ? std::span<const uint8_t>{}
                                                 : std::span<const uint8_t>(request.Data(), request.Capacity());
    // Datagrams land directly in the reply's storage, so after a false return it may hold a
    // rejected one.
    const std::span<uint8_t> into(reply.Data(), reply.Capacity());
    for (int t = 0; t < tries; ++t) {
        DropQueued(socket);
        // A failed send uses up a try without waiting for a reply.
        if (!socket.Send(frame)) continue;
        const std::optional<size_t> n = socket.Receive(into);
        if (n && CheckReply(into.first(*n), reply, form) == ReplyCheck::Accepted) return true;
    }
    return false;
}

bool FinishEthernetOpen(bool bound, const PortOpenParameters& params, std::span<const DiscoveredDevice> devices) {
    if (params.connectionPoint && bound) {
        ReportEthernetStatus(params.reply, ServerStatus::Success);
        return true;
    }
    if (params.connectionPoint && !(params.flags & PortOpenParameters::kListDevicesWhenMissing)) return false;
    if (devices.empty()) {
        ReportEthernetStatus(params.reply, ServerStatus::NetworkNotDetected);
        return false;
    }
    // Listing devices still returns false, because no port has been opened for use.
    ReportEthernetStatus(params.reply, ServerStatus::DeviceList);
    if (params.reply && params.reply->HasStatus()) (void)WriteDiscoveredDevices(*params.reply, devices);
    return false;
}

void ReportEthernetStatus(CSiltaBufferReport* reply, ServerStatus status) {
    if (reply) reply->SetStatus(status);
}

}  // namespace silta
