#pragma once
// What the Ethernet ports need to know about this machine's network: its interfaces
// (for the subnet test that decides whether a device is reachable). Behind a seam so
// tests can describe the machine they pretend to be.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/udp_socket.h"
#include "server/devicelink/ports/port_select_devices.h"

namespace silta {

// One IPv4 address of an interface; addresses and masks in host order.
struct LocalInterface {
    std::string name;
    uint32_t address = 0;
    uint32_t netmask = 0;
    bool up = false;
    bool loopback = false;
};

class NetworkEnvironment {
public:
    virtual ~NetworkEnvironment() = default;
    // Every IPv4 interface address; none when the list cannot be had.
    virtual std::optional<std::vector<LocalInterface>> Interfaces() const = 0;
    // Whether devices may answer on a loopback interface (simulated ones on 127.0.0.x).
    virtual bool LoopbackCounts() const { return false; }
};

// The machine's own list (getifaddrs).
class SystemNetworkEnvironment : public NetworkEnvironment {
public:
    explicit SystemNetworkEnvironment(bool loopbackCounts = false) : loopbackCounts_(loopbackCounts) {}
    std::optional<std::vector<LocalInterface>> Interfaces() const override;
    bool LoopbackCounts() const override { return loopbackCounts_; }

private:
    bool loopbackCounts_;
};

// A fixed list, or none when `interfaces` is empty and `available` is false.
class FixedNetworkEnvironment : public NetworkEnvironment {
public:
    explicit FixedNetworkEnvironment(std::vector<LocalInterface> interfaces, bool available = true)
        : interfaces_(std::move(interfaces)), available_(available) {}
    std::optional<std::vector<LocalInterface>> Interfaces() const override;

private:
    std::vector<LocalInterface> interfaces_;
    bool available_;
};

// The machine's list; loopback counts only in a process marked as a test run (whose
// sends stay on loopback anyway, see IsTestNetworkRun).
std::shared_ptr<const NetworkEnvironment> MakeSystemNetworkEnvironment();

// Answered when `local` (the connected socket's own address) is the address of an interface
// that is up, not loopback unless `loopbackCounts`, and whose mask puts `device` on the
// same network; NotReachable when the list was read and no interface qualifies; Answered
// when the list cannot be had.
DiscoveredState SubnetState(const std::optional<std::vector<LocalInterface>>& interfaces, uint32_t local,
                    uint32_t device, bool loopbackCounts = false);
// The same for a connected socket and the environment's loopback rule; Answered when its
// local address cannot be had.
DiscoveredState IsOnLocalSubnet(const NetworkEnvironment& environment, const CSiltaSocketUDP& socket,
                        uint32_t device);

}  // namespace silta
