/*
 * Builds a list of devices from a broadcast discovery, gives each a connected UDP socket, and
 * sends a frame to the socket its address byte selects. Discover fills the list and sets bound_,
 * by which BoundDevice finds the bound entry; Close empties the list but keeps bound_, so
 * Reconnect can repeat the same search. Transfer works on the list Discover left, and only its
 * status read path reopens or drops single devices afterwards. The class takes no lock, so its
 * callers must serialise the calls.
 */
#include "server/devicelink/ports/port_ethernet_direct.h"

#include <arpa/inet.h>

#include <utility>

#include "server/devicelink/codecs/codec_address.h"

namespace silta {
namespace {

constexpr uint8_t kStatusReadCode = 0xF1;
// Four leading bytes, two masks of three bytes and the checksum: 4 + 3 + 3 + 1 = 11.
constexpr uint32_t kStatusReplyLength = 11;

using Masks = uint32_t;  // bit n = ring ID n

// The range test comes first because shifting a 32-bit value by 32 or more is undefined.
bool HasBit(Masks masks, uint8_t id) { return id < kRingSlots && (masks >> id) & 1; }
void SetBit(Masks& masks, uint8_t id) {
    if (id < kRingSlots) masks |= Masks(1) << id;
}

// The low byte comes first: bytes 00 02 00 give 0x200, which is ring ID 9. Bits above 23 do not
// fit the three bytes.
Masks ReadMask(const uint8_t* b) { return Masks(b[0]) | Masks(b[1]) << 8 | Masks(b[2]) << 16; }
void WriteMask(uint8_t* b, Masks m) {
    b[0] = uint8_t(m);
    b[1] = uint8_t(m >> 8);
    b[2] = uint8_t(m >> 16);
}

}  // namespace

bool DirectPortSkipsType(uint8_t type) {
    return type >= 10 && type <= 31 && type != 15 && type != 16 && type != 17 && type != 25;
}

CSiltaPortEthernetDirect::CSiltaPortEthernetDirect()
    : CSiltaPortPhysical(PortKind::EthernetDirect), readSettings_(true), environment_(MakeSystemNetworkEnvironment()) {}

// A null environment falls back to the system one, and an empty clock makes Now use steady_clock.
CSiltaPortEthernetDirect::CSiltaPortEthernetDirect(EthernetPortSettings settings,
                                                   std::shared_ptr<const NetworkEnvironment> environment, Clock clock)
    : CSiltaPortPhysical(PortKind::EthernetDirect),
      readSettings_(false),
      settings_(std::move(settings)),
      environment_(environment ? std::move(environment) : MakeSystemNetworkEnvironment()),
      clock_(std::move(clock)) {}

CSiltaPortEthernetDirect::~CSiltaPortEthernetDirect() { (void)Close(); }

std::chrono::steady_clock::time_point CSiltaPortEthernetDirect::Now() const {
    return clock_ ? clock_() : std::chrono::steady_clock::now();
}

bool CSiltaPortEthernetDirect::Open(PortOpenParameters& params) {
    (void)Close();
    const bool bound = Discover(params.connectionPoint, params.reply);
    std::vector<DiscoveredDevice> found;
    found.reserve(devices_.size());
    for (const Device& d : devices_) found.push_back(d.found);
    return FinishEthernetOpen(bound, params, found);
}

bool CSiltaPortEthernetDirect::Close() {
    bool ok = true;
    // Close is called before ok is tested, so one failing socket does not keep the later ones from
    // being closed.
    for (Device& d : devices_)
        if (d.socket) ok = d.socket->Close() && ok;
    devices_.clear();
    return ok;
}

bool CSiltaPortEthernetDirect::Reconnect() {
    if (!Close()) return false;
    // A copy, because Discover assigns bound_ while it still compares against the wanted point.
    // The null reply below means a failed reconnect reports no status.
    const CSiltaConnectionPoint wanted = bound_;
    return Discover(&wanted, nullptr);
}

// Connecting a UDP socket sends nothing, so this cannot tell whether the device is alive; the
// result rests on the subnet test. The socket object stays allocated even on failure, which lets
// the status read call Close on it without a null test.
DiscoveredState CSiltaPortEthernetDirect::Connect(Device& device) {
    if (!device.socket) device.socket = std::make_unique<CSiltaSocketUDP>();
    CSiltaSocketUDP& socket = *device.socket;
    if (!socket.Open(false) || !socket.Connect(DeviceSocketAddress(device.found, settings_)) ||
        !socket.SetReceiveTimeout(settings_.exchangeTimeout))
        return DiscoveredState::NotReachable;
    return IsOnLocalSubnet(*environment_, socket, ntohl(device.found.ipv4));
}

bool CSiltaPortEthernetDirect::Discover(const CSiltaConnectionPoint* wanted, CSiltaBufferReport* reply) {
    if (readSettings_) settings_ = ReadEthernetPortSettings(SettingsStore(SettingsScope::Machine));
    EthernetDiscovery discovery = DiscoverEthernetDevices(settings_);
    if (!discovery.Ran()) {
        ReportEthernetStatus(reply, discovery.failure);
        return false;
    }
    for (DiscoveredDevice& found : discovery.devices) devices_.push_back(Device{std::move(found), nullptr, {}});

    // The list stays filled although this returns false, because Open still copies it for the
    // device listing.
    if (!wanted) {
        ReportEthernetStatus(reply, ServerStatus::NetworkNotDetected);
        return false;
    }
    bound_ = *wanted;
    // Several devices may claim one connection point: the first to answer is bound.
    if (!BoundDevice()) {
        ReportEthernetStatus(reply, ServerStatus::NetworkNotDetected);
        return false;
    }

    // Erasing moves the later entries down, so the index stays put after an erase and the bound
    // device's address is looked up again on each pass.
    for (size_t i = 0; i < devices_.size();) {
        Device& d = devices_[i];
        const bool isBound = &d == BoundDevice();
        // Tested before Connect, so a skipped device never gets a socket: type 12 with another
        // connection point goes here, type 15 stays.
        if (d.found.connectionPoint != *wanted && DirectPortSkipsType(d.found.type)) {
            devices_.erase(devices_.begin() + ptrdiff_t(i));
            continue;
        }
        d.found.state = Connect(d);
        if (d.found.state != DiscoveredState::Answered) {
            // Losing the bound device fails the whole discovery, while any other unreachable
            // device just leaves the list.
            if (isBound) {
                (void)Close();
                ReportEthernetStatus(reply, ServerStatus::EthernetFailed);
                return false;
            }
            devices_.erase(devices_.begin() + ptrdiff_t(i));
            continue;
        }
        ++i;
    }
    if (devices_.empty()) {
        ReportEthernetStatus(reply, ServerStatus::NetworkNotDetected);
        return false;
    }
    return true;
}

// Searched on each call, since a kept pointer would dangle once devices_ grows or erases an entry.
CSiltaPortEthernetDirect::Device* CSiltaPortEthernetDirect::BoundDevice() {
    for (Device& d : devices_)
        if (d.found.connectionPoint == bound_) return &d;
    return nullptr;
}

CSiltaPortEthernetDirect::Device* CSiltaPortEthernetDirect::DeviceWithId(uint8_t id) {
    for (Device& d : devices_)
        if (d.found.deviceId == id) return &d;
    return nullptr;
}

bool CSiltaPortEthernetDirect::Transfer(CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form) {
    if (request.Capacity() == 0 || reply.Capacity() == 0) return false;
    if (request.Capacity() >= 2 && request.Data()[1] == kStatusReadCode)
        return SynthesizeStatusRead(request, reply, form);
    if (request.Capacity() < 4) return false;
    const uint8_t id = DecodeDeviceId(request.Data()[3]);
    Device* target = id == kPortDeviceAddress ? BoundDevice() : DeviceWithId(id);
    // A disconnected device fails at once here; only a status read tries to reopen its socket.
    if (!target || !target->Connected()) return false;
    return ExchangeOverUdp(*target->socket, request, reply, form, kTries);
}

// Asks the connected devices one after another, using the caller's two buffers for each exchange,
// and gathers the ring bits in two local masks. The reply is written only at the end because each
// exchange overwrites it.
bool CSiltaPortEthernetDirect::SynthesizeStatusRead(CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form) {
    if (request.Capacity() < 5 || reply.Capacity() < kStatusReplyLength) return false;
    const Device* bound = BoundDevice();
    const uint8_t originalAddress = request.Data()[3];
    Masks first = 0;
    Masks second = 0;
    for (Device& d : devices_) {
        bool reconnected = false;
        // With the default interval of 5000 ms, a device that failed at 10 s is left alone until
        // just after 15 s. One without a recorded failure is tried at once.
        if (!d.Connected() && (!d.lastAttempt || Now() - *d.lastAttempt > settings_.retryInterval)) {
            if (Connect(d) == DiscoveredState::Answered) {
                reconnected = true;
            } else {
                d.socket->Close();
                d.lastAttempt = Now();
            }
        }
        if (!d.Connected()) continue;

        const uint8_t id = d.found.deviceId;
        request.Data()[3] = id;
        // A device just reopened gets one short try, so one that is still silent holds up the
        // status read as little as possible. If the time-out cannot be set, the usual number of
        // tries applies.
        if (reconnected && !d.socket->SetReceiveTimeout(settings_.reprobeTimeout)) reconnected = false;
        const bool answered = ExchangeOverUdp(*d.socket, request, reply, form, reconnected ? 1 : kTries);
        if (reconnected) (void)d.socket->SetReceiveTimeout(settings_.exchangeTimeout);
        if (!answered) {
            if (&d == bound) {
                request.Data()[3] = originalAddress;
                return false;
            }
            // Closing the socket makes Connected false, so the next status reads skip this device
            // until the retry interval has passed instead of waiting for it each time.
            d.socket->Close();
            d.lastAttempt = Now();
            continue;
        }
        const Masks ownFirst = ReadMask(reply.Data() + 4);
        const Masks ownSecond = ReadMask(reply.Data() + 7);
        // From each answer only the device's own bit counts. The bound device's first bit is taken
        // as reported; any other device gets it for having answered, and a clear own bit is moved
        // to the second mask. Device 5, not bound, answering with bit 5 clear in its first mask,
        // yields 0x20 in both.
        if (&d == bound) {
            if (HasBit(ownFirst, id)) SetBit(first, id);
        } else {
            SetBit(first, id);
            if (!HasBit(ownFirst, id)) SetBit(second, id);
        }
        if (HasBit(ownSecond, id)) SetBit(second, id);
    }
    // Hands the request back with its own address, sealed again because the exchanges sealed it
    // for other devices.
    request.Data()[3] = originalAddress;
    (void)SealRequest(request, form);

    uint8_t* r = reply.Data();
    // The length byte leaves out the checksum, hence 10 for 11 bytes.
    r[0] = kStatusReplyLength - 1;
    r[1] = kStatusReadCode;
    r[2] = 0;
    r[3] = 0xFF;
    WriteMask(r + 4, first);
    WriteMask(r + 7, second);
    return SealRequest(reply, form);
}

}  // namespace silta
