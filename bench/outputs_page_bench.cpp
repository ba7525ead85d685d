// The outputs page of a J47 in the largest network (24 J47s, every MADI stream at 64
// channels), online as an administrator with the meters on, for one poll update at the
// fastest poll period, 25 ms. Every shown output takes its source from an input of
// another device, and the updates' levels are such that the meters' two-sample average
// moves on every row with each update.
//   OutputsPageUpdate:             the page's share of hint 1 (RefreshRowStates: rights,
//                                  row enables, the gain levers, every row's meter from
//                                  its source's level) and the repaints it asks for, as
//                                  the event loop paints them. Each iteration first
//                                  applies the update to the model, timed apart
//                                  (apply_ms), so both show side by side.
//   OutputsPageUpdateWholeRepaint: the same with the whole page repainted, as an expose
//                                  would paint it.
//   OutputsApplyUpdate:            the update alone: ReadUpdate under the network lock.
// RefreshSources and RefreshGains run on other hints (a routing or gain echo, a pending
// refresh), not per update. The counter period_share is the page's time over 25 ms;
// with_apply_share adds the apply.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

#include "bench/offscreen_app.h"
#include "bench/poll_update.h"
#include "bench/update_timing.h"
#include "client/core/pages/page_rights.h"
#include "client/widgets/level_meter.h"
#include "client/window/frame/control_modules.h"
#include "client/window/pages/outputs_page.h"
// GCC 12 sees the scripted prompt's optional names as maybe uninitialized once inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "tests/support_gui/view_host_fake.h"
#pragma GCC diagnostic pop

namespace silta {
namespace {


constexpr double kFastestPollMs = 25.0;
constexpr uint8_t kShownSlot = 0;
// Level shifts of the updates in turn: far enough apart that no two running pairs average alike.
constexpr std::array<int, 4> kLevelShifts = {0, 10, 20, 30};

// Counts every widget's paints.
class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int64_t paints = 0;
};

// The page on the largest network, shown offscreen at its content size, its gain panel
// loaded from the build's module registered in a machine-settings folder of its own.
class OutputsPage {
public:
    OutputsPage() {
        bench::OffscreenApp();
        if (!modules_.isValid() || ::setenv("SILTAVOX_SYSTEM_DIR", modules_.path().toLocal8Bit().constData(), 1) != 0 ||
            !EnsureControlModulesRegistered().isEmpty())
            return;
        CSiltaNetwork& network = host_.document.network;
        if (!bench::ReadLargestNetwork(network)) return;
        host_.sessionRunning = true;
        host_.privileges.category = CSiltaPrivileges::kAdministrator;
        host_.options.GUIEnableFlags = 0xFF;
        if (!host_.document.SelectDevice(kShownSlot)) return;
        page_ = std::make_unique<CSiltaOutputsForm>(host_);
        page_->RebuildOutputs();
        RouteShownOutputs();
        page_->RefreshSources();
        page_->resize(page_->ContentWidth(), page_->ContentHeight());
        page_->show();
        for (size_t i = 0; i < updates_.size(); ++i) updates_[i] = bench::PollUpdate(kLevelShifts[i]);
        QCoreApplication::instance()->installEventFilter(&counter_);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        // Every update in turn must move the last row's meter, or nothing is measured.
        if (page_->RowCount() == 0) return;
        CSiltaLevel& meter = *page_->Level(page_->RowCount() - 1);
        for (size_t i = 0; i <= 2 * updates_.size(); ++i) {
            const int before = meter.Value();
            if (!Apply()) return;
            page_->RefreshRowStates();
            if (i > 0 && meter.Value() == before) return;
        }
        QCoreApplication::processEvents();
        ready_ = true;
    }
    ~OutputsPage() { QCoreApplication::instance()->removeEventFilter(&counter_); }
    OutputsPage(const OutputsPage&) = delete;
    OutputsPage& operator=(const OutputsPage&) = delete;

    bool Ready() const { return ready_; }
    CSiltaOutputsForm& Page() { return *page_; }
    int64_t Paints() const { return counter_.paints; }

    // The model's side of the next update, as the session applies it.
    [[nodiscard]] bool Apply() {
        next_ = (next_ + 1) % updates_.size();
        CSiltaDataBuffer& update = updates_[next_];
        (void)update.SetReadPosition(1);
        uint8_t changed = 0;
        CSiltaNetwork& network = host_.document.network;
        CSiltaNetworkLock lock(network);
        return network.ReadUpdate(update, &changed) && changed == 0;
    }

private:
    // Output n of the shown device takes input n of the next device round the ring.
    void RouteShownOutputs() {
        CSiltaNetwork& network = host_.document.network;
        CSiltaNetworkLock lock(network);
        CSiltaDevice& shown = *network.GetDevice(kShownSlot);
        for (int n = 0; n < int(shown.GetOutputCount(kAllChannelsKind)); ++n) {
            const auto from = uint8_t(1 + n % (bench::kLargestDevices - 1));
            shown.SetSource(shown.OutputToChannel(n), {from, uint16_t(n)});
        }
    }

    QTemporaryDir modules_;
    test::CSiltaRecordingViewHost host_;
    std::unique_ptr<CSiltaOutputsForm> page_;
    PaintCounter counter_;
    std::array<CSiltaDataBuffer, kLevelShifts.size()> updates_;
    size_t next_ = 0;
    bool ready_ = false;
};

// One page for the whole run, gone before the QApplication.
OutputsPage& Shared() { return bench::KeptForRun<OutputsPage>(); }

// Apply, refresh and paint in turn; the iteration's time is the page's share.
template <class Paint>
void PageUpdate(benchmark::State& state, Paint paint) {
    OutputsPage& page = Shared();
    if (!page.Ready()) return state.SkipWithError("the outputs page is not set up");
    const int64_t paints = page.Paints();
    const bench::UpdateTimes t = bench::TimeUpdates(
        state, [&] { return page.Apply(); }, [&] { page.Page().RefreshRowStates(); }, [&] { paint(page.Page()); });
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["paints"] = double(page.Paints() - paints) / n;
    state.counters["rows"] = page.Page().RowCount();
    state.counters["period_share"] = (t.refreshMs + t.paintMs) / kFastestPollMs;
    state.counters["with_apply_share"] = (t.applyMs + t.refreshMs + t.paintMs) / kFastestPollMs;
}

void BM_OutputsPageUpdate(benchmark::State& state) {
    PageUpdate(state, [](CSiltaOutputsForm&) { QCoreApplication::processEvents(); });
}
BENCHMARK(BM_OutputsPageUpdate)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_OutputsPageUpdateWholeRepaint(benchmark::State& state) {
    PageUpdate(state, [](CSiltaOutputsForm& page) { page.repaint(); });
    QCoreApplication::processEvents();
}
BENCHMARK(BM_OutputsPageUpdateWholeRepaint)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_OutputsApplyUpdate(benchmark::State& state) {
    OutputsPage& page = Shared();
    if (!page.Ready()) return state.SkipWithError("the outputs page is not set up");
    for (auto _ : state) {
        if (!page.Apply()) return state.SkipWithError("update not applied");
    }
}
BENCHMARK(BM_OutputsApplyUpdate)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace silta

SILTA_OFFSCREEN_BENCHMARK_MAIN()
