// The client core against its bare baselines. Targets: within 1.5x of each.
//   OnlineReply*:  the largest network's code-2 reply read through the client's reply
//                  path (scratch read, privileges, take-over under the lock) beside the
//                  bare ReadNetworkBlock of the same bytes under the lock.
//   Edit*:         a gain edit on client A (under the lock, change flag, wake) through the
//                  real server program until client B's session has posted the echo,
//                  beside the same gain frame through a plain TCP relay thread on loopback;
//                  and between them, the frame from one bare connection through the server
//                  to another (the server's hop without the client core).
// The server holds the three-device configuration and stays offline: no poll updates
// mix with the echoes.

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "bench/largest_network.h"
#include "client/core/commands_network.h"
#include "client/core/execute_request.h"
#include "client/core/log_receiver.h"
#include "client/core/session_online.h"
#include "model/protocol/replies.h"
#include "model/protocol/requests.h"
#include "model/protocol/session_messages.h"
#include "platform/post_queue.h"
#include "platform/silta_socket.h"
#include "tests/client/core/request_status.h"
#include "tests/support/server_process.h"
#include "tests/support/sim_rings.h"

namespace silta {
namespace {

constexpr int kDevices = 24;
constexpr uint8_t kLineIn = 1;
constexpr uint8_t kGainWriteCode = 10;
constexpr auto kWait = std::chrono::seconds(20);

// ---- The code-2 reply.

// The reply data after code and status, as the server writes it.
CSiltaDataBuffer OnlineReplyBytes() {
    std::unique_ptr<CSiltaNetwork> server = bench::BuildLargestNetwork(kDevices, u"Stage box", u"ID %u input %04d");
    CSiltaDataBuffer b;
    if (!server) return b;
    CSiltaNetworkLock lock(*server);
    server->online = 1;
    CSiltaPrivileges privileges;
    privileges.category = CSiltaPrivileges::kUser;
    privileges.gainMask = 0xFFFFFF;
    if (!SetModeOnlineReply{server.get(), privileges}.Write(b)) return CSiltaDataBuffer{};
    return b;
}

void OnlineReplyBareRead(benchmark::State& state) {
    CSiltaDataBuffer reply = OnlineReplyBytes();
    if (reply.Length() == 0) return state.SkipWithError("cannot build the reply");
    CSiltaNetwork network;
    for (auto _ : state) {
        (void)reply.SetReadPosition(0);
        CSiltaNetworkLock lock(network);
        if (!network.ReadNetworkBlock(reply)) return state.SkipWithError("network not read");
    }
    state.counters["reply_bytes"] = reply.Length();
}

void OnlineReplyClientPath(benchmark::State& state) {
    CSiltaDataBuffer reply = OnlineReplyBytes();
    if (reply.Length() == 0) return state.SkipWithError("cannot build the reply");
    CSiltaNetwork document;
    CSiltaSCommandSetModeOnline command;
    SetModeOnlineTarget target{&document, {}};
    for (auto _ : state) {
        (void)reply.SetReadPosition(0);
        if (!command.ReadReply(reply, &target)) return state.SkipWithError("reply not read");
    }
    state.counters["reply_bytes"] = reply.Length();
}

// ---- An edit from one client to another.

class DiscardPosts final : public IPostTarget {
public:
    void Post(PostMessageId, intptr_t, intptr_t) override {}
};

// One online client: its network, connection and session.
struct BenchClient {
    explicit BenchClient(uint16_t port, IPostTarget* target) : server(target), session(target, &log) {
        server.SetAddress(u"127.0.0.1", port);
        server.SetUser(user);
    }
    bool GoOnline() {
        CSiltaSCommandSetModeOnline::CIn in;
        in.user = &user;
        SetModeOnlineTarget target{&network, {}};
        return test::RequestStatus(server, in, &session, &target) == 0 && session.IsRunning();
    }

    const CSiltaUser user{u"Administrator", test::kAdminPassword};
    CSiltaLogQueue log;
    CSiltaNetwork network;
    CSiltaServer server;
    CSiltaSSessionOnline session;
};

// The server program with the three-device configuration written to it (kept offline).
bool WriteConfiguration(uint16_t port) {
    CSiltaServer admin;
    admin.SetAddress(u"127.0.0.1", port);
    const CSiltaUser user{u"Administrator", test::kAdminPassword};
    CSiltaNetwork configuration;
    {
        CSiltaNetworkLock lock(configuration);
        if (!(configuration.SetDevice(5, 0) && configuration.SetDevice(30, 1) && configuration.SetDevice(31, 2)))
            return false;
    }
    CSiltaSCommandNetworkWrite::CIn write;
    write.user = &user;
    write.network = &configuration;
    return test::RequestStatus(admin, write) == 32;  // the configuration only: the server is offline
}

bool WaitForEcho(PostQueue& posts) {
    const PostedMessage echo{PostMessageId::ChannelSettingsChanged, kLineIn, 0};
    const auto end = std::chrono::steady_clock::now() + kWait;
    while (std::chrono::steady_clock::now() < end) {
        const auto post = posts.Take(std::chrono::milliseconds(100));
        if (post && *post == echo) return true;
    }
    return false;
}

void EditThroughServer(benchmark::State& state) {
    test::SimulatedServer ring(test::kLineInOutRing);
    if (ring.Port() == 0 || !WriteConfiguration(ring.Port())) return state.SkipWithError("server not ready");
    DiscardPosts discard;
    PostQueue posts;
    BenchClient a(ring.Port(), &discard);
    BenchClient b(ring.Port(), &posts);
    if (!a.GoOnline() || !b.GoOnline()) return state.SkipWithError("clients not online");
    uint8_t gain = 0;
    for (auto _ : state) {
        gain = uint8_t(gain % 40 + 1);
        {
            CSiltaNetworkLock lock(a.network);
            CSiltaDevice& device = *a.network.GetDevice(kLineIn);
            device.SetGain(0, gain);
            device.SetFlags(0, kChannelFlagGainPad);
        }
        a.session.WakeUp();
        if (!WaitForEcho(posts)) return state.SkipWithError("no echo at B");
    }
    (void)a.session.Stop();
    (void)b.session.Stop();
}

// A relay thread on loopback that passes every byte from its first connection to its
// second.
class Relay {
public:
    Relay() {
        listener_ = CSiltaSocket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        address_ = MakeIpv4Address(INADDR_LOOPBACK, 0);
        socklen_t len = sizeof address_;
        auto* a = reinterpret_cast<sockaddr*>(&address_);
        ok_ = ::bind(listener_.Handle(), a, len) == 0 && ::listen(listener_.Handle(), 2) == 0 &&
              ::getsockname(listener_.Handle(), a, &len) == 0 && Join(sender, from_) && Join(receiver, to_);
        if (ok_) thread_ = std::thread([this] { Pass(); });
    }
    ~Relay() {
        (void)sender.Close();  // ends the relay's read
        if (thread_.joinable()) thread_.join();
    }
    bool Ok() const { return ok_; }

    CSiltaSocket sender;
    CSiltaSocket receiver;

private:
    bool Join(CSiltaSocket& client, CSiltaSocket& accepted) {
        if (!client.Open() || !client.Connect(address_)) return false;
        accepted = CSiltaSocket(::accept4(listener_.Handle(), nullptr, nullptr, SOCK_CLOEXEC));
        return accepted.IsOpen();
    }
    void Pass() {
        std::vector<uint8_t> chunk(65536);
        for (;;) {
            const ssize_t n = ::recv(from_.Handle(), chunk.data(), chunk.size(), 0);
            if (n <= 0 || !to_.SendAll({chunk.data(), size_t(n)})) return;
        }
    }

    CSiltaSocket listener_;
    CSiltaSocket from_;
    CSiltaSocket to_;
    sockaddr_in address_{};
    bool ok_ = false;
    std::thread thread_;
};

// Length, then the body.
std::vector<uint8_t> Framed(const CSiltaDataBuffer& b) {
    const uint32_t n = b.Length();
    std::vector<uint8_t> frame(4 + size_t(n));
    for (size_t i = 0; i < 4; ++i) frame[i] = uint8_t(n >> (8 * i));
    std::copy(b.Bytes().begin(), b.Bytes().end(), frame.begin() + 4);
    return frame;
}

// The gain frame as A's session writes it: length, code, message.
std::vector<uint8_t> GainFrame(uint8_t gain) {
    CSiltaDataBuffer b;
    const GainWriteMessage message{kLineIn, 0, gain, 0};
    if (!(b.WriteByte(kGainWriteCode) && message.Write(b))) return {};
    return Framed(b);
}

// The code of the next whole frame; none when the connection failed.
std::optional<uint8_t> NextFrameCode(CSiltaSocket& socket) {
    uint8_t head[4];
    if (!socket.ReceiveAll(head)) return std::nullopt;
    std::vector<uint8_t> body(size_t(head[0]) | size_t(head[1]) << 8 | size_t(head[2]) << 16 | size_t(head[3]) << 24);
    if (body.empty() || !socket.ReceiveAll(body)) return std::nullopt;
    return body[0];
}

bool NextFrameOf(CSiltaSocket& socket, uint8_t code) {
    for (;;) {
        const auto got = NextFrameCode(socket);
        if (!got) return false;
        if (*got == code) return true;
    }
}

// A bare connection in the server's online session, without the client core.
bool RawOnline(CSiltaSocket& socket, uint16_t port) {
    SetModeOnlineRequest request;
    request.auth.user = CSiltaUser{u"Administrator", test::kAdminPassword};
    CSiltaDataBuffer b;
    constexpr uint8_t kSetModeOnline = 2;
    return b.WriteByte(kSetModeOnline) && request.Write(b) && socket.Open() &&
           socket.Connect(MakeIpv4Address(INADDR_LOOPBACK, port)) && socket.SendAll(Framed(b)) &&
           NextFrameOf(socket, kSetModeOnline);
}

// The server's hop alone: the gain frame from one bare connection until the other has
// the echo (the sender's echo is read too, so that its socket never fills).
void EditRawThroughServer(benchmark::State& state) {
    test::SimulatedServer ring(test::kLineInOutRing);
    if (ring.Port() == 0 || !WriteConfiguration(ring.Port())) return state.SkipWithError("server not ready");
    CSiltaSocket a, b;
    if (!RawOnline(a, ring.Port()) || !RawOnline(b, ring.Port())) return state.SkipWithError("not online");
    uint8_t gain = 0;
    for (auto _ : state) {
        gain = uint8_t(gain % 40 + 1);
        if (!a.SendAll(GainFrame(gain)) || !NextFrameOf(b, kGainWriteCode) || !NextFrameOf(a, kGainWriteCode))
            return state.SkipWithError("no echo");
    }
}

void EditPlainRelay(benchmark::State& state) {
    Relay relay;
    if (!relay.Ok()) return state.SkipWithError("no relay");
    std::vector<uint8_t> frame = GainFrame(20);
    if (frame.empty()) return state.SkipWithError("cannot write the frame");
    std::vector<uint8_t> got(frame.size());
    for (auto _ : state) {
        if (!relay.sender.SendAll(frame) || !relay.receiver.ReceiveAll(got)) return state.SkipWithError("relay failed");
    }
    state.counters["frame_bytes"] = double(frame.size());
}

BENCHMARK(OnlineReplyBareRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(OnlineReplyClientPath)->Unit(benchmark::kMicrosecond);
BENCHMARK(EditPlainRelay)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(EditRawThroughServer)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(EditThroughServer)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace silta
