// The log window under a burst: 10,000 messages from three threads until the list holds
// the last 512, beside the same burst into the bare pending queue, and one flush of a full
// queue into a full list. Counters: posts made per burst.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEvent>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "bench/offscreen_app.h"
#include "client/core/session/log_window_entries.h"
#include "client/core/options/options.h"
#include "client/widgets/list_control.h"
#include "client/widgets/prompt.h"
#include "client/window/log/log_window.h"
#include "platform/post_target.h"

namespace silta {
namespace {

constexpr int kMessages = 10000;
constexpr int kThreads = 3;

class NoPrompt final : public ISiltaPrompt {
public:
    PromptAnswer Message(QWidget*, const QString&, uint32_t) override { return PromptAnswer::kOk; }
    std::optional<QString> SaveFileName(QWidget*, const CSiltaSaveFileRequest&) override { return std::nullopt; }
    std::optional<QString> OpenFileName(QWidget*, const CSiltaOpenFileRequest&) override { return std::nullopt; }
};

// Stands in for the main frame: a queued event per post, handled on the GUI thread.
class FramePosts final : public QObject, public IPostTarget {
public:
    static constexpr QEvent::Type kLogChanged = QEvent::Type(QEvent::User + 1);

    void Post(PostMessageId, intptr_t wparam, intptr_t) override {
        posts.fetch_add(1, std::memory_order_relaxed);
        lastPopUp.store(wparam, std::memory_order_relaxed);
        QCoreApplication::postEvent(this, std::make_unique<QEvent>(kLogChanged).release());
    }
    bool event(QEvent* e) override {
        if (e->type() != kLogChanged || !log) return QObject::event(e);
        (void)log->OnLogChanged(lastPopUp.load(std::memory_order_relaxed), options);
        return true;
    }

    CSiltaLogDlg* log = nullptr;
    CSiltaOptions options;
    std::atomic<int64_t> posts{0};
    std::atomic<intptr_t> lastPopUp{0};
};

CSiltaLogMessage Sample(int sender, int i) {
    return {u"ID " + std::u16string(1, char16_t(u'1' + sender)) + u"-TN6A: one fiber connection lost. " +
                std::u16string(size_t(i % 7), u'.'),
            std::u16string(i % 3 == 0 ? kLogError : kLogInfo), i % 3 == 0 ? 1 : 0};
}

template <typename Send>
void Burst(Send send) {
    std::vector<std::thread> senders;
    for (int s = 0; s < kThreads; ++s) {
        senders.emplace_back([&send, s] {
            for (int i = s; i < kMessages; i += kThreads) send(Sample(s, i));
        });
    }
    for (std::thread& t : senders) t.join();
}

void BM_LogBurstThreeThreadsIntoTheWindow(benchmark::State& state) {
    bench::OffscreenApp();
    NoPrompt prompt;
    FramePosts frame;
    CSiltaLogDlg log(prompt, nullptr, &frame);
    frame.log = &log;
    log.resize(800, 300);
    log.show();
    int64_t posts = 0;
    for (auto _ : state) {
        log.Clear();
        frame.posts = 0;
        std::atomic<bool> sent{false};
        std::thread burst([&] {
            Burst([&log](const CSiltaLogMessage& m) { log.Receive(m); });
            sent = true;
        });
        // The GUI thread keeps flushing while the senders run, as the client would.
        while (!sent.load() || log.QueuedCount() > 0) QCoreApplication::processEvents();
        burst.join();
        QCoreApplication::processEvents();
        if (log.List().RowCount() != int(kLogCapacity)) state.SkipWithError("the list does not hold 512 rows");
        posts += frame.posts.load();
    }
    state.counters["posts"] = benchmark::Counter(double(posts), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_LogBurstThreeThreadsIntoTheWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the same burst into the bare queue, time stamps included, no widgets.
void BM_LogBurstThreeThreadsIntoTheQueue(benchmark::State& state) {
    for (auto _ : state) {
        CSiltaLogPendingQueue queue;
        Burst([&queue](const CSiltaLogMessage& m) {
            (void)queue.Push({m.text, m.caption, FormatLogTime(LocalTimeNow())}, m.popUp != 0);
        });
        benchmark::DoNotOptimize(queue.TakeAll());
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_LogBurstThreeThreadsIntoTheQueue)->Unit(benchmark::kMillisecond)->UseRealTime();

// The largest single flush: 512 queued entries replace 512 shown rows.
void BM_LogFlushFullQueueIntoFullList(benchmark::State& state) {
    bench::OffscreenApp();
    NoPrompt prompt;
    FramePosts frame;
    CSiltaLogDlg log(prompt, nullptr, &frame);
    log.resize(800, 300);
    log.show();
    for (int i = 0; i < int(kLogCapacity); ++i) log.Receive(Sample(0, i));
    log.Flush();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < int(kLogCapacity); ++i) log.Receive(Sample(1, i));
        state.ResumeTiming();
        log.Flush();
    }
    QCoreApplication::removePostedEvents(&frame);
}
BENCHMARK(BM_LogFlushFullQueueIntoFullList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace silta

SILTA_OFFSCREEN_BENCHMARK_MAIN()
