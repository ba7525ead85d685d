#pragma once
// The seeds a randomised test runs. By default a fixed list, so every run of one commit gives
// the same verdict: the seeds that once found a fault first, then a few more. A seed in the
// test's variable (e.g. SILTA_RANDOM_SEED=<seed>) runs that seed alone: to repeat a failure,
// or another (SILTA_EXPLORE_SEED gives every such test one: scripts/explore.sh). Each seed is
// printed as its run starts, with the line that repeats it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

namespace silta::test {

struct SeedRun {
    uint64_t seed = 0;
    int runs = 1;  // how many times the test's usual amount of random cases
};

// Every randomised test runs this seed alone in place of its list (scripts/explore.sh).
inline constexpr const char* kExploreSeedVariable = "SILTA_EXPLORE_SEED";

// `fixed` unless `variable` (or SILTA_EXPLORE_SEED) holds a seed; `runsVariable`, when given
// and set, sets the runs of a seed given so.
inline std::vector<SeedRun> SeedRuns(const char* variable, std::vector<SeedRun> fixed, const char* runsVariable = nullptr) {
    const char* given = std::getenv(variable);
    if (!given || !*given) given = std::getenv(kExploreSeedVariable);
    if (given && *given) {
        SeedRun one{std::strtoull(given, nullptr, 10), 1};
        if (const char* runs = runsVariable ? std::getenv(runsVariable) : nullptr; runs && *runs)
            one.runs = std::max(1, std::atoi(runs));
        return {one};
    }
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Under a sanitizer, many times slower, each fixed seed runs the usual amount once: its
    // extra runs would hold the run for many minutes, and the release build runs them.
    for (SeedRun& each : fixed) each.runs = 1;
#endif
    return fixed;
}

// A case name for a seed: "seed<seed>", with "x<runs>" for more than one run.
inline std::string SeedCaseName(const SeedRun& seed) {
    return "seed" + std::to_string(seed.seed) + (seed.runs > 1 ? "x" + std::to_string(seed.runs) : std::string());
}

// How a test names a seed case on failure (in place of its bytes).
inline void PrintTo(const SeedRun& seed, std::ostream* out) { *out << SeedCaseName(seed); }

// "VAR=<seed>" (with the runs' variable when it has more than one run): what repeats a run.
inline std::string SeedText(const char* variable, const SeedRun& seed, const char* runsVariable = nullptr) {
    std::string text = std::string(variable) + "=" + std::to_string(seed.seed);
    if (runsVariable && seed.runs > 1) text += " " + std::string(runsVariable) + "=" + std::to_string(seed.runs);
    return text;
}

// Prints the seed a run starts with; scripts/explore.sh shows these lines of a failing test.
inline void PrintSeed(const char* variable, const SeedRun& seed, const char* runsVariable = nullptr) {
    std::printf("[ seed     ] %s\n", SeedText(variable, seed, runsVariable).c_str());
    std::fflush(stdout);
}

}  // namespace silta::test
