// A poll update of the largest network through the online session's Process (the change
// tracker comparing, overrange logging on, the user's edits in flight put back) beside the
// bare ReadUpdate of the same bytes under the network lock. Target: within 1.5x, and the
// network lock held under 1 ms per update. The hold is measured from the call to the
// session's post, which Process makes right after it releases the lock (an uncontended
// lock, taken at once).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "bench/poll_update.h"
#include "client/core/session/log_message.h"
#include "client/core/connection/server_connection.h"
#include "client/core/session/session_online.h"
#include "model/network/network.h"
#include "platform/post_target.h"

namespace silta {
namespace {

using Clock = std::chrono::steady_clock;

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

void BareReadUpdate(benchmark::State& state) {
    CSiltaDataBuffer update = bench::PollUpdate();
    std::unique_ptr<CSiltaNetwork> network = bench::ClientNetwork();
    if (update.Length() == 0 || !network) return state.SkipWithError("cannot build the networks");
    for (auto _ : state) {
        (void)update.SetReadPosition(1);
        CSiltaNetworkLock lock(*network);
        uint8_t changed = 0;
        if (!network->ReadUpdate(update, &changed)) return state.SkipWithError("update not read");
    }
    state.counters["update_bytes"] = update.Length();
}

// `edits`: channel names the user changed and the server has not answered, which every
// update passes through (0: the record is empty, the common case).
void SessionProcessUpdate(benchmark::State& state) {
    const int edits = int(state.range(0));
    CSiltaDataBuffer update = bench::PollUpdate();
    std::unique_ptr<CSiltaNetwork> network = bench::ClientNetwork();
    if (update.Length() == 0 || !network) return state.SkipWithError("cannot build the networks");
    StampingPostTarget posts;
    CountingLog log;
    bench::SilentServerEnd listener;
    CSiltaServer server(&posts);
    CSiltaPrivileges admin;
    admin.category = CSiltaPrivileges::kAdministrator;
    server.SetPrivileges(admin);
    CSiltaSSessionOnline session(&posts, &log);
    session.SetLogOverrange(true);
    if (!listener.Connect(server) || !session.Start(*network, nullptr, CSiltaUser{}, 0, server))
        return state.SkipWithError("session not started");
    if (edits > 0) {
        {
            CSiltaNetworkLock lock(*network);
            CSiltaDevice* device = network->GetDeviceAt(0);
            for (int ch = 0; ch < edits; ++ch) {
                device->SetName(ch, u"Typed");
                device->SetFlags(ch, kChannelFlagName);
            }
        }
        session.WakeUp();
        // Sent once the push thread has taken every mark off.
        for (int tries = 0;; ++tries) {
            {
                CSiltaNetworkLock lock(*network);
                if ((network->GetDeviceAt(0)->GetAllFlags() & kChannelFlagName) == 0) break;
            }
            if (tries == 1000) return state.SkipWithError("edits not sent");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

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
BENCHMARK(SessionProcessUpdate)->Arg(0)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace silta
