#pragma once
// The loop of the page benchmarks: each iteration applies a network update to the model
// (timed apart), runs the page's refresh, then lets it paint; the iteration's time is the
// refresh and the paint. The three means in ms come back, and are set as the counters
// apply_ms, refresh_ms and repaint_ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace silta::bench {

struct UpdateTimes {
    double applyMs = 0;
    double refreshMs = 0;
    double paintMs = 0;
};

// `apply` returns false when the update was not applied (the run stops with an error).
template <class Apply, class Refresh, class Paint>
UpdateTimes TimeUpdates(benchmark::State& state, Apply apply, Refresh refresh, Paint paint) {
    using Clock = std::chrono::steady_clock;
    const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    UpdateTimes total;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        if (!apply()) {
            state.SkipWithError("update not applied");
            return {};
        }
        const Clock::time_point t1 = Clock::now();
        refresh();
        const Clock::time_point t2 = Clock::now();
        paint();
        const Clock::time_point t3 = Clock::now();
        total.applyMs += ms(t1 - t0);
        total.refreshMs += ms(t2 - t1);
        total.paintMs += ms(t3 - t2);
        state.SetIterationTime(std::chrono::duration<double>(t3 - t1).count());
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    const UpdateTimes mean{total.applyMs / n, total.refreshMs / n, total.paintMs / n};
    state.counters["apply_ms"] = mean.applyMs;
    state.counters["refresh_ms"] = mean.refreshMs;
    state.counters["repaint_ms"] = mean.paintMs;
    return mean;
}

}  // namespace silta::bench
