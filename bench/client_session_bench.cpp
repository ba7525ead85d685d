// A poll update of the largest network through the online session's Process (the change
// tracker comparing, overrange logging on) beside the bare ReadUpdate of the same bytes
// under the network lock. Target: within 1.5x, and the network lock held under 1 ms per
// update. The hold is measured from the call to the session's post, which Process makes
// right after it releases the lock (an uncontended lock, taken at once).

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

#include "bench/largest_network.h"
#include "client/core/log_message.h"
#include "client/core/server_connection.h"
#include "client/core/session_online.h"
#include "model/network/network.h"
#include "platform/post_target.h"

namespace silta {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kDevices = 24;

// The time of the last post.
class StampingPostTarget final : public IPostTarget {
public:
    void Post(PostMessageId, intptr_t, intptr_t) override {
        last.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    }
    std::atomic<Clock::rep> last{0};
};

class CountingLog final : public ILogReceiver {
public:
    void Receive(const CSiltaLogMessage&) override { ++messages; }
    std::atomic<int64_t> messages{0};
};

std::unique_ptr<CSiltaNetwork> Largest() {
    return bench::BuildLargestNetwork(kDevices, u"Stage box", u"ID %u input %04d");
}

// A poll tick's update: every device with its analog values, health and levels.
CSiltaDataBuffer PollUpdate() {
    std::unique_ptr<CSiltaNetwork> server = Largest();
    CSiltaDataBuffer b;
    CSiltaNetworkLock lock(*server);
    server->online = 1;
    for (int slot = 0; slot < kDevices; ++slot) {
        CSiltaDevice& d = *server->GetDevice(slot);
        d.analogChanged = 1;
        d.healthRead = 1;
        for (int ch = 0; ch < int(d.GetChannelCount(kAllChannelsKind)); ++ch) d.AddLevelSample(ch, int8_t(-(ch % 60)));
    }
    if (!b.WriteByte(4) || !server->WriteUpdateBlock(b)) b = CSiltaDataBuffer{};
    return b;
}

// The client's copy, online, as SetModeOnline leaves it.
std::unique_ptr<CSiltaNetwork> ClientNetwork() {
    std::unique_ptr<CSiltaNetwork> server = Largest();
    auto client = std::make_unique<CSiltaNetwork>();
    CSiltaDataBuffer b;
    {
        CSiltaNetworkLock lock(*server);
        server->online = 1;
        if (!server->WriteNetworkBlock(b)) return nullptr;
    }
    CSiltaNetworkLock lock(*client);
    if (!client->ReadNetworkBlock(b)) return nullptr;
    return client;
}

void BareReadUpdate(benchmark::State& state) {
    CSiltaDataBuffer update = PollUpdate();
    std::unique_ptr<CSiltaNetwork> network = ClientNetwork();
    if (update.Length() == 0 || !network) return state.SkipWithError("cannot build the networks");
    for (auto _ : state) {
        (void)update.SetReadPosition(1);
        CSiltaNetworkLock lock(*network);
        uint8_t changed = 0;
        if (!network->ReadUpdate(update, &changed)) return state.SkipWithError("update not read");
    }
    state.counters["update_bytes"] = update.Length();
}

// The session's server end: a listener on loopback that takes the session socket and
// never writes, so the receive thread waits while the benchmark calls Process itself.
class Listener {
public:
    Listener() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        address_ = MakeIpv4Address(INADDR_LOOPBACK, 0);
        socklen_t len = sizeof address_;
        ok_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address_), len) == 0 && ::listen(fd_, 1) == 0 &&
              ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address_), &len) == 0;
    }
    ~Listener() {
        if (peer_ >= 0) ::close(peer_);
        ::close(fd_);
    }
    bool Connect(CSiltaServer& server) {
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

void SessionProcessUpdate(benchmark::State& state) {
    CSiltaDataBuffer update = PollUpdate();
    std::unique_ptr<CSiltaNetwork> network = ClientNetwork();
    if (update.Length() == 0 || !network) return state.SkipWithError("cannot build the networks");
    StampingPostTarget posts;
    CountingLog log;
    Listener listener;
    CSiltaServer server(&posts);
    CSiltaSSessionOnline session(&posts, &log);
    session.SetLogOverrange(true);
    if (!listener.Connect(server) || !session.Start(*network, nullptr, CSiltaUser{}, 0, server))
        return state.SkipWithError("session not started");

    double holdSum = 0, holdMax = 0;
    for (auto _ : state) {
        (void)update.SetReadPosition(0);
        const Clock::time_point start = Clock::now();
        if (!session.Process(update)) return state.SkipWithError("update not processed");
        const double hold =
            std::chrono::duration<double, std::micro>(Clock::duration(posts.last.load()) - start.time_since_epoch())
                .count();
        holdSum += hold;
        holdMax = std::max(holdMax, hold);
    }
    state.counters["lock_hold_us_mean"] = holdSum / double(std::max<int64_t>(1, state.iterations()));
    state.counters["lock_hold_us_max"] = holdMax;
    state.counters["log_messages"] = double(log.messages.load());
    session.Stop();
}

BENCHMARK(BareReadUpdate)->Unit(benchmark::kMicrosecond);
BENCHMARK(SessionProcessUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace silta
