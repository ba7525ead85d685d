// The client application offscreen: start-up from profile fixtures, the opening rules,
// drops, the messages worker threads post, and what shutdown saves.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QDropEvent>
#include <QMdiArea>
#include <QTreeWidget>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <fstream>
#include <functional>
#include <system_error>
#include <thread>

#include "client/core/app/app_command_ids.h"
#include "client/core/document/legacy_configuration_reader.h"
#include "client/core/document/open_rules.h"
#include "client/widgets/gain_panel.h"
#include "client/widgets/patch_panel.h"
#include "client/window/floaters/macro_buttons.h"
#include "client/window/floaters/macro_toolbars.h"
#include "client/window/pages/matrix_page.h"
#include "model/channels/level_settings.h"
#include "platform/atomic_file.h"
#include "model/settings/system_setup_preset.h"
#include "script/writers/system_setup_preset_file.h"
#include "client/window/frame/child_frame.h"
#include "client/window/floaters/floaters.h"
#include "client/window/log/log_window.h"
#include "client/window/frame/main_frame.h"
#include "client/dialogs/login_dialog.h"
#include "client/dialogs/modes_dialog.h"
#include "client/window/pages/page_view.h"
#include "client/window/frame/control_modules.h"
#include "client/window/pages/inputs_page.h"
#include "client/window/tree/tree_view.h"
#include "client/widgets/list_control.h"
#include "controls/host/control_loader.h"
#include "controls/host/dispatch_interface.h"
#include "controls/host/plugin_dirs.h"
#include "tests/client/core/document/document_test_host.h"
#include "tests/client/core/document/legacy_tqc_writer.h"
#include "tests/client/core/pages/routing_network_fixture.h"
#include "tests/client/widgets/patch_panel_cells.h"
#include "tests/client/window/app_fixture.h"
#include "tests/support_gui/qt_text.h"

namespace silta::test {
namespace {


using Kind = CSiltaDocumentWindow::Kind;

// A legacy file with one device (a KW57 at ID 4), as an older client wrote it, after `edit`.
std::vector<uint8_t> LegacyFileBytes(const std::function<void(TqcFile&)>& edit = {}) {
    TqcFile f;
    f.devices = {MakeTqcDevice(2, 5, 3, 1, f.MapBeforeDevices())};
    if (edit) edit(f);
    return WriteTqc(f);
}
std::filesystem::path WriteLegacyFile(const std::filesystem::path& path, const std::function<void(TqcFile&)>& edit) {
    EXPECT_TRUE(WriteFileAtomic(path, LegacyFileBytes(edit)));
    return path;
}
// What opening it says when its device is of legacy type 18, or in ring slot 24.
const QString kLegacyType18Message = QStringLiteral(
    "Cannot open file.\nDevice 1 of the file (ID 4) has legacy type code 18, which names no device this version can "
    "open.");
const QString kLegacySlot24Message = QStringLiteral(
    "Cannot open file.\nDevice 1 of the file is in ring slot 24, outside the slots 0 to 23 of a network.");

// A configuration script of one device in slot 0 holding one floating meter line.
void WriteScriptWithMeter(const std::filesystem::path& path, const FloatingMeterFromScript& meter) {
    RecordingDocumentHost host;
    host.window.meters.push_back(meter);
    CSiltaDocTqs document(host);
    {
        CSiltaNetworkLock lock(document.network);
        ASSERT_TRUE(document.network.SetDevice(5, 0));
    }
    ASSERT_TRUE(document.OnSaveDocument(path));
}

TEST_F(AppFixture, MissingLastDocumentLeavesANewOneAndLeavesTheList) {
    UserString("Recent File List", "File1", File("gone.tqs"));
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    ASSERT_EQ(prompt.messages.size(), 1u);  // the file and why it did not open
    EXPECT_TRUE(prompt.messages[0].text.contains(Q(File("gone.tqs").u16string())));
    ASSERT_EQ(client.Documents().size(), 1u);
    EXPECT_EQ(client.ActiveDocumentWindow()->GetKind(), Kind::kScript);
    EXPECT_TRUE(client.ActiveDocumentWindow()->PathName().empty());
    EXPECT_TRUE(client.RecentFiles().Entries().empty());
    client.ExitInstance();
    EXPECT_FALSE(User().ReadString("Software\\Siltavox\\Client\\Recent File List", "File1").has_value());
}

// A preset file whose counts a saved configuration could not keep is refused, and the person
// at the desktop is told, not only the log.
TEST_F(AppFixture, ARefusedSystemSetupPresetIsShown) {
    ResetSystemSetupPresetForTesting();
    const std::filesystem::path data = File("data");
    std::filesystem::create_directories(data / "siltavox");
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const std::string keptData = oldData ? oldData : "";
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    // 2 Gb, 96 kHz, Ethernet on: 64 audio channels with 24 video, 16 serial and 8 free.
    const std::vector<uint8_t> refused = {0x01, 0x03, 0x08, 0x01, 0x01, 0x00, 0xAA, 0xBB,
                                          0x40, 0x18, 0x10, 0xCC, 0xDD, 0xEE, 0xFF, 0x08};
    const std::filesystem::path preset = data / "siltavox" / kSystemSetupPresetFileName;
    ASSERT_TRUE(WriteFileAtomic(preset, refused));
    CSiltaApp& client = MakeApp();
    const bool started = client.InitInstance({});
    if (oldData) ::setenv("XDG_DATA_HOME", keptData.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(started);
    EXPECT_FALSE(GetSystemSetupPreset());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.contains(QString::fromStdString(preset.string()))) << prompt.messages[0].text.toStdString();
    EXPECT_TRUE(prompt.messages[0].text.contains(QStringLiteral("is not used"))) << prompt.messages[0].text.toStdString();
    EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconWarning);
    client.ExitInstance();
    ResetSystemSetupPresetForTesting();
}

TEST_F(AppFixture, LastDocumentReopensAndAFailedAutoloadLeavesTheMacroList) {
    const std::filesystem::path script = WriteScript("ring.tqs");
    UserString("Recent File List", "File1", script);
    UserString("Recent Macro File List", "MacroFile1", File("gone.tqm"));
    {
        SettingsStore user = User();
        ASSERT_TRUE(user.WriteDword("Software\\Siltavox\\Client\\Settings", "Autoload", 1));
    }
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    CSiltaDocumentWindow* document = client.ActiveDocumentWindow();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->PathName(), script);
    EXPECT_EQ(client.MainFrame()->windowTitle(), QStringLiteral("Siltavox - ring.tqs"));
    EXPECT_TRUE(client.RecentMacroFiles().Entries().empty());
    // The macro file's own message tells why.
    EXPECT_FALSE(prompt.messages.empty());
}

// A legacy last document that is there but cannot be read says why, leaves a new legacy
// document, and stays in the recent list to be opened again.
TEST_F(AppFixture, LegacyLastDocumentThatFailsLeavesANewLegacyDocumentAndStaysListed) {
    const std::filesystem::path foreign = File("old.TQC");
    { std::ofstream(foreign) << "not a configuration"; }
    const std::filesystem::path typeEighteen =
        WriteLegacyFile(File("type18.tqc"), [](TqcFile& f) { f.devices[0].legacyType = 18; });
    const std::filesystem::path slot24 =
        WriteLegacyFile(File("slot24.tqc"), [](TqcFile& f) { f.devices[0].slot = 24; });
    const struct {
        const char* what;
        std::filesystem::path path;
        QString message;
    } files[] = {
        {"not a configuration", foreign, QStringLiteral("Cannot open file.\nUnexpected end of file.")},
        {"a device of legacy type 18", typeEighteen, kLegacyType18Message},
        {"a device in ring slot 24", slot24, kLegacySlot24Message},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.what);
        app.reset();
        prompt.messages.clear();
        UserString("Recent File List", "File1", file.path);
        CSiltaApp& client = MakeApp();
        ASSERT_TRUE(client.InitInstance({}));
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, file.message);
        EXPECT_EQ(client.ActiveDocumentWindow()->GetKind(), Kind::kConfiguration);
        EXPECT_TRUE(client.ActiveDocumentWindow()->PathName().empty());
        EXPECT_EQ(client.RecentFiles().Entries(), std::vector<std::u16string>{file.path.u16string()});
        client.ExitInstance();
        EXPECT_EQ(User().ReadString("Software\\Siltavox\\Client\\Recent File List", "File1"),
                  file.path.u16string());
    }
}

// OnlineMode 2 shows as online; the close box keeps what the dialog showed, which is then
// applied: the mode is stored as 1 and the client tries to go online.
TEST_F(AppFixture, ModesDialogClosedWithTheCloseBoxStillApplies) {
    MachineDword("CheckOnlineModeAtStartup", 1);
    MachineDword("OnlineMode", 2);
    MachineDword("WorkstationMode", 0);
    MachineDword("SocketPort", 1);  // nothing listens: going online fails fast
    {
        SettingsStore machine = Machine();
        ASSERT_TRUE(machine.WriteString(kClientKey, "Server", u"127.0.0.1"));
    }
    CSiltaModesFields shown;
    answerDialog = [&](QDialog& dialog) {
        if (auto* modes = qobject_cast<CSiltaModesDlg*>(&dialog)) {
            shown = modes->Fields();
            return int(QDialog::Rejected);
        }
        return dialog.exec();
    };
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    EXPECT_EQ(shown.controlMode, kControlModeOnline);
    EXPECT_TRUE(shown.showAtStartup);
    EXPECT_EQ(client.Options().OnlineMode, 1u);
    EXPECT_TRUE(client.Options().CredentialsKnown);
    EXPECT_FALSE(client.IsOnline());
    ASSERT_FALSE(prompt.messages.empty());  // the failed connection, from the runner
    // Saved after the dialog, not only at the exit.
    EXPECT_EQ(Machine().ReadDword(kClientKey, "OnlineMode"), 1u);
    client.ExitInstance();
    EXPECT_EQ(Machine().ReadDword(kClientKey, "OnlineMode"), 1u);
}

TEST_F(AppFixture, FailedStartUpSavesNoOptions) {
    CSiltaApp& client = MakeApp();
    // A file of a type the client does not open: the shell command fails.
    EXPECT_FALSE(client.InitInstance({Q(File("notes.txt").u16string())}));
    EXPECT_EQ(prompt.messages.size(), 1u);
    client.ExitInstance();
    EXPECT_FALSE(Machine().ReadDword(kClientKey, "OnlineMode").has_value());

    app.reset();
    CSiltaApp& second = MakeApp();
    ASSERT_TRUE(second.InitInstance({}));
    second.ExitInstance();
    EXPECT_TRUE(Machine().ReadDword(kClientKey, "OnlineMode").has_value());
}

TEST_F(AppFixture, OpeningRules) {
    const std::filesystem::path upper = WriteScript("SHOW.TQS");
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));

    EXPECT_EQ(client.OpenDocumentFile(Q(File("notes.txt").u16string())), nullptr);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Cannot open files of TXT type."));
    EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconWarning);

    CSiltaDocumentWindow* opened = client.OpenDocumentFile(Q(upper.u16string()));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->GetKind(), Kind::kScript);
    EXPECT_EQ(opened->PathName(), upper);
    EXPECT_EQ(client.Documents().size(), 1u);
    EXPECT_EQ(client.RecentFiles().Entry(0), upper.u16string());

    CSiltaDocumentWindow* legacy = client.OpenDocumentFile(Q(File("missing.tqc").u16string()));
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(legacy->GetKind(), Kind::kConfiguration);
    EXPECT_TRUE(legacy->PathName().empty());

    ASSERT_TRUE(client.CloseAllDocuments());
    EXPECT_EQ(client.OpenDocumentFile(Q(File("m.tqm").u16string())), nullptr);
    EXPECT_TRUE(client.Documents().empty());
}

TEST_F(AppFixture, DroppedFilesOpenInTurnAfterOneRefusal) {
    const std::filesystem::path script = WriteScript("b.tqs");
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    client.MainFrame()->OnDropFiles(
        {Q(File("a.txt").u16string()), Q(script.u16string()), Q(File("c.tqc").u16string())});
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Cannot open files of TXT type."));
    EXPECT_EQ(prompt.messages[1].text, Q(kLegacyUnreadableText));  // c.tqc does not exist
    ASSERT_EQ(client.Documents().size(), 1u);
    EXPECT_EQ(client.ActiveDocumentWindow()->GetKind(), Kind::kConfiguration);
    EXPECT_EQ(client.RecentFiles().Entry(0), script.u16string());
}

// A script of two devices: outputs in slot 0 that the matrix page routes, inputs in slot 1.
std::filesystem::path WriteRoutingScript(const std::filesystem::path& path) {
    RecordingDocumentHost host;
    CSiltaDocTqs document(host);
    {
        CSiltaNetworkLock lock(document.network);
        AddDevice(document.network, 0, 0, 48, u"FOH");
        AddDevice(document.network, 3, 1, 128, u"Stage");
    }
    EXPECT_TRUE(document.OnSaveDocument(path));
    return path;
}

// The matrix page of the device in slot 0, shown by its tree item and tab.
CSiltaMatrixForm* ShowMatrixPage(CSiltaDocumentWindow& window) {
    CSiltaChildFrame& frame = *window.Frame();
    frame.Tree().setCurrentItem(frame.Tree().FindDeviceItem(0));
    const std::vector<std::u16string> tabs = frame.PageView().TabTexts();
    const auto at = std::find(tabs.begin(), tabs.end(), u"Matrix");
    if (at == tabs.end()) return nullptr;
    frame.PageView().TabBar().setCurrentIndex(int(at - tabs.begin()));
    QCoreApplication::processEvents();
    return dynamic_cast<CSiltaMatrixForm*>(frame.PageView().PageWidget(PageKind::kMatrix));
}

// The stored options reach the first document, its pages and the floating windows
// whichever way the client starts: a document named on the command line, or the last one
// of the recent list. A page option is seen before anything else pushes the options
// again: the matrix is vertical, a plain click routes nothing under the protection, and
// turning only the night colours off as Options would changes the page.
TEST_F(AppFixture, TheFirstDocumentTakesTheStoredOptionsOnBothStartPaths) {
    const std::filesystem::path script = WriteRoutingScript(File("show.tqs"));
    const struct {
        const char* what;
        bool vertical;  // else night mode and the matrix change protection
    } stored[] = {{"vertical matrix", true}, {"night mode and protection", false}};
    for (const bool named : {true, false}) {
        for (const auto& options : stored) {
            SCOPED_TRACE(std::string(named ? "a file argument, " : "the last document, ") + options.what);
            app.reset();  // saves the options it changed: stored again below
            MachineDword("LevelSampling", 7);
            MachineDword("OverrangeReadouts", 9);
            MachineDword("TopmostFlags", 3);
            MachineDword("VerticalMatrix", options.vertical ? 1 : 0);
            MachineDword("NightMode", options.vertical ? 0 : 1);
            MachineDword("GUIEnableFlags", options.vertical ? 0xEF : 0xFF);  // 0x10: the protection
            if (!named) UserString("Recent File List", "File1", script);
            CSiltaApp& client = MakeApp();
            ASSERT_TRUE(client.InitInstance(named ? QStringList{Q(script.u16string())} : QStringList{}));
            CSiltaDocumentWindow& window = *client.ActiveDocumentWindow();
            ASSERT_EQ(window.PathName(), script);
            CSiltaNetwork& network = window.Document().network;
            {
                CSiltaNetworkLock lock(network);
                EXPECT_EQ(network.levelWindow, 7);
                EXPECT_EQ(network.GetDevice(0)->levelWindow, 7);
            }
            EXPECT_EQ(GetOverThreshold(), 9);
            EXPECT_TRUE(client.Floaters()->Topmost());
            const CSiltaMacroDlg* button = client.MacroButtons()->CreateMacroButton(0, QStringLiteral("One"), true, true);
            ASSERT_NE(button, nullptr);
            EXPECT_TRUE(button->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

            CSiltaMatrixForm* matrix = ShowMatrixPage(window);
            ASSERT_NE(matrix, nullptr);
            ASSERT_FALSE(matrix->IsPanelHidden());
            QWidget& control = *matrix->Panel().Control();
            const auto optionsChanged = [&] { window.UpdateAllViews(nullptr, kHintOptionsChanged, nullptr); };
            if (options.vertical) {
                const QSize shown = matrix->Panel().size();
                client.Options().VerticalMatrix = 0;
                optionsChanged();
                EXPECT_EQ(matrix->Panel().size(), shown.transposed()) << "the start showed the matrix vertical";
                continue;
            }
            QTest::mouseClick(&control, Qt::LeftButton, {}, PatchCell(0, 0, 0));
            {
                CSiltaNetworkLock lock(network);
                CSiltaChannelSource source;
                const CSiltaDevice& d = *network.GetDevice(0);
                d.GetSource(d.OutputToChannel(0), source);
                EXPECT_EQ(source, (CSiltaChannelSource{255, 0xFFFF})) << "protected: a plain click routes nothing";
            }
            const QPoint cell = PatchCell(3, 0, 3);
            const QColor night = control.grab().toImage().pixelColor(cell);
            client.Options().NightMode = 0;
            optionsChanged();
            EXPECT_NE(control.grab().toImage().pixelColor(cell), night) << "the start showed the night colours";
        }
    }
}

enum class OpenRoute { kCommandLine, kFileOpen, kRecentEntry, kDrop };

// A file that cannot be opened says which and why, then leaves a new empty document of
// its kind, on every way a user opens a file.
TEST_F(AppFixture, AFileThatCannotBeOpenedSaysWhyThenLeavesANewDocument) {
    const std::filesystem::path last = WriteScript("last.tqs");
    const std::filesystem::path folder = File("folder.tqs");
    std::filesystem::create_directory(folder);
    const std::filesystem::path large = File("large.tqc");
    { std::ofstream(large) << "TQC"; }
    std::filesystem::resize_file(large, kMaxLegacyFileSize + 1);
    // Names the network cannot carry: one unit over a wire string's 65,534.
    const std::u16string tooLong(65535, u'n');
    const auto legacyWith = [&](const char* name, const std::function<void(TqcFile&)>& edit) {
        return WriteLegacyFile(File(name), edit);
    };
    const std::filesystem::path longConfiguration = legacyWith("long1.tqc", [&](TqcFile& f) { f.name = tooLong; });
    const std::filesystem::path longDevice =
        legacyWith("long2.tqc", [&](TqcFile& f) { f.devices[0].name = tooLong; });
    const std::filesystem::path longChannel =
        legacyWith("long3.tqc", [&](TqcFile& f) { f.devices[0].channels[1].name = tooLong; });
    const std::filesystem::path typeEighteen =
        legacyWith("type18.tqc", [](TqcFile& f) { f.devices[0].legacyType = 18; });
    const std::filesystem::path slot24 = legacyWith("slot24.tqc", [](TqcFile& f) { f.devices[0].slot = 24; });
    const auto why = [](std::errc reason) {
        return QString::fromStdString(std::make_error_code(reason).message()) + u'.';
    };
    const auto cannotOpen = [&](const std::filesystem::path& path, std::errc reason) {
        return QStringLiteral("Cannot open file \"%1\".\n%2").arg(Q(path.u16string()), why(reason));
    };
    const struct {
        const char* what;
        std::filesystem::path path;
        QString message;
        Kind kind;
    } files[] = {
        {"a missing script", File("gone.tqs"), cannotOpen(File("gone.tqs"), std::errc::no_such_file_or_directory),
         Kind::kScript},
        {"a folder", folder, cannotOpen(folder, std::errc::is_a_directory), Kind::kScript},
        {"a missing legacy file", File("gone.tqc"), Q(kLegacyUnreadableText), Kind::kConfiguration},
        {"a legacy file over 64 MB", large, Q(kLegacyUnreadableText), Kind::kConfiguration},
        {"a legacy configuration name too long", longConfiguration, Q(kLegacyNameTooLongText), Kind::kConfiguration},
        {"a legacy device name too long", longDevice, Q(kLegacyNameTooLongText), Kind::kConfiguration},
        {"a legacy channel name too long", longChannel, Q(kLegacyNameTooLongText), Kind::kConfiguration},
        {"a legacy device of type 18", typeEighteen, kLegacyType18Message, Kind::kConfiguration},
        {"a legacy device in ring slot 24", slot24, kLegacySlot24Message, Kind::kConfiguration},
    };
    const struct {
        const char* what;
        OpenRoute route;
    } routes[] = {{"command line", OpenRoute::kCommandLine},
                  {"File > Open", OpenRoute::kFileOpen},
                  {"recent entry", OpenRoute::kRecentEntry},
                  {"dropped", OpenRoute::kDrop}};
    for (const auto& file : files) {
        for (const auto& route : routes) {
            SCOPED_TRACE(std::string(file.what) + ", " + route.what);
            app.reset();
            prompt.messages.clear();
            UserString("Recent File List", "File1", last);
            UserString("Recent File List", "File2", file.path);
            CSiltaApp& client = MakeApp();
            const QString path = Q(file.path.u16string());
            if (route.route == OpenRoute::kCommandLine) {
                ASSERT_TRUE(client.InitInstance({path}));
            } else {
                ASSERT_TRUE(client.InitInstance({}));
                ASSERT_TRUE(prompt.messages.empty());
                ASSERT_EQ(client.ActiveDocumentWindow()->PathName(), last);
                if (route.route == OpenRoute::kFileOpen) {
                    prompt.openFileNames.push_back(path);
                    EXPECT_TRUE(client.OnCommand(kCmdFileOpen));
                } else if (route.route == OpenRoute::kRecentEntry) {
                    ASSERT_EQ(client.RecentFiles().Entry(1), file.path.u16string());
                    EXPECT_TRUE(client.OnCommand(kCmdRecentFileFirst + 1));
                } else {
                    QMimeData data;
                    data.setUrls({QUrl::fromLocalFile(path)});
                    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                    // Straight to the window: the application delivers drops only during a drag.
                    static_cast<QObject*>(client.MainFrame())->event(&drop);
                }
            }
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_EQ(prompt.messages[0].text, file.message);
            EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconError);
            ASSERT_EQ(client.Documents().size(), 1u);
            EXPECT_EQ(client.ActiveDocumentWindow()->GetKind(), file.kind);
            EXPECT_TRUE(client.ActiveDocumentWindow()->PathName().empty());
        }
    }
}

// "NET.TQC" is a legacy file whatever the case: File > Save, and Yes to "Save changes?",
// ask for a script's name, and the file itself keeps its bytes.
TEST_F(AppFixture, SavingAnUpperCaseLegacyFileNeverWritesOverIt) {
    const std::filesystem::path legacy = File("NET.TQC");
    const std::vector<uint8_t> bytes = LegacyFileBytes();
    ASSERT_TRUE(WriteFileAtomic(legacy, bytes));
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({Q(legacy.u16string())}));
    CSiltaDocumentWindow& window = *client.ActiveDocumentWindow();
    ASSERT_EQ(window.GetKind(), Kind::kConfiguration);
    window.SetModifiedFlag(true);

    EXPECT_TRUE(client.OnCommand(kCmdFileSave));  // the name dialog, cancelled
    ASSERT_EQ(prompt.saveRequests.size(), 1u);
    EXPECT_EQ(prompt.saveRequests[0].fileName, Q(File("NET.TQs").u16string()));
    EXPECT_EQ(ReadWholeFile(legacy), bytes);
    EXPECT_TRUE(window.IsModified());

    const std::filesystem::path script = File("NET.tqs");
    prompt.answers = {PromptAnswer::kYes};
    prompt.saveFileNames.push_back(Q(script.u16string()));
    EXPECT_TRUE(client.OnCommand(kCmdFileNew));
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_EQ(prompt.messages.back().text, QStringLiteral("Save changes to NET.TQC?"));
    EXPECT_EQ(prompt.saveRequests.size(), 2u);
    EXPECT_EQ(ReadWholeFile(legacy), bytes);
    RecordingDocumentHost reread;
    CSiltaDocTqs saved(reread);
    ASSERT_TRUE(saved.OnOpenDocument(script));
    EXPECT_TRUE(reread.messages.empty());
    CSiltaNetworkLock lock(saved.network);
    EXPECT_NE(saved.network.GetDevice(3), nullptr);
}

// A name typed in Save As, the name the dialog proposes when asked again, and the text
// that says why.
struct SavedAsName {
    const char* typed;
    const char* proposed;
    const char* said;
};

// Save As never writes a configuration under another kind's extension, which would open
// as that kind (or be refused) next time, nor under a suffix of no known kind, which would
// not open at all: the name is refused with a message and the dialog asks again, proposing
// ".tqs"; the name proposed, taken, opens in a fresh client.
TEST_F(AppFixture, SaveAsRefusesAnotherKindsExtension) {
    const std::filesystem::path legacy = File("old.tqc");
    ASSERT_TRUE(WriteFileAtomic(legacy, LegacyFileBytes()));
    const std::filesystem::path script = WriteScript("plan.tqs");
    const SavedAsName names[] = {
        {"show.TQC", "show.TQs", "Configurations are saved as scripts: the file name takes the .tqs extension, not .tqc."},
        {"show.tqm", "show.tqs", "Configurations are saved as scripts: the file name takes the .tqs extension, not .tqm."},
        {"Gala v1.2", "Gala v1.2.tqs", "Configurations are saved as scripts: the file name takes the .tqs extension."},
        {"show", "show.tqs", "Configurations are saved as scripts: the file name takes the .tqs extension."},
    };
    for (const std::filesystem::path& opened : {script, legacy}) {
        for (const auto& name : names) {
            SCOPED_TRACE(opened.filename().string() + " saved as " + name.typed);
            CSiltaApp& client = MakeApp();
            ASSERT_TRUE(client.InitInstance({Q(opened.u16string())}));
            prompt.messages.clear();
            prompt.saveRequests.clear();
            const std::filesystem::path typed = File(name.typed);
            const std::filesystem::path chosen = File(name.proposed);
            prompt.saveFileNames = {Q(typed.u16string()), Q(chosen.u16string())};
            EXPECT_TRUE(client.OnCommand(kCmdFileSaveAs));
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_EQ(prompt.messages[0].text, QString::fromLatin1(name.said));
            EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconWarning);
            ASSERT_EQ(prompt.saveRequests.size(), 2u);
            EXPECT_EQ(prompt.saveRequests[1].fileName, Q(chosen.u16string()));
            EXPECT_FALSE(std::filesystem::exists(typed));
            EXPECT_EQ(client.ActiveDocumentWindow()->PathName(), chosen);
            EXPECT_EQ(client.RecentFiles().Entry(0), chosen.u16string());
            app.reset();
            prompt.messages.clear();
            CSiltaApp& fresh = MakeApp();
            ASSERT_TRUE(fresh.InitInstance({Q(chosen.u16string())}));
            EXPECT_TRUE(prompt.messages.empty());
            EXPECT_EQ(fresh.ActiveDocumentWindow()->GetKind(), Kind::kScript);
            EXPECT_EQ(fresh.ActiveDocumentWindow()->PathName(), chosen);
            std::filesystem::remove(chosen);
            app.reset();
        }
    }
}

// A macro file is saved only as ".tqm": a configuration's extension is refused and the
// dialog asks again with ".tqm", so the next open finds macros where it expects them.
TEST_F(AppFixture, MacroSaveAsRefusesAConfigurationsExtension) {
    const std::filesystem::path macros = File("first.tqm");
    {
        const std::u16string text = u"\uFEFF/*   Siltavox macro script   */\r\n\r\n#define SCRIPTVERSION 1.1.0\r\n\r\n"
                                    u"MacroConfiguration(\"Siltavox\")\r\n{\r\n}\r\n\r\nMacro(\"Fade\", 12, True)\r\n"
                                    u"{\r\n}\r\n";
        std::ofstream out(macros, std::ios::binary);
        for (char16_t c : text) out.put(char(c & 0xFF)).put(char(c >> 8));
    }
    const SavedAsName names[] = {
        {"m.tqs", "m.tqm", "Macros are saved as macro files: the file name takes the .tqm extension, not .tqs."},
        {"m.TQC", "m.TQm", "Macros are saved as macro files: the file name takes the .tqm extension, not .tqc."},
        {"m v1.2", "m v1.2.tqm", "Macros are saved as macro files: the file name takes the .tqm extension."},
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name.typed);
        CSiltaApp& client = MakeApp();
        ASSERT_TRUE(client.InitInstance({Q(WriteScript("plan.tqs").u16string())}));
        CSiltaDocTqs& document = client.ActiveDocumentWindow()->Document();
        ASSERT_TRUE(document.LoadMacroFile(macros, true));
        prompt.messages.clear();
        prompt.saveRequests.clear();
        const std::filesystem::path chosen = File(name.proposed);
        prompt.saveFileNames = {Q(File(name.typed).u16string()), Q(chosen.u16string())};
        EXPECT_TRUE(client.OnCommand(kCmdMacroSaveAs));
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, QString::fromLatin1(name.said));
        ASSERT_EQ(prompt.saveRequests.size(), 2u);
        EXPECT_EQ(prompt.saveRequests[1].fileName, Q(chosen.u16string()));
        EXPECT_FALSE(std::filesystem::exists(File(name.typed)));
        EXPECT_EQ(client.RecentMacroFiles().Entry(0), chosen.u16string());
        app.reset();
        // A fresh client finds the macro in the file written.
        CSiltaApp& fresh = MakeApp();
        ASSERT_TRUE(fresh.InitInstance({Q(WriteScript("plan.tqs").u16string())}));
        ASSERT_TRUE(fresh.ActiveDocumentWindow()->Document().LoadMacroFile(chosen, true));
        const QAction* fade = fresh.MainFrame()->MacroToolBar(1).MacroAction(3);
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->text(), QStringLiteral("Fade"));
        std::filesystem::remove(chosen);
        app.reset();
    }
}

// A legacy document's save that cannot write says so, as a script's does; a cancelled
// one says nothing.
TEST_F(AppFixture, AFailedLegacySaveSaysSo) {
    const std::filesystem::path legacy = File("old.tqc");
    ASSERT_TRUE(WriteFileAtomic(legacy, LegacyFileBytes()));
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({Q(legacy.u16string())}));
    const struct {
        const char* what;
        uint16_t command;
        std::optional<QString> name;
        bool message;
    } cases[] = {
        {"Save As into a missing folder", kCmdFileSaveAs, Q(File("no/such/folder/old.tqs").u16string()), true},
        {"Save into a missing folder", kCmdFileSave, Q(File("no/such/folder/old.tqs").u16string()), true},
        {"Save, cancelled", kCmdFileSave, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prompt.messages.clear();
        prompt.saveFileNames.push_back(c.name);
        EXPECT_TRUE(client.OnCommand(c.command));
        if (!c.message) {
            EXPECT_TRUE(prompt.messages.empty());
            continue;
        }
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text,
                  QStringLiteral("Failed to save document.\n\n%1: No such file or directory.").arg(*c.name));
        EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconError);
    }
    EXPECT_EQ(client.ActiveDocumentWindow()->PathName(), legacy);
}

// Records what the page view asks of the inputs page, and on which thread.
class RecordingPage final : public QWidget, public ISiltaPage {
public:
    void RefreshChannel(int channel, bool name, bool settings) override {
        calls.push_back({channel, name, settings});
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
    }
    uint8_t ShownDeviceSlot() const override { return 0; }

    struct Call {
        int channel;
        bool name;
        bool settings;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    bool onGuiThread = true;
};

TEST_F(AppFixture, MessagesPostedFromAThreadReachTheViewsOnTheGuiThread) {
    MachineDword("AutoPopUpLog", 0);
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    CSiltaDocumentWindow& document = *client.ActiveDocumentWindow();
    CSiltaChildFrame& frame = *document.Frame();
    auto* page = frame.PageView().SetPage(PageKind::kInputs, new RecordingPage);
    client.MainFrame()->LogBar().hide();

    std::thread worker([&] {
        {
            CSiltaNetworkLock lock(document.Document().network);
            EXPECT_TRUE(document.Document().network.SetDevice(5, 0));
        }
        PostToMain(PostMessageId::NetworkChanged, 1, 0);
        PostToMain(PostMessageId::ChannelSettingsChanged, 0, 3);
        PostToMain(PostMessageId::ChannelNameChanged, 0, 4);
        PostToMain(PostMessageId::ChannelSettingsChanged, 7, 5);  // another device
        PostToMain(PostMessageId::TriggerMacro, 40, 0);           // no such button
        client.MainFrame()->LogWindow().Receive({u"from a thread", u"Warning", 1});
    });
    worker.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.Tree().topLevelItemCount() > 0 &&
                                             frame.Tree().topLevelItem(0)->childCount() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(page->calls, (std::vector<RecordingPage::Call>{{3, false, true}, {4, true, false}}));
    EXPECT_TRUE(page->onGuiThread);
    // The log filled; the pop-up request did not show the hidden bar (AutoPopUpLog 0).
    EXPECT_EQ(client.MainFrame()->LogWindow().List().topLevelItemCount(), 1);
    EXPECT_FALSE(client.MainFrame()->LogBar().isVisible());
}

// A file named relatively on the command line is kept by its whole path: a later start
// from another folder reopens that file, not the other folder's file of the same name.
TEST_F(AppFixture, RelativeCommandLineNamesAreStoredWhole) {
    const std::filesystem::path first = File("first");
    const std::filesystem::path second = File("second");
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    std::filesystem::copy_file(WriteScript("one.tqs", 5), first / "show.tqs");
    std::filesystem::copy_file(WriteScript("two.tqs", 29), second / "show.tqs");
    {
        std::u16string macros = u"\uFEFFMacroConfiguration(\"Siltavox\")\r\n{\r\n}\r\n\r\nMacro(\"Fade\", 1, True)\r\n{\r\n}\r\n";
        std::ofstream out(first / "show.tqm", std::ios::binary);
        for (char16_t c : macros) out.put(char(c & 0xFF)).put(char(c >> 8));
    }
    const std::filesystem::path before = std::filesystem::current_path();
    struct Back {
        std::filesystem::path to;
        ~Back() { std::filesystem::current_path(to); }
    } back{before};
    {
        SettingsStore user = User();
        ASSERT_TRUE(user.WriteDword("Software\\Siltavox\\Client\\Settings", "Autoload", 1));
    }

    std::filesystem::current_path(first);
    ASSERT_TRUE(MakeApp().InitInstance({QStringLiteral("show.tqs")}));
    EXPECT_EQ(app->ActiveDocumentWindow()->PathName(), first / "show.tqs");
    app->ExitInstance();
    EXPECT_EQ(User().ReadString("Software\\Siltavox\\Client\\Recent File List", "File1"),
              (first / "show.tqs").u16string());
    ASSERT_TRUE(MakeApp().InitInstance({QStringLiteral("show.tqm")}));
    EXPECT_TRUE(prompt.messages.empty()) << prompt.messages.front().text.toStdString();
    app->ExitInstance();
    EXPECT_EQ(User().ReadString("Software\\Siltavox\\Client\\Recent Macro File List", "MacroFile1"),
              (first / "show.tqm").u16string());

    // From the other folder: the first folder's files, under their whole names.
    std::filesystem::current_path(second);
    ASSERT_TRUE(MakeApp().InitInstance({}));
    CSiltaDocumentWindow& reopened = *app->ActiveDocumentWindow();
    EXPECT_EQ(reopened.PathName(), first / "show.tqs");
    const CSiltaNetwork& network = reopened.Document().network;
    ASSERT_NE(network.GetDevice(0), nullptr);
    EXPECT_EQ(network.GetDevice(0)->typeCode, 5);
    EXPECT_EQ(reopened.Document().macroFileName, u"show.tqm");
    EXPECT_TRUE(prompt.messages.empty());
}

// Set > Online Mode is checked only while online: not while the log-in asks, nor after
// the log-in was cancelled.
TEST_F(AppFixture, OnlineModeIsCheckedOnlyWhileOnline) {
    MachineDword("WorkstationMode", 0);
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    QAction& online = *client.MainFrame()->Action(kCmdOnlineMode);
    ASSERT_TRUE(online.isCheckable());
    std::optional<bool> checkedWhileAsked;
    answerDialog = [&](QDialog& dialog) {
        if (qobject_cast<CSiltaLoginDlg*>(&dialog)) checkedWhileAsked = online.isChecked();
        return int(QDialog::Rejected);
    };
    online.trigger();
    ASSERT_TRUE(checkedWhileAsked.has_value()) << "the log-in asked";
    EXPECT_FALSE(*checkedWhileAsked);
    EXPECT_FALSE(client.IsOnline());
    EXPECT_FALSE(online.isChecked());
}

// Floating meters a script opens become windows, shown once the document is open, and
// are written back from the windows: opening and saving a file loses none of them.
TEST_F(AppFixture, ScriptFloatersBecomeWindowsAndSurviveOpenAndSave) {
    const std::filesystem::path original = File("meters.tqs");
    WriteScriptWithMeter(original, {0, 3, true, {10, 20, 110, 220, -1, -1}, 1, -1});
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({Q(original.u16string())}));
    CSiltaDocumentWindow& window = *client.ActiveDocumentWindow();
    EXPECT_TRUE(window.KeptWindowItems().Meters().empty());
    ASSERT_NE(client.Floaters(), nullptr);
    ASSERT_EQ(client.Floaters()->List().size(), 1u);
    const CSiltaFloater& floater = *client.Floaters()->List().front();
    EXPECT_TRUE(floater.isVisible());
    EXPECT_EQ(floater.windowTitle(), QStringLiteral("ID 1 : In 4"));
    EXPECT_EQ(floater.Rect(), (WindowRect{10, 20, 110, 220}));
    const std::filesystem::path copy = File("copy.tqs");
    prompt.saveFileNames.push_back(Q(copy.u16string()));
    ASSERT_TRUE(window.OnFileSaveAs());
    std::u16string saved;
    window.WriteFloaterScriptLines(saved);
    // Shown normally: written as show command 8.
    EXPECT_NE(saved.find(u"\r\n   //   Float level meters\r\n   SetFloatLevelMeter(ID 1, In 4, 10, 20, 110, 220, -1, -1, 8);"),
              std::u16string::npos);
    RecordingDocumentHost reread;
    CSiltaDocTqs again(reread);
    ASSERT_TRUE(again.OnOpenDocument(copy));
    ASSERT_EQ(reread.window.meters.size(), 1u);
    EXPECT_EQ(reread.window.meters[0].placement, (ScriptWindowPlacement{10, 20, 110, 220, -1, -1}));
    EXPECT_EQ(reread.window.meters[0].meterValue, 8);
    // The document going takes its floaters with it.
    client.CloseDocument(window);
    EXPECT_TRUE(client.Floaters()->List().empty());
}

// Floaters belong to their document: a document made later takes the windows, and the
// earlier one still saves its own floaters, not the later one's.
// Closing the active document while others stay: the sub-window activated in its place
// must find a whole list, and the others keep what they hold.
TEST_F(AppFixture, ClosingTheActiveDocumentLeavesTheOthersWhole) {
    struct Case {
        size_t documents;
        size_t closed;
        bool byMenu;
    };
    for (const Case c : {Case{2, 0, true}, Case{2, 1, true}, Case{3, 1, false}, Case{3, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.documents << " documents, closing " << c.closed);
        CSiltaApp& client = MakeApp();
        ASSERT_TRUE(client.InitInstance({}));
        while (client.Documents().size() < c.documents) (void)client.NewDocument(Kind::kScript);
        std::vector<CSiltaDocumentWindow*> windows;
        for (const auto& w : client.Documents()) windows.push_back(w.get());
        for (size_t i = 0; i < windows.size(); ++i) {
            CSiltaNetworkLock lock(windows[i]->Document().network);
            ASSERT_TRUE(windows[i]->Document().network.SetDevice(5, static_cast<uint8_t>(i)));
        }
        CSiltaDocumentWindow* closing = windows[c.closed];
        closing->SubWindow()->mdiArea()->setActiveSubWindow(closing->SubWindow());
        ASSERT_EQ(client.ActiveDocumentWindow(), closing);
        if (c.byMenu)
            ASSERT_TRUE(client.OnCommand(kCmdFileClose));
        else
            client.CloseDocument(*closing);
        windows.erase(windows.begin() + static_cast<std::ptrdiff_t>(c.closed));
        ASSERT_EQ(client.Documents().size(), windows.size());
        for (size_t i = 0; i < windows.size(); ++i) {
            EXPECT_EQ(client.Documents()[i].get(), windows[i]);
            ASSERT_NE(windows[i]->SubWindow(), nullptr);
            CSiltaNetworkLock lock(windows[i]->Document().network);
            const size_t slot = i < c.closed ? i : i + 1;
            for (size_t id = 0; id < 3; ++id)
                EXPECT_EQ(windows[i]->Document().network.GetDevice(static_cast<int>(id)) != nullptr, id == slot)
                    << "document " << i << ", ID " << id + 1;
        }
        CSiltaDocumentWindow* active = client.ActiveDocumentWindow();
        ASSERT_NE(active, nullptr);
        EXPECT_NE(std::ranges::find(windows, active), windows.end());
        // The frame goes on taking commands.
        EXPECT_TRUE(client.OnCommand(kCmdFileClose));
        EXPECT_EQ(client.Documents().size(), windows.size() - 1);
        app.reset();
    }
}

TEST_F(AppFixture, EachDocumentSavesItsOwnFloaters) {
    const std::filesystem::path first = File("first.tqs");
    WriteScriptWithMeter(first, {0, 3, true, {10, 20, 110, 220, -1, -1}, 1, 2});
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({Q(first.u16string())}));
    CSiltaDocumentWindow& earlier = *client.ActiveDocumentWindow();
    ASSERT_EQ(client.Floaters()->List().size(), 1u);
    CSiltaDocumentWindow* later = client.NewDocument(Kind::kScript);
    ASSERT_NE(later, &earlier);
    ASSERT_EQ(client.Documents().size(), 2u);
    {
        CSiltaNetworkLock lock(later->Document().network);
        ASSERT_TRUE(later->Document().network.SetDevice(5, 0));
    }
    client.Floaters()->ShowFloatingMeter(false, 0, 1);
    // The windows show the later document's floater only.
    ASSERT_EQ(client.Floaters()->List().size(), 1u);
    EXPECT_EQ(client.Floaters()->List().front()->windowTitle(), QStringLiteral("ID 1 : Out 2"));
    std::u16string earlierLines;
    std::u16string laterLines;
    earlier.WriteFloaterScriptLines(earlierLines);
    later->WriteFloaterScriptLines(laterLines);
    EXPECT_EQ(earlierLines,
              u"\r\n   //   Float level meters\r\n   SetFloatLevelMeter(ID 1, In 4, 10, 20, 110, 220, -1, -1, 8, 2);");
    EXPECT_NE(laterLines.find(u"SetFloatLevelMeter(ID 1, Out 2, "), std::u16string::npos);
    EXPECT_EQ(laterLines.find(u"In 4"), std::u16string::npos);
    // Handing the floater back changed nothing in the earlier document; saved, it keeps it.
    EXPECT_FALSE(earlier.IsModified());
    const std::filesystem::path copy = File("first_copy.tqs");
    prompt.saveFileNames.push_back(Q(copy.u16string()));
    ASSERT_TRUE(earlier.OnFileSaveAs());
    RecordingDocumentHost reread;
    CSiltaDocTqs again(reread);
    ASSERT_TRUE(again.OnOpenDocument(copy));
    ASSERT_EQ(reread.window.meters.size(), 1u);
    EXPECT_TRUE(reread.window.meters[0].input);
    EXPECT_EQ(reread.window.meters[0].channel, 3u);
    EXPECT_EQ(reread.window.meters[0].lastValue, 2);
    // The later document going leaves the earlier one its lines.
    client.CloseDocument(*later);
    EXPECT_TRUE(client.Floaters()->List().empty());
    std::u16string afterClose;
    earlier.WriteFloaterScriptLines(afterClose);
    EXPECT_EQ(afterClose, earlierLines);
}

TEST_F(AppFixture, StartUpRegistersThePanelControlModules) {
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    const controls::ControlLoader loader(Machine(), controls::BuiltInPluginDirs());
    for (const auto* table : {&controls::PatchPanelInterface(), &controls::GainPanelInterface()}) {
        QString error;
        EXPECT_TRUE(loader.Identity(QLatin1String(table->classId), &error).has_value()) << error.toStdString();
    }
}

// A desktop user who cannot write the machine settings (even root cannot: their folder's
// parent is a file): start-up registers the modules in the user's own settings, and the
// client makes both panels from there.
TEST_F(AppFixture, StartUpRegistersThePanelModulesForTheUserWhereTheMachineSettingsAreReadOnly) {
    {
        std::ofstream blocker(File("blocker"));
    }
    ::setenv("SILTAVOX_SYSTEM_DIR", (File("blocker") / "etc").c_str(), 1);
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    const controls::ControlLoader userOnly(User(), controls::BuiltInPluginDirs());
    const controls::ControlLoader asTheClient;
    for (const auto* table : {&controls::PatchPanelInterface(), &controls::GainPanelInterface()}) {
        SCOPED_TRACE(table->classId);
        QString error;
        EXPECT_NE(userOnly.Create(QLatin1String(table->classId), nullptr, &error), nullptr) << error.toStdString();
        EXPECT_NE(asTheClient.Create(QLatin1String(table->progId), nullptr, &error), nullptr) << error.toStdString();
    }
}

// Where neither the machine's nor the user's settings can be written, the modules cannot
// be registered: the page says so in the panel's place, naming both folders.
TEST_F(AppFixture, APanelThatCouldNotBeRegisteredSaysWhyInItsPlace) {
    const std::filesystem::path script = WriteScript("one.tqs", 5);
    {
        std::ofstream blocker(File("blocker"));
    }
    const std::filesystem::path machine = File("blocker") / "etc";
    const std::filesystem::path user = File("blocker") / "config";
    ::setenv("SILTAVOX_SYSTEM_DIR", machine.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", user.c_str(), 1);
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({Q(script.u16string())}));
    CSiltaChildFrame& frame = *client.ActiveDocumentWindow()->Frame();
    QTreeWidget& tree = frame.Tree();
    ASSERT_GT(tree.topLevelItem(0)->childCount(), 0);
    tree.setCurrentItem(tree.topLevelItem(0)->child(0));
    QCoreApplication::processEvents();
    ASSERT_EQ(frame.PageView().ShownPage(), PageKind::kInputs);
    auto* inputs = dynamic_cast<CSiltaInputsForm*>(frame.PageView().PageWidget(PageKind::kInputs));
    ASSERT_NE(inputs, nullptr);
    const QLabel* message = inputs->GainPanel().MissingControlMessage();
    ASSERT_NE(message, nullptr);
    const QString text = message->text();
    for (const QString& part : {QStringLiteral("The gain panel cannot be shown: SiltaClient could not register "
                                               "libSiltaGainPanel.so when it started: the machine's settings in "),
                                Q(machine.u16string()), QStringLiteral(" cannot be written"),
                                QStringLiteral("nor the user's settings in "), Q(user.u16string()),
                                QStringLiteral("start SiltaClient again")})
        EXPECT_TRUE(text.contains(part)) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("missing"))) << text.toStdString();
    app.reset();
    // Registered again for the tests that follow, which forgets the failure.
    ::setenv("SILTAVOX_SYSTEM_DIR", Machine().Root().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", User().Root().parent_path().c_str(), 1);
    EXPECT_TRUE(EnsureControlModulesRegistered().isEmpty());
}

TEST_F(AppFixture, SizeSelectorHoldsThirteenSizesAndAStoredSizeOutsideSelectsNothing) {
    {
        SettingsStore user = User();
        ASSERT_TRUE(user.WriteDword("Software\\Siltavox\\Client\\MainToolBar", "GraficSize", 13));
    }
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    QComboBox& sizes = client.MainFrame()->SizeCombo();
    ASSERT_EQ(sizes.count(), 13);
    EXPECT_EQ(sizes.itemText(0), QStringLiteral("50%"));
    EXPECT_EQ(sizes.itemText(12), QStringLiteral("200%"));
    for (int i = 0; i < 13; ++i) EXPECT_EQ(sizes.itemData(i).toInt(), i);
    EXPECT_EQ(sizes.currentIndex(), -1);
    EXPECT_EQ(client.MainFrame()->GetSizeIndex(), CSiltaMainFrame::kDefaultSizeIndex);
}

}  // namespace
}  // namespace silta::test
