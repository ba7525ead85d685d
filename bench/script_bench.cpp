// The largest configuration script, 6, 12 and 24 J47 devices with every stream on and
// every channel named, written, read and compiled, run, and the whole cycle. MB/s is of
// the script text (two bytes per unit); twice the devices should take about twice the time.
// Reading and compiling also reports `ratio`: its time over a bare scan of the same text
// (every unit looked at once, lines counted) in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "bench/largest_network.h"
#include "model/network/network.h"
#include "script/framework/script_loader.h"
#include "script/reader/script_parser.h"
#include "script/reader/tokenized_script.h"
#include "script/writers/script_file_frames.h"

namespace {

// Names with quotes and backslashes, so the writers escape and the reader unescapes.
std::unique_ptr<silta::CSiltaNetwork> BuildNetwork(int devices) {
    return silta::bench::BuildLargestNetwork(devices, u"Stage \"box\" \\ left", u"ID%u \"Ch\" %04d");
}

std::u16string Script(const silta::CSiltaNetwork& network) {
    std::u16string text;
    silta::WriteConfigurationScript(network, silta::ConfigurationScriptHeader::kClient, text);
    return text;
}

bool Apply(const std::u16string& text, silta::CSiltaNetwork& target) {
    silta::LoadedScript loaded;
    if (silta::LoadScriptText(silta::ScriptFileKind::kClientConfiguration, text, loaded)) return false;
    silta::ScriptContext context;
    context.network = &target;
    context.scriptVersion = loaded.version;
    return silta::RunScriptBlock(context, loaded.compiled, u"defaultconfiguration");
}

void Report(benchmark::State& state, int64_t units, size_t scriptUnits) {
    state.SetBytesProcessed(units * 2);
    state.counters["script_kB"] = double(scriptUnits) * 2 / 1024;
}

void WriteScript(benchmark::State& state) {
    const auto network = BuildNetwork(int(state.range(0)));
    if (!network) return state.SkipWithError("no J47 device");
    int64_t units = 0;
    size_t size = 0;
    for (auto _ : state) {
        const std::u16string text = Script(*network);
        size = text.size();
        units += int64_t(size);
        benchmark::DoNotOptimize(text.data());
    }
    Report(state, units, size);
}

// Nanoseconds per bare scan of `text`, over enough rounds to time.
double ScanNanoseconds(const std::u16string& text) {
    constexpr int kRounds = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        const auto lines = std::count(text.begin(), text.end(), u'\n');
        benchmark::DoNotOptimize(lines);
    }
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / kRounds;
}

// `read` on the script each iteration, timed and compared with the bare scan.
template <typename ReadOnce>
void ReadAgainstScan(benchmark::State& state, ReadOnce read) {
    const auto network = BuildNetwork(int(state.range(0)));
    if (!network) return state.SkipWithError("no J47 device");
    const std::u16string text = Script(*network);
    int64_t units = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!read(text)) return state.SkipWithError("the script does not read");
        units += int64_t(text.size());
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    Report(state, units, text.size());
    const double scanNs = ScanNanoseconds(text);
    state.counters["scan_ms"] = scanNs / 1e6;
    state.counters["ratio"] = scanNs > 0 ? ns / double(std::max<int64_t>(1, state.iterations())) / scanNs : 0;
}

void ReadAndCompile(benchmark::State& state) {
    ReadAgainstScan(state, [](const std::u16string& text) {
        silta::LoadedScript loaded;
        if (silta::LoadScriptText(silta::ScriptFileKind::kClientConfiguration, text, loaded)) return false;
        benchmark::DoNotOptimize(loaded.compiled.data());
        return true;
    });
}

// The reader alone: owned strings, views, and views into an object kept across reads.
void Parse(benchmark::State& state) {
    ReadAgainstScan(state, [](const std::u16string& text) {
        silta::ParsedScript parsed;
        uint32_t version = 0;
        const bool read = silta::ParseScript(text, parsed, version);
        benchmark::DoNotOptimize(parsed.blocks.data());
        return read;
    });
}

void Tokenize(benchmark::State& state) {
    ReadAgainstScan(state, [](const std::u16string& text) {
        silta::TokenizedScript tokens;
        uint32_t version = 0;
        const bool read = silta::TokenizeScript(text, tokens, version);
        benchmark::DoNotOptimize(tokens.StatementCount());
        return read;
    });
}

// The same into one object kept across reads: its buffers are reused, so the time is
// the reading without the first touch of fresh memory.
void TokenizeReused(benchmark::State& state) {
    silta::TokenizedScript tokens;
    ReadAgainstScan(state, [&tokens](const std::u16string& text) {
        uint32_t version = 0;
        const bool read = silta::TokenizeScript(text, tokens, version);
        benchmark::DoNotOptimize(tokens.StatementCount());
        return read;
    });
}

void Run(benchmark::State& state) {
    const auto network = BuildNetwork(int(state.range(0)));
    if (!network) return state.SkipWithError("no J47 device");
    const std::u16string text = Script(*network);
    silta::LoadedScript loaded;
    if (silta::LoadScriptText(silta::ScriptFileKind::kClientConfiguration, text, loaded))
        return state.SkipWithError("the script does not load");
    int64_t units = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<silta::CSiltaNetwork>();
        state.ResumeTiming();
        silta::ScriptContext context;
        context.network = target.get();
        context.scriptVersion = loaded.version;
        if (!silta::RunScriptBlock(context, loaded.compiled, u"defaultconfiguration"))
            return state.SkipWithError("no entry block");
        units += int64_t(text.size());
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
    Report(state, units, text.size());
}

void WholeCycle(benchmark::State& state) {
    const auto network = BuildNetwork(int(state.range(0)));
    if (!network) return state.SkipWithError("no J47 device");
    const std::u16string text = Script(*network);
    int64_t units = 0;
    for (auto _ : state) {
        silta::CSiltaNetwork target;
        if (!Apply(text, target)) return state.SkipWithError("the script does not apply");
        const std::u16string again = Script(target);
        if (again.size() != text.size()) return state.SkipWithError("the script changed");
        units += int64_t(text.size());
    }
    Report(state, units, text.size());
}

BENCHMARK(WriteScript)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);
// Enough iterations that the first reads' page faults do not decide the figure.
BENCHMARK(ReadAndCompile)->Arg(6)->Arg(12)->Arg(24)->MinTime(2.0)->Unit(benchmark::kMillisecond);
// The reader alone: ParseScript (owned strings) and TokenizeScript (views).
BENCHMARK(Parse)->Arg(24)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(Tokenize)->Arg(24)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(TokenizeReused)->Arg(24)->MinTime(2.0)->Unit(benchmark::kMillisecond);
BENCHMARK(Run)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);
BENCHMARK(WholeCycle)->Arg(6)->Arg(12)->Arg(24)->Unit(benchmark::kMillisecond);

}  // namespace
