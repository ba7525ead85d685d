#pragma once
// The ring over UDP, as the Ethernet ports meet it: a discovery socket that answers the
// broadcast request once per device with Ethernet (each reply sent from that device's
// own socket), and one socket per such device, bound to its own address, that answers
// every frame sent to it through SimRing::Answer with SimLink::Ethernet(index).
//
// On loopback, devices without an address get 127.0.0.2 and up. The discovery socket
// listens on every address by default; on a loopback run, bind it to the broadcast
// address the server uses (127.255.255.255) so that it never competes with the server's
// own discovery socket for the replies.

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/lib/sim_ring.h"

namespace silta::sim {

struct SimUdpOptions {
    // The port of every socket; 0 picks a free one (the discovery socket's, then shared).
    uint16_t port = 7890;
    // Where the discovery socket listens (host order).
    uint32_t discovery_address = INADDR_ANY;
    // The first address given to a device with Ethernet but no address (host order).
    uint32_t first_device_address = 0x7F000002;  // 127.0.0.2
};

class SimUdpFrontEnd {
public:
    SimUdpFrontEnd(SimRing& ring, SimUdpOptions options = {});
    SimUdpFrontEnd(const SimUdpFrontEnd&) = delete;
    SimUdpFrontEnd& operator=(const SimUdpFrontEnd&) = delete;
    ~SimUdpFrontEnd();

    // Opens every socket and starts serving; false with `error` when a socket cannot be
    // had (nothing is left open then). The sockets belong to the calling thread's
    // network namespace.
    [[nodiscard]] bool Start(std::string& error);
    // Stops serving and closes every socket; held replies are released first.
    void Stop();

    uint16_t Port() const { return port_; }
    // The address of device `index`'s socket (host order); 0 when it has none.
    uint32_t DeviceAddress(size_t index) const;
    // Discovery requests received so far.
    size_t DiscoveryRequests() const { return discovery_requests_.load(); }

private:
    struct Endpoint {
        int fd = -1;
        std::optional<size_t> device;  // none for the discovery socket
        uint32_t address = 0;
    };
    void Serve(const Endpoint& endpoint);
    void ServeDiscovery(int fd);
    void ServeDevice(int fd, size_t device);
    int DeviceSocket(size_t device) const;
    void CloseAll();

    SimRing& ring_;
    SimUdpOptions options_;
    uint16_t port_ = 0;
    std::vector<Endpoint> endpoints_;
    std::vector<std::thread> threads_;
    int stop_fd_ = -1;
    std::atomic<size_t> discovery_requests_{0};
};

}  // namespace silta::sim
