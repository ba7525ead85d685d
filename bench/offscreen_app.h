#pragma once
// The one QApplication of a widget benchmark, offscreen unless the environment says
// otherwise. It lives in main (SILTA_OFFSCREEN_BENCHMARK_MAIN): a static one would be
// destroyed after the Qt state it needs, and the program would crash at exit. Objects a
// benchmark keeps for the whole run (KeptForRun) go before it.

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <memory>
#include <vector>

namespace silta::bench {
namespace detail {

inline QApplication*& RunApp() {
    static QApplication* app = nullptr;
    return app;
}

inline std::vector<std::shared_ptr<void>>& KeptObjects() {
    static std::vector<std::shared_ptr<void>> kept;
    return kept;
}

}  // namespace detail

inline QApplication& OffscreenApp() { return *detail::RunApp(); }

// One `T` for the whole run, made on first use, destroyed before the QApplication.
template <class T>
T& KeptForRun() {
    static T* const kept = [] {
        auto owned = std::make_shared<T>();
        detail::KeptObjects().push_back(owned);
        return owned.get();
    }();
    return *kept;
}

inline int RunOffscreenBenchmarks(int argc, char** argv) {
    (void)::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    detail::RunApp() = &app;
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& kept = detail::KeptObjects();
    while (!kept.empty()) kept.pop_back();  // the last made first
    detail::RunApp() = nullptr;
    return 0;
}

}  // namespace silta::bench

#define SILTA_OFFSCREEN_BENCHMARK_MAIN() \
    int main(int argc, char** argv) { return silta::bench::RunOffscreenBenchmarks(argc, argv); }
