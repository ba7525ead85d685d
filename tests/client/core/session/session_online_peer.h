#pragma once
// The server's end of one session socket on 127.0.0.1: the client's connection opens a
// session socket to it, and the test reads the session frames the client sends and
// pushes notifications back. Reads wait at most the hang guard, so a missing frame fails
// the test instead of hanging it.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "client/core/connection/server_connection.h"
#include "tests/client/core/connection/scripted_peer.h"
#include "tests/support/frame_socket.h"

namespace silta::test {

class SessionPeer {
public:
    SessionPeer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a = MakeIpv4Address(INADDR_LOOPBACK, 0);
        EXPECT_EQ(::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(listen_, 1), 0);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        address_ = a;
    }
    ~SessionPeer() {
        Close();
        ::close(listen_);
    }
    SessionPeer(const SessionPeer&) = delete;
    SessionPeer& operator=(const SessionPeer&) = delete;

    // Opens `server`'s session socket to this peer and accepts it.
    bool Connect(CSiltaServer& server) {
        if (!server.OpenSession(address_)) return false;
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, GuardMs()) != 1) return false;
        fd_ = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        return fd_ >= 0;
    }

    // Sends a whole frame around `body`.
    bool Push(const std::vector<uint8_t>& body) { return SendFrame(fd_, body); }

    // The body of the next frame the client sent; none when the connection ended or
    // nothing came within the guard.
    std::optional<std::vector<uint8_t>> Read() { return ReceiveFrame(fd_); }

    // Bytes that arrived and wait unread.
    int Unread() const {
        int n = 0;
        ::ioctl(fd_, FIONREAD, &n);
        return n;
    }

    // True when the client closed its end (a read sees the end of the stream).
    bool ClosedByClient() {
        uint8_t byte;
        for (;;) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, GuardMs()) != 1) return false;
            const ssize_t n = ::recv(fd_, &byte, 1, 0);
            if (n == 0 || (n < 0 && errno == ECONNRESET)) return true;
            if (n < 0) return false;
        }
    }

    void Close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    static int GuardMs() { return int(std::chrono::milliseconds(kPeerHangGuard).count()); }

    int listen_ = -1;
    int fd_ = -1;
    sockaddr_in address_{};
};

}  // namespace silta::test
