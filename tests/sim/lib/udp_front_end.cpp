/*
 * Puts a simulated ring on UDP with one thread per socket. Starting opens the discovery socket
 * first, because its port becomes the port of the device sockets, then the device sockets, and
 * launches the threads last, so the endpoint list stays fixed while they read it. Each thread
 * polls its own socket together with a shared eventfd. Stopping signals that eventfd, releases
 * held replies, joins the threads and only then closes the descriptors.
 */
#include "tests/sim/lib/udp_front_end.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace silta::sim {
namespace {

std::string AddressText(uint32_t address, uint16_t port) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF) + ":" + std::to_string(port);
}

sockaddr_in Ipv4(uint32_t address, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(address);
    return a;
}

// A UDP socket bound to address:port with address reuse, so that the device sockets,
// the discovery socket and a server's discovery socket on the same machine can share
// the port. -1 with `error` on failure.
int BoundSocket(uint32_t address, uint16_t port, std::string& error) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) {
        error = std::string("socket: ") + std::strerror(errno);
        return -1;
    }
    const int on = 1;
    const sockaddr_in a = Ipv4(address, port);
    // The option must be set before bind to affect it, hence the order of the two calls in this
    // condition.
    if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
        ::bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0) {
        // Reads errno before close, which could overwrite it.
        error = "bind " + AddressText(address, port) + ": " + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    return fd;
}

uint32_t AddressOf(const std::array<uint8_t, 4>& ip) {
    return uint32_t(ip[0]) << 24 | uint32_t(ip[1]) << 16 | uint32_t(ip[2]) << 8 | uint32_t(ip[3]);
}

}  // namespace

// Keeps a reference only, so the ring must outlive this object; even the destructor calls into it
// through Stop.
SimUdpFrontEnd::SimUdpFrontEnd(SimRing& ring, SimUdpOptions options) : ring_(ring), options_(options) {}

SimUdpFrontEnd::~SimUdpFrontEnd() { Stop(); }

bool SimUdpFrontEnd::Start(std::string& error) {
    // Lets Start be called again: earlier threads are joined and their sockets closed before new
    // ones are opened.
    Stop();
    stop_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stop_fd_ < 0) {
        error = std::string("eventfd: ") + std::strerror(errno);
        return false;
    }
    const int discovery = BoundSocket(options_.discovery_address, options_.port, error);
    if (discovery < 0) {
        CloseAll();
        return false;
    }
    endpoints_.push_back({discovery, std::nullopt, options_.discovery_address});
    port_ = options_.port;
    // With port 0 the kernel has chosen one, which is read back here so the device sockets can
    // bind to the same number.
    if (port_ == 0) {
        sockaddr_in a{};
        socklen_t len = sizeof a;
        ::getsockname(discovery, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }

    uint32_t next = options_.first_device_address;
    for (size_t i = 0; i < ring_.DeviceCount(); ++i) {
        const SimDevice device = ring_.Device(i);
        if (!device.has_ethernet) continue;
        uint32_t address = AddressOf(device.ip);
        if (address == 0) {
            // Give the device the address its socket has, so its discovery reply names it.
            address = next++;
            ring_.Edit(i, [address](SimDevice& d) {
                d.ip = {uint8_t(address >> 24), uint8_t(address >> 16), uint8_t(address >> 8), uint8_t(address)};
            });
        }
        const int fd = BoundSocket(address, port_, error);
        if (fd < 0) {
            CloseAll();
            return false;
        }
        endpoints_.push_back({fd, i, address});
    }
    // Started only once every socket is open, so the failure paths above have no threads to join.
    // Each thread holds its own copy of its endpoint.
    for (const Endpoint& endpoint : endpoints_) threads_.emplace_back([this, endpoint] { Serve(endpoint); });
    return true;
}

void SimUdpFrontEnd::Stop() {
    if (stop_fd_ >= 0) {
        // No thread reads the eventfd, so after this one write it stays readable and wakes all of
        // them.
        const uint64_t one = 1;
        (void)!::write(stop_fd_, &one, sizeof one);
    }
    // Must come before the joins: a thread blocked in AwaitRelease is not polling the eventfd and
    // would not notice the stop.
    ring_.ReleaseHeld();
    for (std::thread& t : threads_) t.join();
    threads_.clear();
    CloseAll();
}

// Also cleans up after a failed Start. Serving threads must be gone by now, because a closed
// descriptor number can be reused for something else.
void SimUdpFrontEnd::CloseAll() {
    for (const Endpoint& e : endpoints_) ::close(e.fd);
    endpoints_.clear();
    if (stop_fd_ >= 0) ::close(stop_fd_);
    stop_fd_ = -1;
}

uint32_t SimUdpFrontEnd::DeviceAddress(size_t index) const {
    for (const Endpoint& e : endpoints_)
        if (e.device == index) return e.address;
    return 0;
}

int SimUdpFrontEnd::DeviceSocket(size_t device) const {
    for (const Endpoint& e : endpoints_)
        if (e.device == device) return e.fd;
    return -1;
}

void SimUdpFrontEnd::Serve(const Endpoint& endpoint) {
    for (;;) {
        pollfd p[2] = {{endpoint.fd, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
        const int n = ::poll(p, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        // Stopping takes precedence: a datagram that is ready at the same moment stays unanswered.
        if (n < 0 || p[1].revents) return;
        if (!(p[0].revents & POLLIN)) continue;
        if (endpoint.device) ServeDevice(endpoint.fd, *endpoint.device);
        else ServeDiscovery(endpoint.fd);
    }
}

namespace {

// Waits out a reply's delay; false when the front end stops meanwhile.
bool Wait(int stop_fd, std::chrono::milliseconds delay) {
    if (delay.count() <= 0) return true;
    pollfd p{stop_fd, POLLIN, 0};
    // Only a zero result means the full delay passed; a readable eventfd or a poll error both
    // count as stopped.
    return ::poll(&p, 1, int(delay.count())) == 0;
}

}  // namespace

void SimUdpFrontEnd::ServeDevice(int fd, size_t device) {
    std::array<uint8_t, 512> frame{};
    sockaddr_in from{};
    socklen_t len = sizeof from;
    // Poll can report a datagram that is then discarded, and a blocking read would leave the
    // thread where the eventfd cannot wake it. Datagrams longer than 512 bytes are cut to that
    // size.
    const ssize_t n = ::recvfrom(fd, frame.data(), frame.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
    if (n <= 0) return;
    const SimAnswer answer = ring_.Answer(std::span(frame.data(), size_t(n)), SimLink::Ethernet(device));
    // The delay is spent on this device's own thread, so later requests to the device queue in its
    // socket while the other sockets go on being served.
    if (answer.reply.empty() || !Wait(stop_fd_, answer.delay)) return;
    if (answer.hold) ring_.AwaitRelease(*answer.hold);
    ::sendto(fd, answer.reply.data(), answer.reply.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&from),
             sizeof from);
}

void SimUdpFrontEnd::ServeDiscovery(int fd) {
    std::array<uint8_t, 512> frame{};
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n = ::recvfrom(fd, frame.data(), frame.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
    if (n <= 0) return;
    // Our own devices' replies may land here when the requester shares this socket's
    // address; they are not requests.
    for (const Endpoint& e : endpoints_)
        if (e.device && htonl(e.address) == from.sin_addr.s_addr && from.sin_port == htons(port_)) return;
    // Counted before the ring looks at the frame, so a datagram that draws no answer counts too.
    ++discovery_requests_;
    for (const SimAnswer& answer : ring_.Discover(std::span(frame.data(), size_t(n)))) {
        // Delays add up because the answers go out one after another: with 100 ms on each of two
        // devices, the second reply leaves after about 200 ms.
        if (!answer.device || !Wait(stop_fd_, answer.delay)) continue;
        const int device_fd = DeviceSocket(*answer.device);
        if (device_fd < 0) continue;
        ::sendto(device_fd, answer.reply.data(), answer.reply.size(), MSG_NOSIGNAL,
                 reinterpret_cast<const sockaddr*>(&from), sizeof from);
    }
}

}  // namespace silta::sim
