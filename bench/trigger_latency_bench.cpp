// Trigger latency: from the last byte of an RS232 burst until the trigger posts its macro,
// beside the bare 200 ms silence that must end the burst (a poll on an idle line), and
// from a MIDI program change until the post. The post wakes a waiting thread, as the
// GUI thread's queue would. Counter beyond_silence_ms: the RS232 time past the silence.

#include <benchmark/benchmark.h>

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include "client/core/triggers/macro_triggers.h"
#include "client/core/triggers/midi_trigger_input_fake.h"

namespace silta {
namespace {

using BenchClock = std::chrono::steady_clock;
constexpr auto kBenchSilence = std::chrono::milliseconds(200);

class WaitingPost final : public IPostTarget {
public:
    void Post(PostMessageId, intptr_t, intptr_t) override {
        const std::lock_guard lock(mutex_);
        ++posts_;
        at_ = BenchClock::now();
        cv_.notify_all();
    }
    // The time of the next post.
    BenchClock::time_point Next() {
        std::unique_lock lock(mutex_);
        const int seen = seen_++;
        cv_.wait(lock, [&] { return posts_ > seen; });
        return at_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    int posts_ = 0;
    int seen_ = 0;
    BenchClock::time_point at_;
};

CSiltaTriggerSetup OneTrigger() {
    CSiltaTriggerSetup setup;
    setup.rs232Enabled = 1;
    setup.midiEnabled = 1;
    setup.midiDevice = u"Keys";
    setup.rs232Port = u"COM1";
    setup.entries[9].sequence = {0x01, 0x5A};
    setup.entries[9].count = 2;
    setup.entries[9].program = 5;
    return setup;
}

void BM_SerialTriggerAfterBurst(benchmark::State& state) {
    int master = -1, slave = -1;
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    ::close(slave);
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("trigger_bench_" + std::to_string(::getpid()));
    SettingsStore user(root);
    const std::string path = name;
    (void)user.WriteString(kTriggerComPathKey, "COM1Path", std::u16string(path.begin(), path.end()));
    WaitingPost post;
    CSiltaMacroTriggersEnvironment env;
    env.post = &post;
    env.settings = [&](SettingsScope) { return SettingsStore(root); };
    CSiltaMacroTriggers triggers(std::move(env));
    if (!triggers.OpenTriggerPort(OneTrigger())) {
        state.SkipWithError("the trigger did not open");
        return;
    }
    double beyond = 0;
    for (auto _ : state) {
        const uint8_t bytes[] = {0x01, 0x5A};
        const auto written = BenchClock::now();
        (void)!::write(master, bytes, sizeof bytes);
        const auto posted = post.Next();
        const std::chrono::duration<double> took = posted - written;
        state.SetIterationTime(took.count());
        beyond += took.count() * 1000 - double(kBenchSilence.count());
    }
    state.counters["beyond_silence_ms"] = benchmark::Counter(beyond / double(state.iterations()));
    triggers.CloseTriggerPort();
    ::close(master);
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_SerialTriggerAfterBurst)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The silence itself: a poll that times out on an idle line.
void BM_BareSilence(benchmark::State& state) {
    int pipes[2];
    if (::pipe(pipes) != 0) return;
    for (auto _ : state) {
        pollfd p{pipes[0], POLLIN, 0};
        benchmark::DoNotOptimize(::poll(&p, 1, int(kBenchSilence.count())));
    }
    ::close(pipes[0]);
    ::close(pipes[1]);
}
BENCHMARK(BM_BareSilence)->Unit(benchmark::kMillisecond)->Iterations(10);

// A program change handed over by the MIDI system's thread until the post.
void BM_MidiTriggerFromMessage(benchmark::State& state) {
    WaitingPost post;
    CSiltaMidiTriggerInputFake* fake = nullptr;
    CSiltaMacroTriggersEnvironment env;
    env.post = &post;
    env.midiInput = [&] {
        auto input = std::make_unique<CSiltaMidiTriggerInputFake>(std::vector<std::u16string>{u"Keys"});
        fake = input.get();
        return input;
    };
    CSiltaMacroTriggers triggers(std::move(env));
    if (!triggers.OpenTriggerMidiInput(OneTrigger())) {
        state.SkipWithError("the MIDI trigger did not open");
        return;
    }
    const uint8_t message[] = {0xC0, 0x05};
    for (auto _ : state) {
        std::thread sender([&] { (void)fake->Deliver(message); });
        benchmark::DoNotOptimize(post.Next());
        sender.join();
    }
}
BENCHMARK(BM_MidiTriggerFromMessage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace silta
