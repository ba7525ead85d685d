// One poll update of the largest network (24 devices, every MADI stream at 64 channels)
// in the real client window, online, a device selected so the page view shows its pages:
//   WindowNetworkUpdate/tab:    NetworkChanged posted through the main frame's post target
//                               and handled by the event loop (document event, then hint 1:
//                               the tree rebuilt, the info pane, the pages refreshed), then
//                               the repaint that follows (paints: widgets painted per update),
//                               with the page of each tab shown in turn.
//   WindowNetworkUpdateHandled: the frame's handler called directly: the same work without
//                               the queue and without the repaint.
//   CoreApplyUpdate:            the online session applying the update frame to the
//                               document's network (the receive thread's share).
//   VideoTabsUpdate/tab:        on 24 type-69 devices, the page view's refresh of hint 1
//                               with a video tab shown (video inputs, outputs, matrix)
//                               and the repaint that follows; the update applied to the
//                               model first, timed apart (apply_ms).
//   VideoApplyUpdate:           that update alone (every device's video set with new
//                               levels): ReadUpdate under the network lock.
//   VideoMatrixBuild:           the video matrix page built for a type-69 device (40 by 40).
//   WindowChangeHint/tab/hint:  a change of the document heard by the views with 24 floaters
//                               open: a macro ran (hint 19), the structure changed (4),
//                               multiple channels or a reset (5), with nothing changed in the
//                               network; then the repaint (refresh_ms, repaint_ms).
// Each update carries new levels. Target: the GUI work under 5 ms, a fifth of the fastest
// 25 ms poll period; the counter period_share is the time per update over 25 ms. The
// counter peak_rss_mb is the process's peak resident memory so far (target: under 150 MB
// online with the largest network open).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTreeWidgetItem>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/offscreen_app.h"
#include "bench/poll_update.h"
#include "bench/update_timing.h"
#include "client/core/options/options.h"
#include "client/window/frame/application.h"
#include "client/window/floaters/floaters.h"
#include "client/window/frame/child_frame.h"
#include "client/window/frame/document_window.h"
#include "client/window/frame/main_frame.h"
#include "client/window/pages/page_view.h"
#include "client/window/frame/post_event.h"
#include "client/window/tree/tree_view.h"
#include "client/window/frame/control_modules.h"
#include "client/window/pages/video_io_pages.h"
#include "client/window/pages/video_matrix_page.h"
#include "client/window/pages/video_status_page.h"
#include "model/text/script_format.h"
#include "platform/settings_store.h"
#include "tests/client/core/options/secret_store_fake.h"
#include "tests/support_gui/prompt_fake.h"
#include "tests/support_gui/view_host_fake.h"

namespace silta {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFastestPollMs = 25.0;
constexpr uint8_t kSelectedSlot = 0;
// Level shifts of the updates in turn: the meters show the mean of the last two samples,
// so two alternating updates would leave them still.
constexpr std::array<int, 4> kLevelShifts = {0, 10, 20, 30};

// Settings roots of their own, so that start-up reads no one's profile and asks nothing.
class SettingsRoots {
public:
    SettingsRoots() {
        std::string pattern = fs::temp_directory_path() / "silta-window-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        top_ = pattern;
        ok_ = ::setenv("SILTAVOX_SYSTEM_DIR", (top_ / "machine").c_str(), 1) == 0 &&
              ::setenv("XDG_CONFIG_HOME", (top_ / "user").c_str(), 1) == 0 &&
              SettingsStore(top_ / "machine").WriteDword(CSiltaOptions::kSettingsKey, "CheckOnlineModeAtStartup", 0);
    }
    ~SettingsRoots() {
        std::error_code ec;
        if (!top_.empty()) fs::remove_all(top_, ec);
    }
    SettingsRoots(const SettingsRoots&) = delete;
    SettingsRoots& operator=(const SettingsRoots&) = delete;
    bool Ok() const { return ok_; }

private:
    fs::path top_;
    bool ok_ = false;
};

// Counts the main frame's posted messages as they reach it, and every widget's paints.
class EventCounter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == CSiltaPostEvent::kType) ++posts;
        else if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
    int64_t posts = 0;
    int64_t paints = 0;
};

// The client after start-up, online with the largest network on a silent server end.
class OnlineClient {
public:
    OnlineClient() {
        bench::OffscreenApp();
        if (!roots_.Ok()) return;
        app_ = std::make_unique<CSiltaApp>(
            CSiltaAppEnvironment{.prompt = &prompt_, .secrets = std::make_shared<test::FakeSecretStore>()});
        if (!app_->InitInstance({}) || !app_->ActiveDocumentWindow()) return;
        window_ = app_->ActiveDocumentWindow();
        CSiltaNetwork& network = window_->Document().network;
        // An administrator: the pages show every meter.
        CSiltaPrivileges administrator;
        administrator.category = CSiltaPrivileges::kAdministrator;
        app_->Server().SetPrivileges(administrator);
        if (!bench::ReadLargestNetwork(network) || !server_.Connect(app_->Server()) ||
            !app_->Session().Start(network, nullptr, CSiltaUser{}, 0, app_->Server()))
            return;
        // Going online rebuilds the views for the new structure; then the tree selects.
        Frame().HandlePost(PostMessageId::NetworkChanged, 1, 0);
        CSiltaTreeView& tree = window_->Frame()->Tree();
        QTreeWidgetItem* device = tree.FindDeviceItem(kSelectedSlot);
        if (device == nullptr) return;
        tree.setCurrentItem(device);
        // The first of its entries that offers the port pages (inputs, outputs, matrix).
        for (int i = 0; i < device->childCount() && PageView().TabBar().count() < 4; ++i) {
            tree.setCurrentItem(device->child(i));
            QCoreApplication::processEvents();
        }
        QCoreApplication::instance()->installEventFilter(&events_);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        for (size_t i = 0; i < updates_.size(); ++i) updates_[i] = bench::PollUpdate(kLevelShifts[i]);
        ready_ = PageView().ShownPage().has_value() && !PageView().Tabs().empty() && prompt_.messages.empty() &&
                 std::ranges::all_of(updates_, [](const CSiltaDataBuffer& b) { return b.Length() > 0; });
    }
    ~OnlineClient() {
        if (!app_) return;
        QCoreApplication::removePostedEvents(&Frame());
        (void)app_->Session().Stop();
        app_.reset();
    }
    OnlineClient(const OnlineClient&) = delete;
    OnlineClient& operator=(const OnlineClient&) = delete;

    bool Ready() const { return ready_; }
    CSiltaApp& App() { return *app_; }
    CSiltaMainFrame& Frame() { return *app_->MainFrame(); }
    CSiltaView& PageView() { return window_->Frame()->PageView(); }
    // Shows the page of tab `tab` as a click on the tab would; its text, empty when there
    // is no such tab.
    QString ShowTab(int tab) {
        if (tab < 0 || tab >= PageView().TabBar().count()) return {};
        PageView().TabBar().setCurrentIndex(tab);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        return PageView().TabBar().tabText(tab);
    }
    CSiltaNetwork& Network() { return window_->Document().network; }
    CSiltaDocumentWindow& Window() { return *window_; }
    int64_t PostsSeen() const { return events_.posts; }
    int64_t Paints() const { return events_.paints; }

    // The next update frame, its levels other than the last one's.
    CSiltaDataBuffer& NextUpdate() {
        next_ = (next_ + 1) % updates_.size();
        (void)updates_[next_].SetReadPosition(0);
        return updates_[next_];
    }
    // The model's side of an update without the session's post.
    [[nodiscard]] bool ApplyQuietly() {
        CSiltaDataBuffer& update = NextUpdate();
        (void)update.SetReadPosition(1);
        uint8_t changed = 0;
        CSiltaNetworkLock lock(Network());
        return Network().ReadUpdate(update, &changed) && changed == 0;
    }

private:
    SettingsRoots roots_;
    test::CSiltaScriptedPrompt prompt_;
    std::unique_ptr<CSiltaApp> app_;
    CSiltaDocumentWindow* window_ = nullptr;
    bench::SilentServerEnd server_;
    EventCounter events_;
    std::array<CSiltaDataBuffer, kLevelShifts.size()> updates_;
    size_t next_ = 0;
    bool ready_ = false;
};

// One client for the whole run, gone before the QApplication.
OnlineClient& Client() { return bench::KeptForRun<OnlineClient>(); }

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The process's peak resident set (VmHWM) in MB; 0 when /proc does not say.
double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmHWM:")) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

void ReportPeriodShare(benchmark::State& state, double totalMs) {
    const double perUpdate = totalMs / double(std::max<int64_t>(1, state.iterations()));
    state.counters["ms_per_update"] = perUpdate;
    state.counters["period_share"] = perUpdate / kFastestPollMs;
}

void BM_WindowNetworkUpdate(benchmark::State& state) {
    OnlineClient& client = Client();
    if (!client.Ready()) return state.SkipWithError("the client window is not set up");
    const QString tab = client.ShowTab(int(state.range(0)));
    if (tab.isEmpty()) return state.SkipWithError("no such tab");
    state.SetLabel(tab.toStdString());
    double handledMs = 0, paintMs = 0;
    const int64_t paints = client.Paints();
    for (auto _ : state) {
        if (!client.ApplyQuietly()) return state.SkipWithError("update not applied");
        const int64_t before = client.PostsSeen();
        const Clock::time_point t0 = Clock::now();
        client.Frame().Post(PostMessageId::NetworkChanged, 0, 0);
        while (client.PostsSeen() == before) QCoreApplication::processEvents();
        const Clock::time_point t1 = Clock::now();
        // The repaints the update asked for.
        QCoreApplication::processEvents();
        const Clock::time_point t2 = Clock::now();
        handledMs += Millis(t1 - t0);
        paintMs += Millis(t2 - t1);
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
    }
    const double n = double(std::max<int64_t>(1, state.iterations()));
    state.counters["handled_ms"] = handledMs / n;
    state.counters["repaint_ms"] = paintMs / n;
    state.counters["paints"] = double(client.Paints() - paints) / n;
    state.counters["peak_rss_mb"] = PeakResidentMb();
    ReportPeriodShare(state, handledMs + paintMs);
}
// One run per tab of the selected J47 stream: inputs, outputs (unrouted: the meters stay),
// matrix.
BENCHMARK(BM_WindowNetworkUpdate)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_WindowNetworkUpdateHandled(benchmark::State& state) {
    OnlineClient& client = Client();
    if (!client.Ready()) return state.SkipWithError("the client window is not set up");
    double totalMs = 0;
    for (auto _ : state) {
        if (!client.ApplyQuietly()) return state.SkipWithError("update not applied");
        const Clock::time_point t0 = Clock::now();
        client.Frame().HandlePost(PostMessageId::NetworkChanged, 0, 0);
        const Clock::time_point t1 = Clock::now();
        totalMs += Millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    // Nothing is painted here: the views' repaint requests go with the loop.
    QCoreApplication::processEvents();
    ReportPeriodShare(state, totalMs);
}
BENCHMARK(BM_WindowNetworkUpdateHandled)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CoreApplyUpdate(benchmark::State& state) {
    OnlineClient& client = Client();
    if (!client.Ready()) return state.SkipWithError("the client window is not set up");
    CSiltaSSessionOnline& session = client.App().Session();
    double totalMs = 0;
    for (auto _ : state) {
        CSiltaDataBuffer& update = client.NextUpdate();
        const Clock::time_point t0 = Clock::now();
        if (!session.Process(update)) return state.SkipWithError("update not processed");
        const Clock::time_point t1 = Clock::now();
        totalMs += Millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        // The window's share is measured above: drop the session's post untimed.
        QCoreApplication::removePostedEvents(&client.Frame(), CSiltaPostEvent::kType);
    }
    ReportPeriodShare(state, totalMs);
    state.counters["update_bytes"] = double(client.NextUpdate().Length());
}
BENCHMARK(BM_CoreApplyUpdate)->Unit(benchmark::kMicrosecond)->UseManualTime();

// ---- The video tabs.

constexpr DeviceTypeCode kVideoBenchType = 69;

// 24 type-69 devices, every video channel named, output k fed by input k; the levels move
// with `shift`, so every update changes every row's power (lock, format and cable stay,
// as they do between most polls).
std::unique_ptr<CSiltaNetwork> VideoBenchNetwork(int shift) {
    auto network = std::make_unique<CSiltaNetwork>();
    for (int slot = 0; slot < bench::kLargestDevices; ++slot) {
        if (!network->SetDevice(kVideoBenchType, uint8_t(slot))) return nullptr;
        CSiltaDevice& d = *network->GetDevice(slot);
        d.SetName(u"Video hub");
        CSiltaVideoChannelSet& v = d.Video();
        for (int ch = 0; ch < CSiltaVideoChannelSet::kChannelCount; ++ch) {
            std::u16string name;
            AppendFormat(name, u"ID %u video %02d", {Arg(slot + 1), Arg(ch + 1)});
            (void)v.SetName(ch, name);
            (void)v.SetLevel(ch, -2.0f - float((ch + shift) % 35));
            (void)v.SetStatusFlag(ch, uint8_t(ch % 3 != 0));
            (void)v.SetStatusCode(ch, uint8_t(ch % 4));
            (void)v.SetStatusValue(ch, uint16_t(10 + ch));
        }
        for (int k = 0; k < v.GetOutputCount(); ++k) (void)v.SetSource(v.FindOutput(k), k % v.GetInputCount());
    }
    return network;
}

CSiltaDataBuffer VideoBenchUpdate(int shift) {
    std::unique_ptr<CSiltaNetwork> server = VideoBenchNetwork(shift);
    CSiltaDataBuffer b;
    if (!server) return b;
    CSiltaNetworkLock lock(*server);
    server->online = 1;
    for (int slot = 0; slot < bench::kLargestDevices; ++slot) server->GetDevice(slot)->videoChanged = 1;
    if (!b.WriteByte(4) || !server->WriteUpdateBlock(b)) b = CSiltaDataBuffer{};
    return b;
}

// The page view with the four video pages on the GUI tests' view host, online as an
// administrator, the first device selected.
class VideoTabs {
public:
    VideoTabs() {
        bench::OffscreenApp();
        // The panel module registered where the machine settings are (a folder of our own
        // when the window's client has not set one).
        if (std::getenv("SILTAVOX_SYSTEM_DIR") == nullptr &&
            (!modules_.isValid() || ::setenv("SILTAVOX_SYSTEM_DIR", modules_.path().toLocal8Bit().constData(), 1) != 0))
            return;
        if (!EnsureControlModulesRegistered().isEmpty()) return;
        std::unique_ptr<CSiltaNetwork> server = VideoBenchNetwork(0);
        CSiltaDataBuffer full;
        {
            CSiltaNetworkLock lock(*server);
            server->online = 1;
            if (!server->WriteNetworkBlock(full)) return;
        }
        {
            CSiltaNetworkLock lock(host_.document.network);
            if (!host_.document.network.ReadNetworkBlock(full)) return;
        }
        host_.sessionRunning = true;
        host_.privileges.category = CSiltaPrivileges::kAdministrator;
        host_.options.GUIEnableFlags = 0xFF;
        if (!host_.document.SelectDevice(0)) return;
        view_ = std::make_unique<CSiltaView>(host_);
        view_->SetPage(PageKind::kVideoStatus, new CSiltaVideoForm(host_));
        view_->SetPage(PageKind::kVideoInputs, new CSiltaVideoInputForm(host_));
        view_->SetPage(PageKind::kVideoOutputs, new CSiltaVideoOutputForm(host_));
        matrix_ = view_->SetPage(PageKind::kVideoMatrix, new CSiltaVideoMatrixForm(host_));
        view_->resize(1400, 900);
        view_->show();
        view_->InitialUpdate();
        for (size_t i = 0; i < updates_.size(); ++i) updates_[i] = VideoBenchUpdate(kLevelShifts[i]);
        QCoreApplication::instance()->installEventFilter(&events_);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        ready_ = !matrix_->IsPanelHidden() &&
                 std::ranges::all_of(updates_, [](const CSiltaDataBuffer& b) { return b.Length() > 0; });
    }
    ~VideoTabs() { QCoreApplication::instance()->removeEventFilter(&events_); }
    VideoTabs(const VideoTabs&) = delete;
    VideoTabs& operator=(const VideoTabs&) = delete;

    bool Ready() const { return ready_; }
    CSiltaView& View() { return *view_; }
    CSiltaVideoMatrixForm& Matrix() { return *matrix_; }
    int64_t Paints() const { return events_.paints; }
    QString ShowTab(int tab) {
        if (tab < 0 || tab >= view_->TabBar().count()) return {};
        view_->TabBar().setCurrentIndex(tab);
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        return view_->TabBar().tabText(tab);
    }
    // The model's side of the next update, as the session applies it.
    [[nodiscard]] bool Apply() {
        next_ = (next_ + 1) % updates_.size();
        CSiltaDataBuffer& update = updates_[next_];
        (void)update.SetReadPosition(1);
        uint8_t changed = 0;
        CSiltaNetworkLock lock(host_.document.network);
        return host_.document.network.ReadUpdate(update, &changed) && changed == 0;
    }

private:
    QTemporaryDir modules_;
    test::CSiltaRecordingViewHost host_;
    std::unique_ptr<CSiltaView> view_;
    CSiltaVideoMatrixForm* matrix_ = nullptr;
    EventCounter events_;
    std::array<CSiltaDataBuffer, kLevelShifts.size()> updates_;
    size_t next_ = 0;
    bool ready_ = false;
};

VideoTabs& Video() { return bench::KeptForRun<VideoTabs>(); }

void BM_VideoTabsUpdate(benchmark::State& state) {
    VideoTabs& video = Video();
    if (!video.Ready()) return state.SkipWithError("the video tabs are not set up");
    const QString tab = video.ShowTab(int(state.range(0)));
    if (tab.isEmpty()) return state.SkipWithError("no such tab");
    state.SetLabel(tab.toStdString());
    const int64_t paints = video.Paints();
    const bench::UpdateTimes t = bench::TimeUpdates(
        state, [&] { return video.Apply(); }, [&] { video.View().OnUpdate(nullptr, kHintValuesChanged, nullptr); },
        [] { QCoreApplication::processEvents(); });
    state.counters["paints"] = double(video.Paints() - paints) / double(std::max<int64_t>(1, state.iterations()));
    // The share is per iteration: the sum of the means times the iterations.
    ReportPeriodShare(state, (t.refreshMs + t.paintMs) * double(std::max<int64_t>(1, state.iterations())));
}
// The device item's tabs of type 69: Status, Video inputs, Video outputs, Video matrix, ...
BENCHMARK(BM_VideoTabsUpdate)->DenseRange(1, 3)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_VideoApplyUpdate(benchmark::State& state) {
    VideoTabs& video = Video();
    if (!video.Ready()) return state.SkipWithError("the video tabs are not set up");
    double totalMs = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        if (!video.Apply()) return state.SkipWithError("update not applied");
        const Clock::time_point t1 = Clock::now();
        totalMs += Millis(t1 - t0);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    ReportPeriodShare(state, totalMs);
}
BENCHMARK(BM_VideoApplyUpdate)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_VideoMatrixBuild(benchmark::State& state) {
    VideoTabs& video = Video();
    if (!video.Ready()) return state.SkipWithError("the video tabs are not set up");
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        video.Matrix().BuildMatrix();
        const Clock::time_point t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.counters["rows"] = video.Matrix().Rules().Rows();
    state.counters["columns"] = video.Matrix().Rules().Columns();
}
BENCHMARK(BM_VideoMatrixBuild)->Unit(benchmark::kMillisecond)->UseManualTime();

// ---- A change of the document heard by every view.

constexpr int kBenchFloaters = 24;

void BM_WindowChangeHint(benchmark::State& state) {
    OnlineClient& client = Client();
    if (!client.Ready()) return state.SkipWithError("the client window is not set up");
    const QString tab = client.ShowTab(int(state.range(0)));
    if (tab.isEmpty()) return state.SkipWithError("no such tab");
    const auto hint = uint32_t(state.range(1));
    CSiltaFloaters& floaters = *client.App().Floaters();
    for (int ch = int(floaters.List().size()); ch < kBenchFloaters; ++ch) floaters.ShowFloatingMeter(true, kSelectedSlot, ch);
    if (floaters.List().size() != size_t(kBenchFloaters)) return state.SkipWithError("the floaters are not open");
    state.SetLabel(tab.toStdString() + " hint " + std::to_string(hint));
    // Nothing to apply: the change is the hint alone.
    const bench::UpdateTimes t = bench::TimeUpdates(
        state, [] { return true; }, [&] { client.Window().UpdateAllViews(nullptr, hint, nullptr); },
        [] { QCoreApplication::processEvents(); });
    ReportPeriodShare(state, (t.refreshMs + t.paintMs) * double(std::max<int64_t>(1, state.iterations())));
}
// Tabs inputs, outputs, matrix; hints 19, 4, 5.
BENCHMARK(BM_WindowChangeHint)
    ->ArgsProduct({{0, 1, 2}, {19, 4, 5}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(20);

}  // namespace
}  // namespace silta

SILTA_OFFSCREEN_BENCHMARK_MAIN()
