#pragma once
// The server's commands around a simulated ring, without the run loop: the
// configuration in a temporary data folder, the accounts, the options, the online
// session and the interface port on the simulator, and a client pool whose members are
// socket pairs, so a test talks to the processor exactly as a client would and sees
// every reply, echo and notification in the order the server sent them.
//
// Nothing here waits for time: a request's effects are complete once its reply came
// (or, for a session command, once the reply of a later request on the same connection
// came), and a frame that was not sent is simply not in the socket.

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/protocol/notifications.h"
#include "model/protocol/replies.h"
#include "model/protocol/requests.h"
#include "model/protocol/session_messages.h"
#include "model/users/user_account.h"
#include "model/wire/buffer.h"
#include "platform/settings_store.h"
#include "server/core/client_pool.h"
#include "server/core/command_handlers.h"
#include "tests/support/frame_socket.h"
#include "server/core/command_processor.h"
#include "server/core/container.h"
#include "server/core/users_file.h"
#include "server/devicelink/session/online_session.h"
#include "server/devicelink/ports/port_holder.h"
#include "tests/server/core/connections_fixture.h"
#include "tests/server/devicelink/sim_port.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/bytes.h"
#include "tests/support/sim_rings.h"

namespace silta::test {

inline const CSiltaUser kAdministrator{u"Administrator", kAdminPassword};

// A User with every right on the devices of `mask`, less the rights in `without`.
inline CSiltaUserAccount RightsAccount(std::u16string name, uint32_t mask, uint32_t without = 0) {
    CSiltaUserAccount a;
    a.user = {std::move(name), u"pw"};
    a.privileges.category = CSiltaPrivileges::kUser;
    auto on = [&](uint32_t right) { return (without & right) ? 0u : mask; };
    a.privileges.localSettingsMask = on(kRightLocalSettings);
    a.privileges.gainMask = on(kRightGain);
    a.privileges.phantomMask = on(kRightPhantom);
    a.privileges.matrixMask = on(kRightMatrix);
    a.privileges.padMask = on(kRightPad);
    return a;
}

// Request bodies (code byte first) from the request structs.
template <class Request>
std::vector<uint8_t> RequestBody(uint8_t code, const Request& request) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(b.WriteByte(code) && request.Write(b));
    return Body(b);
}
inline AuthorizationBlock Auth(const CSiltaUser& user) { return AuthorizationBlock{user}; }

// One end of a connection in the server's pool.
class Peer {
public:
    explicit Peer(int fd) : fd_(fd) {}
    ~Peer() {
        if (fd_ >= 0) ::close(fd_);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    bool Send(const std::vector<uint8_t>& body) { return SendFrame(fd_, body); }
    // The next frame's body, none when the server closed the connection (or hung).
    std::optional<std::vector<uint8_t>> Receive() { return ReceiveFrame(fd_); }
    std::optional<std::vector<uint8_t>> Ask(const std::vector<uint8_t>& body) {
        if (!Send(body)) return std::nullopt;
        return Receive();
    }
    // True when a frame (or the connection's end) is waiting now.
    bool HasPending() {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }
    // True when the server closed the connection without sending anything first.
    bool ClosedWithoutReply() {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, int(std::chrono::milliseconds(kHangGuard).count())) != 1) return false;
        uint8_t byte;
        const ssize_t n = ::recv(fd_, &byte, 1, 0);
        return n == 0 || (n < 0 && errno == ECONNRESET);
    }

private:
    int fd_ = -1;
};

class CommandServer {
public:
    explicit CommandServer(std::vector<CSiltaUserAccount> accounts = {}, const char* ring = kThreeDeviceRing) {
        sim::SimRingDescription description;
        std::string error;
        EXPECT_TRUE(sim::ParseRing(ring, description, error)) << error;
        ring_ = std::make_unique<sim::SimRing>(std::move(description));
        holder_.InstallPort(MakeSimPort(*ring_, PortKind::Com));
        // The poll thread sleeps: nothing but the commands sends notifications.
        session_.SetUpdatePeriod(3600000);

        for (const auto& a : accounts) EXPECT_TRUE(users_.StoreAccount(a.privileges, a.user));
        if (!users_.HasAdministrator()) (void)users_.AddDefaultAdministrator();

        parts_.container = &container_;
        parts_.configuration = &container_.Network();
        parts_.users = &users_;
        parts_.options = &options_;
        parts_.pool = &pool_;
        parts_.session = &session_;
        parts_.ports = &holder_;
        parts_.settingsRoot = settings_.Path();
        RegisterServerCommands(processor_);
        EXPECT_TRUE(pool_.Start());
        SetUpRingConfiguration();
    }
    ~CommandServer() {
        pool_.Stop();
        (void)session_.Stop(nullptr);
    }

    // The configuration as the ring is: the three devices in slots 0, 1 and 2.
    void SetUpRingConfiguration() {
        CSiltaNetwork& n = Network();
        CSiltaNetworkLock lock(n);
        n.DeleteDevices();
        EXPECT_TRUE(n.SetDevice(5, 0) && n.SetDevice(30, 1) && n.SetDevice(6, 2));
    }

    // A new connection in the pool; the test holds the client's end.
    std::unique_ptr<Peer> Connect() {
        int fds[2];
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0);
        sockaddr_in peer{};
        peer.sin_family = AF_INET;
        peer.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_TRUE(pool_.Add(CSiltaSocket(fds[0]), peer));
        return std::make_unique<Peer>(fds[1]);
    }
    // A connection that went online as `user` (its SetModeOnline reply already read).
    std::unique_ptr<Peer> ConnectOnline(const CSiltaUser& user = kAdministrator) {
        auto peer = Connect();
        const auto reply = peer->Ask(RequestBody(2, SetModeOnlineRequest{Auth(user)}));
        EXPECT_EQ(StatusOf(reply), 0);
        return peer;
    }

    // Takes the server online through its own request (34), configured devices that are
    // not on the ring discarded, and drops the reply.
    void GoOnline() {
        auto peer = Connect();
        SetServerOnlineRequest request{Auth(kAdministrator)};
        request.absentDevices = kAbsentDiscard;
        ASSERT_EQ(StatusOf(peer->Ask(RequestBody(34, request))), 0);
        ASSERT_TRUE(session_.IsOnline());
    }

    CSiltaNetwork& Network() { return container_.Network(); }
    CSiltaServerConfiguration& Container() { return container_; }
    CSiltaServerUserList& Users() { return users_; }
    CSiltaOptionsServer& Options() { return options_; }
    CSiltaPSessionOnline& Session() { return session_; }
    InterfacePortHolder& Holder() { return holder_; }
    sim::SimRing& Ring() { return *ring_; }
    const fs::path& DataFolder() const { return data_.Path(); }
    const fs::path& SettingsRoot() const { return settings_.Path(); }

private:
    TempFolder data_;
    TempFolder settings_;
    std::unique_ptr<sim::SimRing> ring_;
    InterfacePortHolder holder_;
    CSiltaPSessionOnline session_{holder_, SessionTimerLimits{.minReconnectionPeriod = 5000}};
    CSiltaServerConfiguration container_{data_.Path()};
    CSiltaServerUserList users_{data_.Path(), kAdminPassword};
    CSiltaOptionsServer options_;
    CSiltaServerParts parts_;
    CSiltaSCommandProcessor processor_{parts_};
    CSiltaClientPool pool_{processor_};
};

// Frame bodies by their code.
inline uint8_t CodeOf(const std::optional<std::vector<uint8_t>>& frame) {
    return frame && !frame->empty() ? (*frame)[0] : 255;
}

// Decodes a frame body after `skip` bytes into a message or reply struct.
template <class T>
bool Decode(const std::vector<uint8_t>& body, size_t skip, T& out) {
    if (body.size() < skip) return false;
    CSiltaDataBuffer b = BufferOf(std::vector<uint8_t>(body.begin() + long(skip), body.end()));
    return out.Read(b) && b.Remaining() == 0;
}

}  // namespace silta::test
