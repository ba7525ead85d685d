/*
 * Holds one IPv4 UDP descriptor and turns names and dotted text into the socket addresses it works
 * with. Open comes first, then Bind or Connect, then sends and receives. Connect and SendTo put
 * their destination through NetworkDestinationAllowed before the system call, while Send leans on
 * the check made in Connect. Plain integer addresses are in host order and change to network order
 * when they enter a sockaddr_in.
 */
#include "platform/udp_socket.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/log.h"

namespace silta {
namespace {

// Logs the refusal itself, so callers need only return false.
bool Allowed(const sockaddr_in& to) {
    const uint32_t address = ntohl(to.sin_addr.s_addr);
    if (NetworkDestinationAllowed(address)) return true;
    LogError("Test run: refused to reach " + FormatIpv4(address) +
             " outside loopback and outside a test namespace");
    return false;
}

}  // namespace

// The old descriptor is closed before the new one is taken, or it would leak. The self test keeps
// a self-move from closing the very socket it should keep.
CSiltaSocketUDP& CSiltaSocketUDP::operator=(CSiltaSocketUDP&& other) noexcept {
    if (this != &other) {
        CSiltaSocketUDP::Close();
        fd_ = other.Release();
    }
    return *this;
}

CSiltaSocketUDP::~CSiltaSocketUDP() { CSiltaSocketUDP::Close(); }

bool CSiltaSocketUDP::Close() {
    // Clearing the field before the close means a second Close, or the destructor, finds -1 and
    // cannot close a number the kernel has since given to another file.
    const int fd = Release();
    if (fd < 0) return true;
    // Linux releases the descriptor even when close reports EINTR: never retry.
    return ::close(fd) == 0 || errno == EINTR;
}

// The caller becomes the owner and must close the result; -1 when no socket was held.
int CSiltaSocketUDP::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

bool CSiltaSocketUDP::Open(bool broadcast) {
    CSiltaSocketUDP::Close();
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) return false;
    // Stored before the option is set, so that Close can release it if setsockopt fails.
    fd_ = fd;
    if (!broadcast) return true;
    const int on = 1;
    if (::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0) return true;
    CSiltaSocketUDP::Close();
    return false;
}

bool CSiltaSocketUDP::Bind(uint32_t address, uint16_t port, bool reuseAddress) {
    if (fd_ < 0) return false;
    // The option has to be set before bind, which is where the kernel looks at it.
    if (reuseAddress) {
        const int on = 1;
        if (::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) return false;
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    return ::bind(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
}

bool CSiltaSocketUDP::SetReceiveTimeout(std::chrono::milliseconds timeout) {
    if (fd_ < 0) return false;
    // A zero timeval would mean waiting for ever, so zero and negative time-outs become 1 ms. 1500
    // ms splits into 1 s and 500000 µs.
    const long ms = timeout.count() < 1 ? 1 : long(timeout.count());
    const timeval tv{ms / 1000, (ms % 1000) * 1000};
    return ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv) == 0;
}

bool CSiltaSocketUDP::Connect(const sockaddr_in& peer) {
    if (fd_ < 0 || !Allowed(peer)) return false;
    int rc;
    do {
        rc = ::connect(fd_, reinterpret_cast<const sockaddr*>(&peer), sizeof peer);
    } while (rc != 0 && errno == EINTR);
    // Replaces any time-out set earlier; a caller wanting another sets it after Connect.
    return rc == 0 && SetReceiveTimeout(kConnectedReceiveTimeout);
}

bool CSiltaSocketUDP::SendTo(std::span<const uint8_t> bytes, const sockaddr_in& to) {
    // Tested before the descriptor and the guard, so an empty span succeeds even on a closed
    // socket and no empty datagram is sent.
    if (bytes.empty()) return true;
    if (fd_ < 0 || !Allowed(to)) return false;
    ssize_t n;
    do {
        n = ::sendto(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL,
                     reinterpret_cast<const sockaddr*>(&to), sizeof to);
    } while (n < 0 && errno == EINTR);
    return n >= 0 && size_t(n) == bytes.size();
}

bool CSiltaSocketUDP::Send(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return true;
    if (fd_ < 0) return false;
    ssize_t n;
    do {
        // Names no destination, so the kernel uses the connected peer and fails when there is
        // none.
        n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n >= 0 && size_t(n) == bytes.size();
}

std::optional<size_t> CSiltaSocketUDP::Receive(std::span<uint8_t> bytes, sockaddr_in* from) {
    if (fd_ < 0) return std::nullopt;
    sockaddr_in peer{};
    socklen_t len = sizeof peer;
    ssize_t n;
    do {
        n = ::recvfrom(fd_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&peer), &len);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return std::nullopt;  // an error, or EAGAIN after the time-out
    if (from) *from = peer;
    // 0 is an empty datagram that did arrive, distinct from none.
    return size_t(n);
}

std::optional<sockaddr_in> CSiltaSocketUDP::LocalAddress() const {
    if (fd_ < 0) return std::nullopt;
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0 || a.sin_family != AF_INET)
        return std::nullopt;
    return a;
}

// 0 covers both a closed socket and one not yet bound, whose port the kernel reports as 0.
uint16_t CSiltaSocketUDP::LocalPort() const {
    const std::optional<sockaddr_in> a = LocalAddress();
    return a ? ntohs(a->sin_port) : 0;
}

std::optional<sockaddr_in> ResolveSocketAddress(std::string_view name, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    const std::string text(name);
    if (!text.empty() && std::isalpha(static_cast<unsigned char>(text[0]))) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0 || !found) return std::nullopt;
        // Takes the first result only, copied out before the list is freed.
        a.sin_addr = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
        return a;
    }
    const std::optional<uint32_t> address = ParseIpv4(text);
    if (!address) return std::nullopt;
    a.sin_addr.s_addr = htonl(*address);
    return a;
}

std::string FormatIpv4(uint32_t address) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (shift != 24) text += '.';
        text += std::to_string((address >> shift) & 0xFF);
    }
    return text;
}

std::optional<uint32_t> ParseIpv4(std::string_view text) {
    // inet_pton needs a terminated string, which a view does not promise.
    const std::string s(text);
    in_addr a{};
    if (::inet_pton(AF_INET, s.c_str(), &a) != 1) return std::nullopt;
    return ntohl(a.s_addr);
}

bool IsTestNetworkRun() {
    const char* mark = std::getenv("SILTAVOX_TEST_NETWORK");
    return mark && *mark && std::string_view(mark) != "0";
}

bool IsInOwnNetworkNamespace() {
    // Namespaces compare by their link text "net:[inode]". The host's is that of process
    // 1 where it can be read, else that of this process's main thread; a thread that
    // joined a namespace differs from both. Unreadable counts as the host's: the guard
    // fails closed.
    const auto link = [](const char* path) {
        char text[64] = {};
        // readlink writes no terminator, so the text is built from the returned length.
        const ssize_t n = ::readlink(path, text, sizeof text - 1);
        return n > 0 ? std::string(text, size_t(n)) : std::string();
    };
    const std::string self = link("/proc/thread-self/ns/net");
    std::string host = link("/proc/1/ns/net");
    if (host.empty()) host = link("/proc/self/ns/net");
    return !self.empty() && !host.empty() && self != host;
}

bool TestNetworkAllows(uint32_t address, bool testRun, bool ownNamespace) {
    if (!testRun || ownNamespace) return true;
    return (address >> 24) == 127;
}

bool NetworkDestinationAllowed(uint32_t address) {
    if (!IsTestNetworkRun()) return true;
    // Settles loopback first, which spares reading the namespace links.
    if ((address >> 24) == 127) return true;
    return TestNetworkAllows(address, true, IsInOwnNetworkNamespace());
}

}  // namespace silta
