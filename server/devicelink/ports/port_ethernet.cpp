/*
 * Connects the port's own UDP socket to one discovered device and exchanges frames with it. Open
 * and Reconnect both go through Discover, which replaces the device list, looks for the wanted
 * connection point and has Reach test the devices; Transfer then uses the socket Discover left
 * connected. `bound_` keeps the wanted point between calls, so that Reconnect can look for it
 * again.
 */
#include "server/devicelink/ports/port_ethernet.h"

#include <arpa/inet.h>

#include <utility>

namespace silta {

CSiltaPortEthernet::CSiltaPortEthernet()
    : CSiltaPortPhysical(PortKind::Ethernet), readSettings_(true), environment_(MakeSystemNetworkEnvironment()) {}

CSiltaPortEthernet::CSiltaPortEthernet(EthernetPortSettings settings,
                                       std::shared_ptr<const NetworkEnvironment> environment)
    : CSiltaPortPhysical(PortKind::Ethernet),
      readSettings_(false),
      settings_(std::move(settings)),
      environment_(environment ? std::move(environment) : MakeSystemNetworkEnvironment()) {}

bool CSiltaPortEthernet::Open(PortOpenParameters& params) {
    const bool bound = Discover(params.connectionPoint, params.reply);
    return FinishEthernetOpen(bound, params, devices_);
}

bool CSiltaPortEthernet::Close() { return CSiltaSocketUDP::Close(); }

bool CSiltaPortEthernet::Reconnect() {
    if (!Close()) return false;
    // A copy, because Discover assigns `bound_` while reading through this pointer.
    const CSiltaConnectionPoint wanted = bound_;
    return Discover(&wanted, nullptr);
}

bool CSiltaPortEthernet::Transfer(CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form) {
    return ExchangeOverUdp(*this, request, reply, form, kTries);
}

// Connecting comes before the subnet test because it makes the kernel choose the local address
// that the test compares; for UDP it sends nothing.
DiscoveredState CSiltaPortEthernet::Reach(CSiltaSocketUDP& socket, const DiscoveredDevice& device) const {
    if (!socket.Open(false) || !socket.Connect(DeviceSocketAddress(device, settings_)) ||
        !socket.SetReceiveTimeout(settings_.exchangeTimeout))
        return DiscoveredState::NotReachable;
    return IsOnLocalSubnet(*environment_, socket, ntohl(device.ipv4));
}

bool CSiltaPortEthernet::Discover(const CSiltaConnectionPoint* wanted, CSiltaBufferReport* reply) {
    // Cleared first, so a discovery that fails leaves no devices from an earlier one.
    devices_.clear();
    CSiltaSocketUDP::Close();
    if (readSettings_) settings_ = ReadEthernetPortSettings(SettingsStore(SettingsScope::Machine));
    EthernetDiscovery discovery = DiscoverEthernetDevices(settings_);
    if (!discovery.Ran()) {
        ReportEthernetStatus(reply, discovery.failure);
        return false;
    }
    devices_ = std::move(discovery.devices);

    // A wanted device that is missing or unreachable is a failure with a status of its
    // own, never the success the untouched reply would claim.
    ServerStatus failure = ServerStatus::NetworkNotDetected;
    if (wanted && !devices_.empty()) {
        // Set even if no device turns out to have this point, but left alone when discovery found
        // none at all.
        bound_ = *wanted;
        // Several devices may claim one connection point: the last to answer wins.
        for (size_t i = devices_.size(); i-- > 0;) {
            if (devices_[i].connectionPoint != *wanted) continue;
            CSiltaSocketUDP& own = *this;
            // Testing with the port's own socket means that success leaves it connected, ready for
            // Transfer. The other devices are then not tested.
            devices_[i].state = Reach(own, devices_[i]);
            if (devices_[i].state == DiscoveredState::Answered) return true;
            // The search ends here: an earlier device with the same point is not tried.
            CSiltaSocketUDP::Close();
            failure = ServerStatus::EthernetFailed;
            break;
        }
    }
    // Reached only when nothing was bound. Each device gets a socket of its own, so the port's
    // stays closed.
    for (DiscoveredDevice& device : devices_) {
        CSiltaSocketUDP probe;
        device.state = Reach(probe, device);
    }
    ReportEthernetStatus(reply, failure);
    return false;
}

}  // namespace silta
