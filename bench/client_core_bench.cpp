// The client core against bare baselines, each iteration timing both in turn so that a
// busy machine weighs on them alike; the counters give both times and their ratio.
// Targets: within 1.5x.
//   OnlineReply:            the largest network's code-2 reply read through the client's
//                           reply path (scratch read, privileges, take-over under the lock)
//                           beside the bare ReadNetworkBlock of the same bytes under the lock.
//   EditFromClientToClient: a gain edit on client A (under the lock, change flag, wake)
//                           through the real server program until client B's session has
//                           posted the echo, beside the same gain frame through a plain TCP
//                           relay thread on loopback, and through a second server between two
//                           bare connections (the server's hop without the client core).
// The servers hold the three-device configuration and stay offline: no poll updates mix
// with the echoes.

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
#include "client/core/connection/commands_network.h"
#include "client/core/connection/execute_request.h"
#include "client/core/session/log_receiver.h"
#include "client/core/session/session_online.h"
#include "model/protocol/replies.h"
#include "model/protocol/requests.h"
#include "model/protocol/session_messages.h"
#include "platform/post_queue.h"
#include "platform/silta_socket.h"
#include "tests/client/core/connection/request_status.h"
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

double Micros(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Each iteration reads the same bytes both ways in turn: through the client's reply path
// (the reported time) and bare into a network of its own.
void OnlineReply(benchmark::State& state) {
    CSiltaDataBuffer reply = OnlineReplyBytes();
    if (reply.Length() == 0) return state.SkipWithError("cannot build the reply");
    CSiltaNetwork document;
    CSiltaNetwork bare;
    CSiltaSCommandSetModeOnline command;
    SetModeOnlineTarget target{&document, {}};
    double client = 0, plain = 0;
    for (auto _ : state) {
        (void)reply.SetReadPosition(0);
        auto t0 = std::chrono::steady_clock::now();
        if (!command.ReadReply(reply, &target)) return state.SkipWithError("reply not read");
        const double c = Micros(std::chrono::steady_clock::now() - t0);
        (void)reply.SetReadPosition(0);
        t0 = std::chrono::steady_clock::now();
        {
            CSiltaNetworkLock lock(bare);
            if (!bare.ReadNetworkBlock(reply)) return state.SkipWithError("network not read");
        }
        plain += Micros(std::chrono::steady_clock::now() - t0);
        client += c;
        state.SetIterationTime(c / 1e6);
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["client_us"] = client / n;
    state.counters["bare_us"] = plain / n;
    state.counters["ratio"] = plain > 0 ? client / plain : 0;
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

// Each iteration times three rounds of the same edit in turn, so that a busy machine
// weighs on all alike: A's session through the server until B's session has posted the
// echo (the reported time); the gain frame from one bare connection through a second
// server to another (the server's hop); and the frame through the relay.
void EditFromClientToClient(benchmark::State& state) {
    test::SimulatedServer ring(test::kLineInOutRing);
    test::SimulatedServer bareRing(test::kLineInOutRing);
    if (ring.Port() == 0 || !WriteConfiguration(ring.Port()) || bareRing.Port() == 0 ||
        !WriteConfiguration(bareRing.Port()))
        return state.SkipWithError("servers not ready");
    DiscardPosts discard;
    PostQueue posts;
    BenchClient a(ring.Port(), &discard);
    BenchClient b(ring.Port(), &posts);
    CSiltaSocket rawA, rawB;
    Relay relay;
    if (!a.GoOnline() || !b.GoOnline() || !RawOnline(rawA, bareRing.Port()) || !RawOnline(rawB, bareRing.Port()) ||
        !relay.Ok())
        return state.SkipWithError("not connected");
    std::vector<uint8_t> relayed(GainFrame(0).size());
    double client = 0, hop = 0, plain = 0;
    uint8_t gain = 0;
    for (auto _ : state) {
        gain = uint8_t(gain % 40 + 1);
        auto t0 = std::chrono::steady_clock::now();
        {
            CSiltaNetworkLock lock(a.network);
            CSiltaDevice& device = *a.network.GetDevice(kLineIn);
            device.SetGain(0, gain);
            device.SetFlags(0, kChannelFlagGainPad);
        }
        a.session.WakeUp();
        if (!WaitForEcho(posts)) return state.SkipWithError("no echo at B");
        const double c = Micros(std::chrono::steady_clock::now() - t0);

        const std::vector<uint8_t> frame = GainFrame(gain);
        t0 = std::chrono::steady_clock::now();
        if (!rawA.SendAll(frame) || !NextFrameOf(rawB, kGainWriteCode)) return state.SkipWithError("no bare echo");
        hop += Micros(std::chrono::steady_clock::now() - t0);
        if (!NextFrameOf(rawA, kGainWriteCode)) return state.SkipWithError("no echo to the sender");  // untimed

        t0 = std::chrono::steady_clock::now();
        if (!relay.sender.SendAll(frame) || !relay.receiver.ReceiveAll(relayed)) return state.SkipWithError("relay");
        plain += Micros(std::chrono::steady_clock::now() - t0);
        client += c;
        state.SetIterationTime(c / 1e6);
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["client_us"] = client / n;
    state.counters["server_hop_us"] = hop / n;
    state.counters["relay_us"] = plain / n;
    state.counters["ratio_to_relay"] = plain > 0 ? client / plain : 0;
    state.counters["ratio_to_hop"] = hop > 0 ? client / hop : 0;
}

BENCHMARK(OnlineReply)->Unit(benchmark::kMicrosecond)->UseManualTime();
BENCHMARK(EditFromClientToClient)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace silta
