#pragma once
// The UDP socket holder of the Ethernet ports: a broadcast socket for discovery and
// connected sockets for the exchanges with one device each. Also the address helpers
// that the ports and the TCP listener resolve names with, and the guard that keeps test
// runs from sending anywhere but loopback.

#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace silta {

class CSiltaSocketUDP {
public:
    CSiltaSocketUDP() = default;
    CSiltaSocketUDP(CSiltaSocketUDP&& other) noexcept : fd_(other.Release()) {}
    CSiltaSocketUDP& operator=(CSiltaSocketUDP&& other) noexcept;
    CSiltaSocketUDP(const CSiltaSocketUDP&) = delete;
    CSiltaSocketUDP& operator=(const CSiltaSocketUDP&) = delete;
    virtual ~CSiltaSocketUDP();

    // Closes the socket; true when it was closed already or the close succeeded.
    virtual bool Close();

    // Creates a fresh IPv4 UDP socket (closing any held before), allowed to send to
    // broadcast addresses when `broadcast`.
    [[nodiscard]] bool Open(bool broadcast);
    bool IsOpen() const { return fd_ >= 0; }
    int Handle() const { return fd_; }
    int Release();

    // Binds to `address` (host order; INADDR_ANY for every address) and `port`, with
    // address reuse when asked, so a discovery socket can share the port with others.
    [[nodiscard]] bool Bind(uint32_t address, uint16_t port, bool reuseAddress);
    // Every later receive gives up after `timeout` (at least 1 ms).
    [[nodiscard]] bool SetReceiveTimeout(std::chrono::milliseconds timeout);
    // Connects to one peer, which then is the only sender it hears, and gives every
    // receive the exchange time-out of 1000 ms.
    [[nodiscard]] bool Connect(const sockaddr_in& peer);
    static constexpr std::chrono::milliseconds kConnectedReceiveTimeout{1000};

    // True for no bytes; false when the socket is closed, the guard refuses the
    // destination or not every byte went out.
    [[nodiscard]] bool SendTo(std::span<const uint8_t> bytes, const sockaddr_in& to);
    // The same on a connected socket.
    [[nodiscard]] bool Send(std::span<const uint8_t> bytes);
    // One datagram into `bytes` (a longer one is cut); its length, or none on an error
    // or after the receive time-out. `from` receives the sender when given.
    std::optional<size_t> Receive(std::span<uint8_t> bytes, sockaddr_in* from = nullptr);

    // The address the socket is bound or connected from; none when it has none.
    std::optional<sockaddr_in> LocalAddress() const;
    uint16_t LocalPort() const;

private:
    int fd_ = -1;
};

// The name looked up by the resolver when it begins with a letter, else read as a
// dotted address; the port in network order. None when neither gives an IPv4 address
// (the limited broadcast address is a valid result, not a failure).
std::optional<sockaddr_in> ResolveSocketAddress(std::string_view name, uint16_t port);
// "a.b.c.d" of an address in host order.
std::string FormatIpv4(uint32_t address);
// A dotted address in host order; none for anything else.
std::optional<uint32_t> ParseIpv4(std::string_view text);

// Test runs mark themselves with SILTAVOX_TEST_NETWORK (any value but empty or "0").
// Under that mark a socket sends to, or connects to, loopback addresses (127.0.0.0/8)
// only, unless the calling thread runs in a network namespace other than the host's
// (one that a test made and joined). Unmarked processes may send anywhere.
bool IsTestNetworkRun();
bool IsInOwnNetworkNamespace();
// The rule above as a pure function of its inputs; address in host order.
bool TestNetworkAllows(uint32_t address, bool testRun, bool ownNamespace);
// The rule for this process.
bool NetworkDestinationAllowed(uint32_t address);

}  // namespace silta
