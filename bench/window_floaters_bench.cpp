// The floating level meters' share of every network update: 64 floaters (alternately
// inputs and routed outputs) on 24 type-47 devices, online, new levels each update.
//   FloaterLevelsRules:  the rules alone (UpdateFloaterValues per floater, under the lock).
//   UpdateFloaterLevels: the floater windows offscreen: the rules, the widgets' new values
//                        and the repaints of those whose shown values changed.
// Target: well inside the fastest 25 ms poll period; period_share is the time per update
// over 25 ms.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/offscreen_app.h"
#include "client/core/pages/float_level_rules.h"
#include "client/window/floaters/float_level.h"
#include "client/window/floaters/floaters.h"
#include "model/device/device.h"
#include "model/network/network.h"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "tests/support_gui/view_host_fake.h"
#pragma GCC diagnostic pop

namespace silta {
namespace {

constexpr int kFloaterCount = 64;
constexpr double kFastestPollMs = 25.0;
constexpr std::array<int8_t, 4> kFloaterLevelShifts = {0, -10, -20, -30};

void FillFloaterNetwork(CSiltaNetwork& network) {
    CSiltaNetworkLock lock(network);
    for (uint8_t slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        (void)network.SetDevice(47, slot);
        CSiltaDevice& d = *network.GetDevice(slot);
        // Each output takes an input of the next device.
        for (uint32_t n = 0; n < d.GetOutputCount(0); ++n)
            d.SetSource(d.OutputToChannel(int(n)), {uint8_t((slot + 1) % CSiltaNetwork::kSlotCount), uint16_t(n)});
    }
}

void NewLevels(CSiltaNetwork& network, int8_t shift) {
    CSiltaNetworkLock lock(network);
    for (uint8_t slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        CSiltaDevice& d = *network.GetDevice(slot);
        for (uint32_t n = 0; n < d.GetInputCount(0); ++n) {
            const int ch = d.InputToChannel(int(n));
            d.AddLevelSample(ch, int8_t(-5 - int(n) + shift));
            d.AddLevelSample(ch, int8_t(-5 - int(n) + shift));
        }
    }
}

using Clock = std::chrono::steady_clock;

// ms_per_update and its share of the fastest poll period.
void ReportShare(benchmark::State& state, double totalMs) {
    const double perUpdate = totalMs / double(std::max<int64_t>(1, state.iterations()));
    state.counters["ms_per_update"] = perUpdate;
    state.counters["period_share"] = perUpdate / kFastestPollMs;
}

FloaterChannel FloaterOf(int i) {
    return {uint8_t(i % CSiltaNetwork::kSlotCount), i / CSiltaNetwork::kSlotCount, i % 2 == 0};
}

void FloaterLevelsRules(benchmark::State& state) {
    CSiltaNetwork network;
    FillFloaterNetwork(network);
    CSiltaPageRightsContext context{true, 0x7F, CSiltaPrivileges{}};
    context.user.category = CSiltaPrivileges::kAdministrator;
    const FloatLeverScale scale = GetFloatLeverScale(5, 0);
    std::vector<FloatLevelValues> values(kFloaterCount);
    size_t turn = 0;
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        NewLevels(network, kFloaterLevelShifts[turn++ % kFloaterLevelShifts.size()]);
        state.ResumeTiming();
        const auto start = Clock::now();
        {
            CSiltaNetworkLock lock(network);
            for (int i = 0; i < kFloaterCount; ++i)
                benchmark::DoNotOptimize(UpdateFloaterValues(network, FloaterOf(i), context, 50, scale, values[size_t(i)]));
        }
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    ReportShare(state, totalMs);
}
BENCHMARK(FloaterLevelsRules)->Unit(benchmark::kMicrosecond);

void UpdateFloaterLevels(benchmark::State& state) {
    (void)bench::OffscreenApp();
    auto host = std::make_unique<test::CSiltaRecordingViewHost>();
    FillFloaterNetwork(host->document.network);
    host->sessionRunning = true;
    host->options.GUIEnableFlags = 0x7F;
    host->privileges.category = CSiltaPrivileges::kAdministrator;
    CSiltaFloaters floaters(nullptr);
    floaters.SetWorkAreas([] { return std::vector<WindowRect>{{0, 0, 1920, 1080}}; });
    floaters.Bind(host.get());
    for (int i = 0; i < kFloaterCount; ++i) {
        const FloaterChannel c = FloaterOf(i);
        floaters.ShowFloatingMeter(c.input, c.slot, c.channel);
    }
    QCoreApplication::processEvents();
    size_t turn = 0;
    double totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        NewLevels(host->document.network, kFloaterLevelShifts[turn++ % kFloaterLevelShifts.size()]);
        state.ResumeTiming();
        const auto start = Clock::now();
        floaters.UpdateFloaterLevels();
        QCoreApplication::processEvents();  // the repaints
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    state.counters["floaters"] = double(floaters.List().size());
    ReportShare(state, totalMs);
    floaters.Bind(nullptr);
}
BENCHMARK(UpdateFloaterLevels)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace silta

SILTA_OFFSCREEN_BENCHMARK_MAIN()
