// The online session on a 24-device ring over RS232: the simulator behind a pseudo-
// terminal paces every exchange at 57600 baud, as the wire would. Measured: poll ticks
// per second, against the bound the wire sets for the frames one tick needs (request and
// reply bytes of every exchange, 10 bits a byte). The ratio says how much of the line
// the session uses; the rest is the port's read gaps and the threads' own time.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "model/network/network.h"
#include "platform/settings_store.h"
#include "server/devicelink/ports/port_com.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/session/online_session.h"
#include "tests/sim/lib/pty_front_end.h"
#include "tests/sim/lib/sim_ring_file.h"

namespace silta {
namespace {

constexpr int kDevices = 24;
constexpr double kBaud = 57600.0;

class TickCounter : public IUpdateReceiver {
public:
    void NetworkChanged() override { ++ticks; }
    std::atomic<uint64_t> ticks{0};
};

// 24 Z4-16In boxes (16 metered inputs each), the first on the port.
std::string RingText() {
    std::string text;
    for (int id = 0; id < kDevices; ++id) {
        char line[96];
        std::snprintf(line, sizeof line, "%d 10 auto 0064 00DD A01-%04d%s\n", id, id + 1, id == 0 ? " pc" : "");
        text += line;
    }
    return text;
}

size_t WireBytes(const std::vector<sim::SimLogEntry>& log) {
    size_t n = 0;
    for (const sim::SimLogEntry& e : log) n += e.request.size() + e.reply.size();
    return n;
}

void BM_SessionTicksOnPacedRs232(benchmark::State& state) {
    const uint32_t updatePeriod = uint32_t(state.range(0));
    sim::SimRingDescription description;
    std::string error;
    if (!sim::ParseRing(RingText(), description, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    sim::SimRing ring(std::move(description));
    sim::SimPtyFrontEnd pty(ring);
    if (!pty.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    pty.SetPacing(true);
    char folder[] = "/tmp/silta-session-bench-XXXXXX";
    if (!::mkdtemp(folder)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path root = folder;
    SettingsStore settings(root);
    const std::string path = pty.SlavePath();
    (void)settings.WriteString(kComPathKey, "COM1Path", std::u16string(path.begin(), path.end()));

    InterfacePortHolder holder;
    holder.InstallPort(std::make_unique<CSiltaPortCOM>(SettingsStore(root)));
    CSiltaNetwork network;
    TickCounter counter;
    CSiltaPSessionOnline session(holder);
    session.SetUpdateReceiver(&counter);
    session.SetUpdatePeriod(updatePeriod);

    CSiltaBufferReport reply(34);
    SessionStartParameters params;
    params.configuration = &network;
    params.reply = &reply;
    if (!session.Start(params)) {
        state.SkipWithError(("Start failed, status " + std::to_string(reply.GetStatus())).c_str());
        pty.Stop();
        std::filesystem::remove_all(root);
        return;
    }

    double seconds = 0;
    uint64_t ticks = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        // Skip the first ticks (the scan's tail), then measure a fixed stretch.
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ring.ClearLog();
        const uint64_t t0 = counter.ticks.load();
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(5));
        ticks = counter.ticks.load() - t0;
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bytes = WireBytes(ring.Log());
    }
    (void)session.Stop();
    pty.Stop();
    std::filesystem::remove_all(root);

    const double achieved = ticks / seconds;
    const double wirePerTick = ticks ? (bytes * 10.0 / kBaud) / double(ticks) : 0;  // seconds
    const double bound = wirePerTick > 0 ? 1.0 / wirePerTick : 0;
    const double timerBound = 1000.0 / updatePeriod;
    state.counters["ticks_per_s"] = achieved;
    state.counters["wire_bound_ticks_per_s"] = bound;
    state.counters["ratio_to_wire_bound"] = bound > 0 ? achieved / bound : 0;
    state.counters["timer_bound_ticks_per_s"] = timerBound;
    state.counters["wire_bytes_per_tick"] = ticks ? double(bytes) / double(ticks) : 0;
}

// 25 ms is the smallest UpdatePeriod the server accepts (the wire is then the limit);
// 200 ms is the default.
BENCHMARK(BM_SessionTicksOnPacedRs232)->Arg(25)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace silta
