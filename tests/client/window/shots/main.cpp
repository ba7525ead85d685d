// silta-shots DIR: renders every screen of the client into DIR/<screen>.png, for people
// to look at. The whole application runs offscreen in temporary settings folders:
//   offline  the main window with a fixed demo network, one screen per page set, the
//            tree and the info pane alone;
//   log      the log dock with entries of each kind;
//   dialogs  log-in, "Access denied", the modes dialog (open and workstation-locked),
//            the Connecting dialog while it shows, the About box;
//   pages    the outputs page of each row kind, the matrix page of striped sources,
//            the custom controls, the channel labels' menus (page_shots.cpp);
//   online   a simulated ring behind the real server program: the main window, tree and
//            info pane online, in workstation mode;
//   scale2   the inputs and matrix pages and both panels at QT_SCALE_FACTOR=2, by the
//            program run again as `silta-shots --scale2 DIR`.
// Exit status 1 when a screen fails to render or comes out blank, naming the screen;
// 2 for a wrong command line.

#include <QApplication>
#include <QDockWidget>
#include <QProcess>
#include <QPalette>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolBar>
#include <QTreeWidgetItem>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>

#include "client/core/document/document_commands_ids.h"
#include "client/core/session/log_message.h"
#include "client/core/options/login_fields.h"
#include "client/core/options/options.h"
#include "client/core/app/view_hints.h"
#include "tests/client/window/shots/dialog_shots.h"
#include "tests/client/window/shots/local_settings_shots.h"
#include "tests/client/window/shots/offline_shots.h"
#include "tests/client/window/shots/dialogs2_shots.h"
#include "client/dialogs/matrix_by_name_dialog.h"
#include "client/dialogs/statistics_dialog.h"
#include "client/widgets/list_control.h"
#include "client/dialogs/about_dialog.h"
#include "client/window/frame/application.h"
#include "client/window/frame/child_frame.h"
#include "client/window/frame/document_window.h"
#include "model/device/device.h"
#include "client/dialogs/communication_dialog.h"
#include "client/window/tree/info_form.h"
#include "client/window/log/log_window.h"
#include "client/dialogs/login_dialog.h"
#include "client/window/frame/main_frame.h"
#include "client/dialogs/modes_dialog.h"
#include "client/window/pages/page_view.h"
#include "client/window/pages/video_io_pages.h"
#include "client/window/pages/video_labels.h"
#include "client/window/tree/tree_view.h"
#include "model/options/options_server.h"
#include "tests/client/core/options/secret_store_fake.h"
#include "tests/client/dialogs/communication_dialog_test_clock.h"
#include "tests/client/window/shots/demo_network.h"
#include "tests/client/window/shots/enter_walk.h"
#include "tests/support/source_scan.h"
#include "tests/client/window/shots/floater_shots.h"
#include "tests/client/window/shots/page_shots.h"
#include "tests/client/window/shots/shot_folder.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/server_process.h"
#include "tests/support_gui/prompt_fake.h"
#include "tests/support_ring/ring_script.h"
#include "silta_version.h"

namespace silta::shots {
namespace {

namespace fs = std::filesystem;

const QSize kMainWindowSize(1280, 800);
// Bounds on waits that end at once unless something hangs.
constexpr int kOnlineWaitMs = 20000;
constexpr int kConnectingWaitMs = 10000;
constexpr int kScaledRunMs = 120000;
// The run of the scale-2 screens alone (the program starts itself with it).
constexpr const char* kScaledOption = "--scale2";

// The PC device, a card satellite with modules, a MADI CAT device on one fibre and a
// video device.
constexpr const char* kOnlineRing =
    "0 5  auto 0064 00DD A01-0005 pc  inputmap=020100000000000000000000000000000000000000000000\n"
    "1 30 auto 0010 00DD A01-0006 inputmap=020100000000000000000000000000000000000000000000  "
    "ports=0A5502FFFFFFFFFFFFFFFFFFFFFFFFFF\n"
    "2 61 auto 0020 00DD B02-0210 one-fibre  inputmap=020100000000000000000000000000000000000000000000  "
    "map@0=00000001FFFF  level@0=E6CCB6\n"
    "3 69 auto 0030 00DD A01-0007 inputmap=020100000000000000000000000000000000000000000000"
    " vstatus@0=163803E8100000001000000010000000"
    " vstatus@40=20000000200000002000000020000000\n";
constexpr uint8_t kOneFibreSlot = 2;
// Four video inputs (the first locked, -10 dBm) and four video outputs.
constexpr uint8_t kOnlineVideoSlot = 3;

QString Text(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

// Temporary machine and user settings, set in the environment before anything reads them.
class SettingsFolders {
public:
    SettingsFolders() {
        if (!root_.isValid()) return;
        machine_ = fs::path(root_.path().toStdString()) / "machine";
        const fs::path user = fs::path(root_.path().toStdString()) / "config";
        std::error_code ec;
        fs::create_directories(machine_, ec);
        fs::create_directories(user, ec);
        setenv("SILTAVOX_SYSTEM_DIR", machine_.c_str(), 1);
        setenv("XDG_CONFIG_HOME", user.c_str(), 1);
        valid_ = !ec;
    }
    bool Valid() const { return valid_; }
    const fs::path& Machine() const { return machine_; }
    // The offscreen platform with a screen of `size`: popups and submenus then open where
    // they would beside a window of that size on a desktop, not folded into 800 x 600.
    void UseScreen(QSize size) {
        const char* platform = getenv("QT_QPA_PLATFORM");
        // A configuration the parent run chose is replaced: the scale-2 run has a larger screen.
        if (!valid_ || (platform && !std::string_view(platform).starts_with("offscreen"))) return;
        const fs::path config = Scratch() / "screen.json";
        std::ofstream(config) << "{\"screens\": [{\"name\": \"shots\", \"x\": 0, \"y\": 0, \"width\": " << size.width()
                              << ", \"height\": " << size.height()
                              << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n";
        setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.string()).c_str(), 1);
    }
    fs::path Scratch() const { return fs::path(root_.path().toStdString()); }

    // The client: no start-up question, workstation mode against the server on `port`
    // with the Administrator's installed password; the account remembered, so going online
    // asks nothing.
    bool WriteClientSettings(uint16_t port) {
        SettingsStore machine(SettingsScope::Machine);
        SettingsStore user(SettingsScope::User);
        bool ok = machine.WriteDword(CSiltaOptions::kSettingsKey, "CheckOnlineModeAtStartup", 0);
        ok = machine.WriteDword(CSiltaOptions::kSettingsKey, "WorkstationMode", 1) && ok;
        ok = user.WriteString(CSiltaOptions::kSettingsKey, "UserName", kDefaultAdministratorName) && ok;
        ok = user.WriteDword(CSiltaOptions::kSettingsKey, "RememberPassword", 1) && ok;
        if (port != 0) {
            test::WriteServerSettings(machine_);
            ok = machine.WriteDword(CSiltaOptionsServer::kSettingsKey, "SocketPort", port) && ok;
        }
        return ok;
    }

private:
    QTemporaryDir root_;
    fs::path machine_;
    bool valid_ = false;
};

// The dialogs the application runs modally: the modes dialog takes its fields as they
// are; any other is an unexpected question, refused.
class DialogRunner {
public:
    explicit DialogRunner(QTextStream& out) : out_(out) {}
    int operator()(QDialog& dialog) {
        if (qobject_cast<CSiltaModesDlg*>(&dialog)) return QDialog::Accepted;
        out_ << "unexpected dialog: " << dialog.windowTitle() << '\n';
        ++unexpected;
        return QDialog::Rejected;
    }
    int unexpected = 0;

private:
    QTextStream& out_;
};

class Shots {
public:
    Shots(CSiltaApp& app, ShotFolder& folder, QTextStream& out) : app_(app), folder_(folder), out_(out) {}

    void Offline();
    void LogDock();
    void Dialogs();
    void Online(uint16_t port, const fs::path& scratch, test::SimulatedServer* server);

private:
    CSiltaMainFrame& Frame() const { return *app_.MainFrame(); }
    CSiltaChildFrame* Child() const {
        CSiltaDocumentWindow* window = app_.ActiveDocumentWindow();
        return window ? window->Frame() : nullptr;
    }
    bool Select(CSiltaChildFrame& child, QTreeWidgetItem* item);
    QTreeWidgetItem* Entry(CSiltaChildFrame& child, uint8_t slot, const QString& text) const;
    void GrabDialog(const QString& name, QDialog& dialog);
    void Describe(CSiltaChildFrame& child);
    void OnlineVideoOutputs(CSiltaDocumentWindow& window, CSiltaChildFrame& child);

    CSiltaApp& app_;
    ShotFolder& folder_;
    QTextStream& out_;
};

bool Shots::Select(CSiltaChildFrame& child, QTreeWidgetItem* item) {
    if (!item) return false;
    // As a click would: the tree sends the selection hint to the other views.
    child.Tree().setCurrentItem(item);
    ProcessEventsFor(30);
    return true;
}

QTreeWidgetItem* Shots::Entry(CSiltaChildFrame& child, uint8_t slot, const QString& text) const {
    QTreeWidgetItem* device = child.Tree().FindDeviceItem(slot);
    for (int i = 0; device && i < device->childCount(); ++i)
        if (device->child(i)->text(0) == text) return device->child(i);
    return nullptr;
}

void Shots::Describe(CSiltaChildFrame& child) {
    QStringList tabs;
    for (const std::u16string& tab : child.PageView().TabTexts()) tabs << Text(tab);
    out_ << "  page set " << child.PageView().PageSet() << ", tabs: " << tabs.join(QStringLiteral(" | ")) << '\n';
}

void Shots::Offline() {
    CSiltaDocumentWindow* window = app_.ActiveDocumentWindow();
    CSiltaChildFrame* child = Child();
    if (!window || !child) {
        folder_.Fail(QStringLiteral("offline"), QStringLiteral("no document after start-up"));
        return;
    }
    if (!BuildDemoNetwork(window->Document())) {
        folder_.Fail(QStringLiteral("offline"), QStringLiteral("the demo network could not be built"));
        return;
    }
    window->UpdateAllViews(nullptr, kHintStructureChanged, nullptr);
    child->Tree().expandAll();
    folder_.Grab(QStringLiteral("offline-main-no-selection"), Frame());

    for (const DemoDevice& demo : kDemoDevices) {
        const QString name = QLatin1String(demo.screen);
        if (!Select(*child, child->Tree().FindDeviceItem(demo.slot))) {
            folder_.Fail(name, QStringLiteral("device not in the tree"));
            continue;
        }
        if (folder_.Grab(name, Frame())) Describe(*child);
    }
    // The first device's other pages, as its tabs show them.
    if (Select(*child, child->Tree().FindDeviceItem(kDemoDevices[0].slot))) {
        QTabBar& tabs = child->PageView().TabBar();
        const std::pair<int, const char*> pages[] = {{1, "offline-set0-outputs"}, {2, "offline-set0-matrix"}};
        for (const auto& [tab, screen] : pages) {
            tabs.setCurrentIndex(tab);
            ProcessEventsFor(30);
            folder_.Grab(QLatin1String(screen), Frame());
        }
        tabs.setCurrentIndex(0);
    }
    // The video entry of the video device: the video pages.
    if (Select(*child, Entry(*child, kDemoDevices[5].slot, QStringLiteral("Video")))) {
        if (folder_.Grab(QStringLiteral("offline-set5-video-entry"), Frame())) Describe(*child);
    } else {
        folder_.Fail(QStringLiteral("offline-set5-video-entry"), QStringLiteral("no Video entry in the tree"));
    }

    if (!Select(*child, child->Tree().FindDeviceItem(kColouredSlot))) return;
    folder_.Grab(QStringLiteral("offline-tree"), child->Tree());
    folder_.Grab(QStringLiteral("offline-info"), child->Info());
    folder_.Grab(QStringLiteral("offline-page-view"), child->PageView());
    // The selected device's matrix visibility, with the toolbar's buttons up to date.
    Frame().UpdateCommandUi();
    ProcessEventsFor(30);
    folder_.Grab(QStringLiteral("toolbar-matrix-visibility"), Frame().MatrixBar());
}

void Shots::LogDock() {
    CSiltaLogDlg& log = Frame().LogWindow();
    const std::pair<std::u16string_view, const char16_t*> entries[] = {
        {kLogInfo, u"Online mode started"},
        {kLogInfo, u"ID 2 - Drum riser: settings read"},
        {kLogWarning, u"ID 3 - MADI bridge: one fibre connection is open"},
        {kLogWarning, u"ID 5 - Broadcast core: input 4 overrange"},
        {kLogError, u"ID 4 - FX left: device does not answer"},
        {kLogError, u"Connection to the server lost"},
    };
    for (const auto& [caption, text] : entries) log.Receive({std::u16string(text), std::u16string(caption), 0});
    (void)log.Flush();
    Frame().ShowLogBar(true);
    if (log.List().RowCount() != int(std::size(entries)))
        folder_.Fail(QStringLiteral("log-window"), QStringLiteral("%1 rows shown").arg(log.List().RowCount()));
    else
        folder_.Grab(QStringLiteral("log-window"), Frame().LogBar());
    folder_.Grab(QStringLiteral("offline-main-with-log"), Frame());
}

void Shots::GrabDialog(const QString& name, QDialog& dialog) {
    dialog.show();
    ProcessEventsFor(30);
    folder_.Grab(name, dialog);
    dialog.hide();
}

void Shots::Dialogs() {
    QWidget* parent = &Frame();
    {
        CSiltaLoginDlg login(parent);
        login.SetFields({u"Operator", u"", false});
        GrabDialog(QStringLiteral("dialog-login"), login);
    }
    {
        CSiltaLoginDeniedDlg denied(parent);
        denied.SetFields({u"Operator", u"secret", true});
        GrabDialog(QStringLiteral("dialog-login-denied"), denied);
    }
    {
        CSiltaModesDlg modes(parent);
        modes.SetFields({{u"Operator", u"", false}, true, kControlModeOffline});
        GrabDialog(QStringLiteral("dialog-modes"), modes);
    }
    {
        CSiltaModesDlg modes(parent);
        CSiltaModesFields fields = LoadModesFields(app_.Options());
        fields.showAtStartup = true;
        fields.controlMode = kControlModeOnline;
        modes.SetFields(fields, GetModesLocks(app_.Options()));
        GrabDialog(QStringLiteral("dialog-modes-workstation"), modes);
    }
    {
        test::ManualDisplayClock clock;
        clock.advanceOnCall = true;
        CSiltaCommunicationDlg connecting(parent, &clock, &Frame());
        std::atomic<bool> release = false;
        if (!connecting.Open([&release] {
                while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                return true;
            })) {
            folder_.Fail(QStringLiteral("dialog-connecting"), QStringLiteral("the dialog did not open"));
        } else {
            ProcessEventsFor(30);
            folder_.Grab(QStringLiteral("dialog-connecting"), connecting);
            folder_.Grab(QStringLiteral("offline-main-connecting"), Frame());
            release = true;
            if (!ProcessEventsUntil(kConnectingWaitMs, [&] { return !connecting.IsRunning(); }))
                folder_.Fail(QStringLiteral("dialog-connecting"), QStringLiteral("did not end"));
        }
    }
    {
        CSiltaAboutDlg about(parent);
        GrabDialog(QStringLiteral("dialog-about"), about);
    }
    {
        const CSiltaDestinationMap destinations{{{1, 0}, u"FOH left"}, {{1, 1}, u"FOH right"}, {{2, 6}, u"Monitor 7"}};
        CSiltaStatisticsDlg statistics(destinations, nullptr, parent);
        GrabDialog(QStringLiteral("dialog-statistics"), statistics);
    }
    {
        CSiltaMatrixByNameRequest request;
        request.searchOutputs = false;
        request.deviceText = u"Stage rack - ID 1";
        request.channelText = u"Out 3";
        request.entries = {{u"Drums L", u"Drum riser - ID 2", u"1", 1, 0},
                           {u"Drums R", u"Drum riser - ID 2", u"2", 1, 1},
                           {u"Lead vocal", u"Stage rack - ID 1", u"5", 0, 4}};
        CSiltaMatrixByNameDlg byName(request, nullptr, parent);
        GrabDialog(QStringLiteral("dialog-matrix-by-name"), byName);
    }
    test::GrabSettingsDialogs(parent, [this](const QString& name, QDialog& dialog) { GrabDialog(name, dialog); });
    test::GrabOfflineDialogs(parent, [this](const QString& name, QDialog& dialog) { GrabDialog(name, dialog); });
    test::GrabLocalSettingsDialogs(parent,
                                   [this](const QString& name, QDialog& dialog) { GrabDialog(name, dialog); });
    test::GrabDialogsOfTheSecondSet(parent,
                                    [this](const QString& name, QDialog& dialog) { GrabDialog(name, dialog); });
}

// The video outputs page online: output 2 routed from input 1 as the page's label would,
// the power column showing input 1's reading after the routing refresh.
void Shots::OnlineVideoOutputs(CSiltaDocumentWindow& window, CSiltaChildFrame& child) {
    const QString name = QStringLiteral("online-video-outputs");
    CSiltaNetwork& network = window.Document().network;
    const auto laidOut = [&] {
        CSiltaNetworkLock lock(network);
        const CSiltaDevice* d = network.GetDevice(kOnlineVideoSlot);
        return d != nullptr && d->Video().GetInputCount() == 4 && d->Video().GetOutputCount() == 4;
    };
    if (!ProcessEventsUntil(kOnlineWaitMs, laidOut)) {
        folder_.Fail(name, QStringLiteral("the video channels did not arrive"));
        return;
    }
    if (!Select(child, Entry(child, kOnlineVideoSlot, QStringLiteral("Video")))) {
        folder_.Fail(name, QStringLiteral("no Video entry in the tree"));
        return;
    }
    const std::vector<std::u16string> tabs = child.PageView().TabTexts();
    const auto tab = std::find(tabs.begin(), tabs.end(), u"Video outputs");
    if (tab == tabs.end()) {
        folder_.Fail(name, QStringLiteral("no Video outputs tab"));
        return;
    }
    child.PageView().TabBar().setCurrentIndex(int(tab - tabs.begin()));
    ProcessEventsFor(30);
    auto* outputs = dynamic_cast<CSiltaVideoOutputForm*>(child.PageView().PageWidget(PageKind::kVideoOutputs));
    if (outputs == nullptr) {
        folder_.Fail(name, QStringLiteral("the video outputs page is not shown"));
        return;
    }
    {
        CSiltaNetworkLock lock(network);
        CSiltaVideoChannelSet& video = network.GetDevice(kOnlineVideoSlot)->Video();
        (void)video.SetName(video.FindInput(0), u"Stage cam");
        const int channel = video.FindOutput(1);
        (void)video.SetSource(channel, 0);
        (void)video.SetFlags(channel, kVideoFlagSource);
    }
    window.WakeSession();
    if (!ProcessEventsUntil(kOnlineWaitMs, [&] { return outputs->Label(1).Source() == 0; }))
        out_ << "online: the routed video output shows no source\n";
    outputs->RefreshRouting();
    folder_.Grab(name, Frame());
    out_ << "  output 2 power: " << outputs->PowerText(1) << '\n';
}

void Shots::Online(uint16_t port, const fs::path& scratch, test::SimulatedServer* server) {
    const QString stage = QStringLiteral("online");
    if (port == 0 || !server) {
        folder_.Fail(stage, QStringLiteral("the server did not start"));
        return;
    }
    sim::SimRingDescription ring;
    std::string error;
    const fs::path script = scratch / "ring.tqs";
    if (!sim::ParseRing(kOnlineRing, ring, error) || !test::WriteRingScript(std::move(ring), script, error)) {
        folder_.Fail(stage, QStringLiteral("ring script: ") + QString::fromStdString(error));
        return;
    }
    if (CSiltaDocumentWindow* offline = app_.ActiveDocumentWindow()) offline->SetModifiedFlag(false);
    CSiltaDocumentWindow* window = app_.OpenDocumentFile(QString::fromStdString(script.string()));
    CSiltaChildFrame* child = window ? window->Frame() : nullptr;
    if (!child || window->PathName().filename() != script.filename()) {
        folder_.Fail(stage, QStringLiteral("the ring script did not open"));
        return;
    }
    ProcessEventsFor(30);
    if (!app_.OnCommand(kCmdOnlineMode) || !app_.IsOnline()) {
        folder_.Fail(stage, QStringLiteral("did not go online; server: ") + QString::fromStdString(server->Stderr()));
        return;
    }
    // The polls bring the link counts: the device on one fibre shows one link.
    child->Tree().expandAll();
    const bool linked = ProcessEventsUntil(kOnlineWaitMs, [&] {
        const QTreeWidgetItem* item = child->Tree().FindDeviceItem(kOneFibreSlot);
        return item && CSiltaTreeView::ItemImage(item) == kTreeImagePresent + 1;
    });
    if (!linked) out_ << "online: the tree shows no link count after " << kOnlineWaitMs << " ms\n";
    child->Tree().expandAll();
    (void)Select(*child, child->Tree().FindDeviceItem(kOneFibreSlot));
    folder_.Grab(QStringLiteral("online-main"), Frame());
    Describe(*child);
    folder_.Grab(QStringLiteral("online-tree"), child->Tree());
    folder_.Grab(QStringLiteral("online-info"), child->Info());
    OnlineVideoOutputs(*window, *child);

    (void)app_.OnCommand(kCmdOnlineMode);
    if (app_.IsOnline()) folder_.Fail(stage, QStringLiteral("did not leave online mode"));
    ProcessEventsFor(30);
    folder_.Grab(QStringLiteral("online-left-main"), Frame());
}

// The application as the shots run it, offscreen with the fake secrets and prompts; runs
// `shots` on it. False when it does not start; a message box or an unexpected dialog
// fails the run.
bool RunApp(ShotFolder& folder, QTextStream& out, const std::function<void(CSiltaApp&)>& shots) {
    test::CSiltaScriptedPrompt prompt;
    test::ManualDisplayClock clock;
    clock.advanceOnCall = true;
    auto secrets = std::make_shared<test::FakeSecretStore>();
    secrets->secrets.emplace(std::string(CSiltaOptions::kPasswordSecret), test::kAdminPassword);
    DialogRunner dialogs(out);
    {
        CSiltaApp app({.prompt = &prompt,
                       .runDialog = [&dialogs](QDialog& dialog) { return dialogs(dialog); },
                       .secrets = secrets,
                       .clock = &clock});
        if (!app.InitInstance({}) || !app.MainFrame()) {
            out << "start-up failed  FAILED\n";
            return false;
        }
        CSiltaMainFrame& frame = *app.MainFrame();
        frame.setWindowState(Qt::WindowNoState);
        frame.resize(kMainWindowSize);
        ProcessEventsFor(50);
        shots(app);
        app.ExitInstance();
    }
    for (const auto& message : prompt.messages) out << "message shown: " << message.text << '\n';
    if (!prompt.messages.empty()) folder.Fail(QStringLiteral("messages"), QStringLiteral("a message box came up"));
    if (dialogs.unexpected != 0) folder.Fail(QStringLiteral("dialogs"), QStringLiteral("an unexpected dialog came up"));
    return true;
}

// Every dialog class of the sources was grabbed, and so had its Enter walked.
void ExpectEveryDialogWalked(ShotFolder& folder) {
    const std::optional<fs::path> root = test::SourceRoot();
    if (!root) {
        folder.Fail(QStringLiteral("Enter walk"), QStringLiteral("the build folder names no source tree"));
        return;
    }
    QStringList missing;
    for (const std::string& name : DialogClassesInSources(*root))
        if (!folder.WalkedDialogs().contains(name)) missing << QString::fromStdString(name);
    if (!missing.isEmpty())
        folder.Fail(QStringLiteral("Enter walk"), QStringLiteral("not walked: ") + missing.join(QStringLiteral(", ")));
}

// Every screen at scale 1; with `scaled`, only the screens at scale 2 (no server).
int Run(const QString& dir, SettingsFolders& settings, QTextStream& out, bool scaled) {
    ShotFolder folder(dir, out);
    if (!folder.Valid()) return 1;

    // The server first: the client reads its port from the machine settings at start-up.
    std::unique_ptr<test::SimulatedServer> server;
    if (!scaled) server = std::make_unique<test::SimulatedServer>(kOnlineRing);
    const uint16_t port = server ? server->Port() : 0;
    if (!settings.WriteClientSettings(port)) {
        out << "cannot write the client's settings\n";
        return 1;
    }
    const bool started = RunApp(folder, out, [&](CSiltaApp& app) {
        if (scaled) {
            RunScaledShots(app, folder, out);
            return;
        }
        Shots shots(app, folder, out);
        shots.Offline();
        shots.LogDock();
        shots.Dialogs();
        RunPageShots(app, folder, out);
        RunFloaterShots(app, folder, out);
        shots.Online(port, settings.Scratch(), server.get());
    });
    server.reset();
    if (!started) return 1;
    if (!scaled) ExpectEveryDialogWalked(folder);
    out << folder.Written() << " screens written to " << dir << '\n';
    if (!folder.Failed().isEmpty()) {
        out << "FAILED: " << folder.Failed().join(QStringLiteral(", ")) << '\n';
        return 1;
    }
    return 0;
}

// The scale is read once, when the application starts: the scale-2 screens come from
// this program run again with QT_SCALE_FACTOR=2.
int RunScaledChild(const QString& dir, QTextStream& out) {
    out.flush();
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kScaledOption), dir});
    if (!child.waitForFinished(kScaledRunMs) || child.exitStatus() != QProcess::NormalExit) {
        child.kill();
        child.waitForFinished();
        out << "scale2: the run at scale 2 did not end  FAILED\n";
        return 1;
    }
    return child.exitCode() == 0 ? 0 : 1;
}

}  // namespace
}  // namespace silta::shots

int main(int argc, char** argv) {
    using namespace silta::shots;
    const bool scaled = argc == 3 && std::string_view(argv[1]) == kScaledOption;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (scaled) setenv("QT_SCALE_FACTOR", "2", 1);
    // Before QApplication and the application object read any setting.
    SettingsFolders settings;
    settings.UseScreen(kMainWindowSize * (scaled ? 2 : 1));
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Client"));
    QApplication::setOrganizationName(QStringLiteral("Siltavox"));
    QApplication::setApplicationVersion(QStringLiteral(SILTA_VERSION_TEXT));
    QApplication::setStyle(QStringLiteral("Fusion"));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QTextStream out(stdout);
    const QStringList args = QApplication::arguments();
    if (args.size() != (scaled ? 3 : 2)) {
        out << "usage: silta-shots DIR\n";
        return 2;
    }
    if (!settings.Valid()) {
        out << "cannot make the temporary settings folders\n";
        return 1;
    }
    const QString dir = args.back();
    if (scaled) return Run(dir, settings, out, true);
    const int status = Run(dir, settings, out, false);
    return RunScaledChild(dir, out) != 0 ? 1 : status;
}
