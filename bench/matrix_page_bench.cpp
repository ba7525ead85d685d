// The matrix page on the largest matrix: all 512 outputs of a J47 (the device selected,
// no port) against the 23 other J47s of the largest network, each mapped on the ring and
// visible from the shown one; together they take the ring's whole audio input map, 255
// blocks of 8 (2,040 columns, as patchpanel_bench's largest). The real patch panel
// module, registered in a settings folder of the bench's own, at graphic size 12 in a
// full-screen page area (a 1920 x 1080 scroll area), offline:
//   MatrixPageBuildAndFirstPaint: BuildMatrix (fields, stripes, every label and target
//                                 through the control's dispatch) and the first paint of
//                                 what the screen shows.
//   MatrixPageRoutingEcho/x:      one output's source changed in the model, the page's
//                                 UpdateRowTarget for that channel (hint 16) and the
//                                 panel repainted; the page scrolled to x.
//   MatrixPageHoverRepaint/x:     a mouse move to another cell over the panel and the
//                                 repaint.
// patchpanel_bench paints a matrix of the same size without the page around it.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>

#include "bench/offscreen_app.h"
#include "bench/poll_update.h"
#include "client/widgets/patch_panel.h"
#include "client/window/pages/matrix_page.h"
#include "controls/common/module_registration.h"
#include "controls/host/control_loader.h"
#include "controls/host/plugin_dirs.h"
#include "model/settings/system_setup.h"
// GCC 12 sees the scripted prompt's optional names as maybe uninitialized once inlined here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "tests/support_gui/view_host_fake.h"
#pragma GCC diagnostic pop

namespace silta {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr uint8_t kShownSlot = 0;
constexpr int kSizeIndex = 12;
const QSize kScreen(1920, 1080);
constexpr int kMapColumns = 255 * 8;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The page in its area, built once; the benchmarks rebuild or scroll it.
class MatrixPage {
public:
    MatrixPage() {
        if (!RegisterPanel()) return;
        CSiltaNetwork& network = host_.document.network;
        if (!bench::ReadLargestNetwork(network)) return;
        MapEveryDevice(network);
        if (!host_.document.SelectDevice(kShownSlot)) return;
        area_.setFrameShape(QFrame::NoFrame);
        area_.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area_.resize(kScreen);
        auto page = std::make_unique<CSiltaMatrixForm>(host_, nullptr, &*loader_);
        page_ = page.get();
        area_.setWidget(page.release());
        page_->SetPanelSize(kSizeIndex);
        area_.show();
        Build();
        QApplication::processEvents();
        ready_ = !page_->IsPanelHidden() && Panel().HasControl() && page_->Layout().rows > 0 &&
                 page_->Layout().deviceOfField.size() == size_t(bench::kLargestDevices - 1) && Columns() == kMapColumns;
    }
    MatrixPage(const MatrixPage&) = delete;
    MatrixPage& operator=(const MatrixPage&) = delete;

    bool Ready() const { return ready_; }
    CSiltaMatrixForm& Page() { return *page_; }
    CSiltaPatchPanel& Panel() { return page_->Panel(); }
    QWidget& Control() { return *Panel().Control(); }
    QScrollArea& Area() { return area_; }
    CSiltaNetwork& Network() { return host_.document.network; }

    // The page view's build: the panel, then the page at its content size.
    void Build() {
        page_->BuildMatrix();
        page_->resize(page_->ContentWidth(), page_->ContentHeight());
    }
    // Scrolls to `x` (at most the end) and lets the area settle; the part of the control shown.
    QRect ScrollTo(int x) {
        area_.horizontalScrollBar()->setValue(x);
        area_.verticalScrollBar()->setValue(0);
        QApplication::processEvents();
        return Control().visibleRegion().boundingRect();
    }
    int Columns() const {
        const CSiltaMatrixLayout& layout = page_->Layout();
        return std::accumulate(layout.columnsOfDevice.begin(), layout.columnsOfDevice.end(), 0);
    }

private:
    // The patch panel module of the build registered in a machine-settings folder of the
    // bench's own: the module writes where the environment points, the loader reads there.
    bool RegisterPanel() {
        if (!settings_.isValid()) return false;
        const fs::path root = fs::path(settings_.path().toStdString()) / "system";
        std::error_code ec;
        fs::create_directories(root, ec);
        if (ec || ::setenv("SILTAVOX_SYSTEM_DIR", root.c_str(), 1) != 0) return false;
        const fs::path plugins = controls::BuiltInPluginDirs().back();
        loader_.emplace(SettingsStore(root), std::vector<fs::path>{plugins});
        return loader_->RunRegistration(plugins / "libSiltaPatchPanel.so", true) == controls::kRegisterOk;
    }
    // The other devices share the map's 255 blocks, 11 each and 12 for the first two
    // (21 x 88 + 2 x 96 inputs); the shown one routes from all of them.
    static void MapEveryDevice(CSiltaNetwork& network) {
        CSiltaNetworkLock lock(network);
        for (uint8_t slot = 0; slot < bench::kLargestDevices; ++slot) {
            if (slot == kShownSlot) continue;
            SetAudioInputMapEntry(network.globalSetup, slot, slot <= 2 ? 96 : 88);
            network.SetMatrixVisible(kShownSlot, slot);
        }
        network.ApplyAudioInputMap();
    }

    QApplication& app_ = bench::OffscreenApp();  // before the area
    QTemporaryDir settings_;
    std::optional<controls::ControlLoader> loader_;
    test::CSiltaRecordingViewHost host_;
    QScrollArea area_;
    CSiltaMatrixForm* page_ = nullptr;  // owned by the area
    bool ready_ = false;
};

// One page for the whole run, gone before the QApplication.
MatrixPage& Shared() { return bench::KeptForRun<MatrixPage>(); }

// Each iteration: `prepare` untimed, then `work` and `paint`, timed apart; the
// iteration's time is both, their means go out as counters named `workName` and paint_ms.
template <class Prepare, class Work, class Paint>
void TimeWorkAndPaint(benchmark::State& state, const char* workName, Prepare prepare, Work work, Paint paint) {
    double workMs = 0, paintMs = 0;
    for (auto _ : state) {
        prepare();
        const Clock::time_point t0 = Clock::now();
        work();
        const Clock::time_point t1 = Clock::now();
        paint();
        const Clock::time_point t2 = Clock::now();
        workMs += Millis(t1 - t0);
        paintMs += Millis(t2 - t1);
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters[workName] = workMs / n;
    state.counters["paint_ms"] = paintMs / n;
}

void BM_MatrixPageBuildAndFirstPaint(benchmark::State& state) {
    MatrixPage& page = Shared();
    if (!page.Ready()) return state.SkipWithError("the matrix page is not set up");
    (void)page.ScrollTo(0);
    TimeWorkAndPaint(
        state, "build_ms", [] {}, [&] { page.Build(); }, [&] { page.Area().repaint(); });
    state.counters["rows"] = page.Page().Layout().rows;
    state.counters["fields"] = double(page.Page().Layout().deviceOfField.size());
    state.counters["columns"] = page.Columns();
    state.counters["panel_width"] = page.Panel().width();
    state.counters["panel_height"] = page.Panel().height();
}
BENCHMARK(BM_MatrixPageBuildAndFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_MatrixPageRoutingEcho(benchmark::State& state) {
    MatrixPage& page = Shared();
    if (!page.Ready()) return state.SkipWithError("the matrix page is not set up");
    const QRect shown = page.ScrollTo(int(state.range(0)));
    CSiltaNetwork& network = page.Network();
    const uint8_t from = page.Page().Layout().deviceOfField.front();
    int channel = -1;
    {
        CSiltaNetworkLock lock(network);
        channel = network.GetDevice(kShownSlot)->OutputToChannel(0);
    }
    uint16_t input = 0;
    // The echo's write, as the session applies it: row 0 between the field's first two inputs.
    const auto write = [&] {
        input ^= 1;
        CSiltaNetworkLock lock(network);
        network.GetDevice(kShownSlot)->SetSource(channel, {from, input});
    };
    TimeWorkAndPaint(
        state, "update_ms", write, [&] { page.Page().UpdateRowTarget(channel); }, [&] { page.Control().repaint(); });
    state.counters["pixels"] = shown.width() * shown.height();
}
BENCHMARK(BM_MatrixPageRoutingEcho)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_MatrixPageHoverRepaint(benchmark::State& state) {
    MatrixPage& page = Shared();
    if (!page.Ready()) return state.SkipWithError("the matrix page is not set up");
    const QRect shown = page.ScrollTo(int(state.range(0)));
    QWidget& control = page.Control();
    int step = 0;
    for (auto _ : state) {
        // Between two cells, so every frame has a new hover cell.
        const QPointF at(shown.x() + 400 + (step % 2) * 40, shown.y() + 300 + (step % 2) * 40);
        ++step;
        QMouseEvent move(QEvent::MouseMove, at, control.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&control, &move);
        control.repaint();
    }
    state.counters["pixels"] = shown.width() * shown.height();
}
BENCHMARK(BM_MatrixPageHoverRepaint)->Arg(0)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace silta

SILTA_OFFSCREEN_BENCHMARK_MAIN()
