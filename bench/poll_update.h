#pragma once
// The largest network's poll update as the server sends it, the client's copy of that
// network as going online leaves it, and a silent server end for an online session that
// a benchmark feeds itself.

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>

#include "bench/largest_network.h"
#include "client/core/connection/server_connection.h"
#include "model/network/network.h"
#include "platform/silta_socket.h"

namespace silta::bench {

inline constexpr int kLargestDevices = 24;

inline std::unique_ptr<CSiltaNetwork> Largest() {
    return BuildLargestNetwork(kLargestDevices, u"Stage box", u"ID %u input %04d");
}

// A poll tick's update frame (code 4 first): every device with its analog values, health
// and levels. A different `levelShift` gives other levels, so a view sees new values.
inline CSiltaDataBuffer PollUpdate(int levelShift = 0) {
    std::unique_ptr<CSiltaNetwork> server = Largest();
    CSiltaDataBuffer b;
    if (!server) return b;
    MarkPolled(*server, levelShift);
    CSiltaNetworkLock lock(*server);
    if (!b.WriteByte(4) || !server->WriteUpdateBlock(b)) b = CSiltaDataBuffer{};
    return b;
}

// Reads the largest network, online, into `client` as SetModeOnline leaves it.
[[nodiscard]] inline bool ReadLargestNetwork(CSiltaNetwork& client) {
    std::unique_ptr<CSiltaNetwork> server = Largest();
    if (!server) return false;
    CSiltaDataBuffer b;
    {
        CSiltaNetworkLock lock(*server);
        server->online = 1;
        if (!server->WriteNetworkBlock(b)) return false;
    }
    CSiltaNetworkLock lock(client);
    return client.ReadNetworkBlock(b);
}

inline std::unique_ptr<CSiltaNetwork> ClientNetwork() {
    auto client = std::make_unique<CSiltaNetwork>();
    if (!ReadLargestNetwork(*client)) return nullptr;
    return client;
}

// The session's server end: a listener on loopback that takes the session socket and
// never writes, so the receive thread waits while the benchmark calls Process itself.
class SilentServerEnd {
public:
    SilentServerEnd() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        address_ = MakeIpv4Address(INADDR_LOOPBACK, 0);
        socklen_t len = sizeof address_;
        ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address_), len) == 0 && ::listen(fd_, 1) == 0 &&
              ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &len) == 0;
    }
    ~SilentServerEnd() {
        if (peer_ >= 0) ::close(peer_);
        ::close(fd_);
    }
    SilentServerEnd(const SilentServerEnd&) = delete;
    SilentServerEnd& operator=(const SilentServerEnd&) = delete;

    [[nodiscard]] bool Connect(CSiltaServer& server) {
        if (!ok_ || !server.OpenSession(address_)) return false;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 5000) != 1) return false;
        peer_ = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        return peer_ >= 0;
    }

private:
    int fd_ = -1;
    int peer_ = -1;
    bool ok_ = false;
    sockaddr_in address_{};
};

}  // namespace silta::bench
