#pragma once
// The Ethernet interface port: finds the devices by a broadcast, binds its one UDP
// socket to the device whose connection point it is asked for, and sends every frame
// there; that device forwards to the ring.

#include <memory>
#include <optional>
#include <vector>

#include "platform/udp_socket.h"
#include "server/devicelink/ports/network_environment.h"
#include "server/devicelink/ports/port_ethernet_discovery.h"
#include "server/devicelink/ports/port_ethernet_settings.h"
#include "server/devicelink/ports/port_physical.h"

namespace silta {

class CSiltaPortEthernet : public CSiltaPortPhysical, public CSiltaSocketUDP {
public:
    // Reads its settings from the machine settings at every discovery and tests subnets
    // against this machine's interfaces.
    CSiltaPortEthernet();
    CSiltaPortEthernet(EthernetPortSettings settings, std::shared_ptr<const NetworkEnvironment> environment);

    // Discovers and binds to the params' connection point. Without one, or when it is
    // missing and flag bit 0 is set: status 15 and the devices found, or 12 when none.
    // A wanted device that is missing gives 12, one that is not reachable 37.
    [[nodiscard]] bool Open(PortOpenParameters& params) override;
    // Closes the bound socket; the device list stays until the next discovery.
    [[nodiscard]] bool Close() override;
    // The bound connection point (zero until an Open asked for one).
    const CSiltaConnectionPoint* GetConnectionPoint() const override { return &bound_; }
    // Closes, then binds again to the bound connection point.
    [[nodiscard]] bool Reconnect() override;
    std::u16string_view GetName() const override { return u"Ethernet"; }
    [[nodiscard]] bool Transfer(CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form) override;

    // The devices of the last discovery, with their reachability.
    const std::vector<DiscoveredDevice>& Devices() const { return devices_; }
    // The settings in force (the stored ones, or the last read from the machine).
    const EthernetPortSettings& Settings() const { return settings_; }

private:
    // Binds to the last device with the wanted connection point when it is reachable;
    // otherwise rates every device found. False unless bound.
    [[nodiscard]] bool Discover(const CSiltaConnectionPoint* wanted, CSiltaBufferReport* reply);
    // Connects `socket` to `device`: Answered when connected on a local subnet.
    DiscoveredState Reach(CSiltaSocketUDP& socket, const DiscoveredDevice& device) const;

    bool readSettings_;
    EthernetPortSettings settings_;
    std::shared_ptr<const NetworkEnvironment> environment_;
    CSiltaConnectionPoint bound_{};
    std::vector<DiscoveredDevice> devices_;
};

}  // namespace silta
