/*
 * Holds one TCP descriptor in an atomic and moves whole buffers over it. Open comes before
 * Connect, and the transfers need a descriptor from either Open or an accepted connection. Close
 * and Release both swap in -1, so one caller alone gets the number to close. Calls cut short by a
 * signal are carried on rather than reported. The started flag is separate process state that the
 * socket methods don't consult.
 */
#include "platform/silta_socket.h"

#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/process_kind.h"

namespace silta {
namespace {

std::atomic<bool> g_started{false};

// connect() interrupted by a signal goes on in the background: wait for its outcome.
bool FinishInterruptedConnect(int fd) {
    pollfd p{fd, POLLOUT, 0};
    int n;
    do {
        n = ::poll(&p, 1, -1);
    } while (n < 0 && errno == EINTR);
    if (n != 1) return false;
    // Becoming writable only says the attempt has ended; SO_ERROR tells whether it succeeded.
    int error = 0;
    socklen_t len = sizeof error;
    return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
}

}  // namespace

CSiltaSocket& CSiltaSocket::operator=(CSiltaSocket&& other) noexcept {
    if (this != &other) {
        CSiltaSocket::Close();
        // The old descriptor is closed first, as the store would otherwise overwrite its number
        // and leak it.
        fd_.store(other.Release(), std::memory_order_release);
    }
    return *this;
}

// The call is qualified because a derived part is already destroyed here; an override of Close
// does not run.
CSiltaSocket::~CSiltaSocket() { CSiltaSocket::Close(); }

bool CSiltaSocket::Close() {
    const int fd = Release();
    if (fd < 0) return true;
    // Linux releases the descriptor even when close reports EINTR: never retry.
    return ::close(fd) == 0 || errno == EINTR;
}

bool CSiltaSocket::Open() {
    CSiltaSocket::Close();
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) return false;
    fd_.store(fd, std::memory_order_release);
    return true;
}

bool CSiltaSocket::Connect(const sockaddr_in& address) {
    const int fd = Handle();
    if (fd < 0) return false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINTR || !FinishInterruptedConnect(fd)) return false;
    }
    // The server branch returns without TCP_NODELAY. Its time-out replaces any receive time-out
    // set earlier, so SetTimeouts must come after Connect to have a different one. A false result
    // from here on leaves the socket open and connected.
    if (IsServerProcess()) {
        const timeval timeout{1, 0};
        return ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) == 0;
    }
    const int on = 1;
    return ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) == 0;
}

bool CSiltaSocket::SetTimeouts(std::chrono::milliseconds receive, std::chrono::milliseconds send) {
    const int fd = Handle();
    if (fd < 0) return false;
    const auto set = [fd](int option, std::chrono::milliseconds ms) {
        // Splits into seconds and microseconds: 2500 ms becomes 2 s and 500000 us.
        const timeval timeout{time_t(ms.count() / 1000), suseconds_t(ms.count() % 1000 * 1000)};
        return ::setsockopt(fd, SOL_SOCKET, option, &timeout, sizeof timeout) == 0;
    };
    return set(SO_RCVTIMEO, receive) && set(SO_SNDTIMEO, send);
}

bool CSiltaSocket::SendAll(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return true;
    const int fd = Handle();
    if (fd < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Part of the buffer may have gone already and the count is not reported, so the
            // caller can't resume the frame.
            return false;
        }
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

bool CSiltaSocket::PeerClosed() const {
    const int fd = Handle();
    if (fd < 0) return true;
    pollfd p{fd, POLLRDHUP, 0};
    // Nothing pending and a failed poll both count as not closed.
    if (::poll(&p, 1, 0) != 1) return false;
    return (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

bool CSiltaSocket::ReceiveAll(std::span<uint8_t> bytes) {
    if (bytes.empty()) return true;
    const int fd = Handle();
    if (fd < 0) return false;
    while (!bytes.empty()) {
        const ssize_t n = ::recv(fd, bytes.data(), bytes.size(), 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;  // an error, or EAGAIN after the receive time-out
        }
        if (n == 0) return false;  // the peer closed before the whole frame came
        bytes = bytes.subspan(static_cast<size_t>(n));
    }
    return true;
}

bool StartWinsock() {
    // The exchange returns the old flag, so the signal is set on the first start and again on the
    // first start after a cleanup.
    if (!g_started.exchange(true)) std::signal(SIGPIPE, SIG_IGN);
    return true;
}

// SIGPIPE stays ignored; only the flag is reset.
void CleanupWinsock() { g_started.store(false); }

bool IsWinsockStarted() { return g_started.load(); }

sockaddr_in MakeIpv4Address(uint32_t address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    return a;
}

}  // namespace silta
