#pragma once
// The Ethernet direct interface port: finds the devices by a broadcast and keeps one
// connected UDP socket per reachable device, sending each frame straight to the device
// it addresses. It answers the status read itself by asking every device.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/udp_socket.h"
#include "server/devicelink/ports/network_environment.h"
#include "server/devicelink/ports/port_ethernet_discovery.h"
#include "server/devicelink/ports/port_ethernet_settings.h"
#include "server/devicelink/ports/port_physical.h"

namespace silta {

class CSiltaPortEthernetDirect : public CSiltaPortPhysical {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // A device of the list: connected (its own socket open) or waiting for its retry.
    struct Device {
        DiscoveredDevice found;
        std::unique_ptr<CSiltaSocketUDP> socket;
        std::optional<std::chrono::steady_clock::time_point> lastAttempt;  // of a failed connection
        bool Connected() const { return socket && socket->IsOpen(); }
    };

    // Reads its settings from the machine settings at every discovery.
    CSiltaPortEthernetDirect();
    CSiltaPortEthernetDirect(EthernetPortSettings settings, std::shared_ptr<const NetworkEnvironment> environment,
                             Clock clock = {});
    ~CSiltaPortEthernetDirect() override;

    // Discovers, binds to the first device with the params' connection point and
    // connects every device it may address. Status 12 when the wanted device is missing
    // (or none was asked for), 37 when it is not reachable; with no connection point, or
    // flag bit 0 set, status 15 and the devices found instead.
    [[nodiscard]] bool Open(PortOpenParameters& params) override;
    // Closes every device socket and empties the list.
    [[nodiscard]] bool Close() override;
    const CSiltaConnectionPoint* GetConnectionPoint() const override { return nullptr; }
    [[nodiscard]] bool Reconnect() override;
    std::u16string_view GetName() const override { return u"Ethernet direct"; }
    // A status read is put together from every device's own; any other frame goes to the
    // device its address byte names, or to the bound device for 255.
    [[nodiscard]] bool Transfer(CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form) override;

    const std::vector<Device>& Devices() const { return devices_; }
    const CSiltaConnectionPoint& BoundConnectionPoint() const { return bound_; }
    const EthernetPortSettings& Settings() const { return settings_; }

private:
    [[nodiscard]] bool Discover(const CSiltaConnectionPoint* wanted, CSiltaBufferReport* reply);
    [[nodiscard]] bool SynthesizeStatusRead(CSiltaBuffer& request, CSiltaBuffer& reply, ChecksumForm form);
    // Opens and connects the device's socket: Answered when on a local subnet.
    DiscoveredState Connect(Device& device);
    Device* BoundDevice();
    Device* DeviceWithId(uint8_t id);
    std::chrono::steady_clock::time_point Now() const;

    bool readSettings_;
    EthernetPortSettings settings_;
    std::shared_ptr<const NetworkEnvironment> environment_;
    Clock clock_;
    CSiltaConnectionPoint bound_{};
    std::vector<Device> devices_;
};

// Types 10 to 31 but 15, 16, 17 and 25: the direct port keeps a device of these types
// only when it is the one asked for by connection point.
bool DirectPortSkipsType(uint8_t type);

}  // namespace silta
