// The dialogs plugged into the application as the program plugs them: each command is
// enabled once its slot is filled and disabled when empty; the options dialog runs
// through the command and its OK reaches the options and the server connection; the
// request runner's choices open the real choice dialogs.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include <filesystem>
#include <optional>

#include "client/core/app/app_command_ids.h"
#include "client/core/document/document_commands_ids.h"
#include "client/dialogs/options_dialog.h"
#include "client/dialogs/reset_dialog.h"
#include "client/dialogs/runner_choice_dialogs.h"
#include "client/widgets/list_control.h"
#include "client/window/frame/main_frame.h"
#include "client/widgets/prompt_qt.h"
#include "script/writers/script_file_frames.h"
#include "client/window/frame/runner_ui_qt.h"
#include "tests/client/window/app_fixture.h"
#include "tests/support_gui/clicks.h"

namespace silta::test {
namespace {

class AppDialogsTest : public AppFixture {
protected:
    void SetUp() override { MachineDword("WorkstationMode", 0); }

    bool Enabled(uint32_t id) const {
        const auto ui = app->OnUpdateCommand(id);
        return ui && ui->enabled;
    }
};

TEST_F(AppDialogsTest, EachCommandIsEnabledWhileItsSlotIsFilled) {
    struct Slot {
        uint32_t command;
        std::function<void(CSiltaAppDialogs&)> empty;
    };
    const Slot commandSlots[] = {
        {kCmdOptions, [](CSiltaAppDialogs& d) { d.options = nullptr; }},
        {kCmdServerOptions, [](CSiltaAppDialogs& d) { d.serverOptions = nullptr; }},
        {kCmdUserAccounts, [](CSiltaAppDialogs& d) { d.userAccounts = nullptr; }},
    };
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    const CSiltaAppDialogs plugged = client.AppDialogs();
    for (const Slot& s : commandSlots) {
        EXPECT_TRUE(Enabled(s.command)) << s.command;
        s.empty(client.AppDialogs());
        EXPECT_FALSE(Enabled(s.command)) << s.command;
        client.AppDialogs() = plugged;
    }
    // User accounts is no workstation's business.
    client.Options().WorkstationMode = 1;
    EXPECT_FALSE(Enabled(kCmdUserAccounts));
    EXPECT_TRUE(Enabled(kCmdServerOptions));
}

TEST_F(AppDialogsTest, OptionsCommandStoresOnOkAndKeepsOnCancel) {
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    const uint32_t before = client.Options().SocketPort;
    const auto typePort = [this](QDialog::DialogCode close) {
        answerDialog = [close](QDialog& dialog) {
            auto* options = qobject_cast<CSiltaOptionsDlg*>(&dialog);
            EXPECT_NE(options, nullptr) << dialog.metaObject()->className();
            if (!options) return int(QDialog::Rejected);
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            QLineEdit& port = options->Edit("c1699");
            port.selectAll();
            QTest::keyClicks(&port, QStringLiteral("27040"));
            if (close == QDialog::Accepted) dialog.accept();
            else dialog.reject();
            return dialog.result();
        };
    };
    // What OK stored is saved at once, before any exit: a crash or a hang-up loses nothing.
    const auto saved = [this] {
        const std::optional<uint32_t> user = User().ReadDword(kClientKey, "SocketPort");
        return user ? user : Machine().ReadDword(kClientKey, "SocketPort");
    };
    typePort(QDialog::Rejected);
    EXPECT_TRUE(client.OnCommand(kCmdOptions));
    EXPECT_EQ(client.Options().SocketPort, before);
    EXPECT_NE(saved(), std::optional<uint32_t>(27040u));
    typePort(QDialog::Accepted);
    EXPECT_TRUE(client.OnCommand(kCmdOptions));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"silta::CSiltaOptionsDlg", "silta::CSiltaOptionsDlg"}));
    EXPECT_EQ(client.Options().SocketPort, 27040u);
    EXPECT_EQ(saved(), std::optional<uint32_t>(27040u));
}

// Options that cannot be stored (here the user's options file is a folder) are said at
// once after OK: they would be lost at the next start.
TEST_F(AppDialogsTest, OptionsThatCannotBeStoredAreSaid) {
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    const std::filesystem::path file = User().Root() / "Software/Siltavox/Client.ini";
    std::filesystem::remove(file);
    std::filesystem::create_directories(file / "blocked");
    answerDialog = [](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    };
    prompt.messages.clear();
    EXPECT_TRUE(client.OnCommand(kCmdOptions));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, "The options could not be stored: they apply until the client ends, and the "
                                       "next start uses the options stored before.\n\n" +
                                           QString::fromStdString(file.string()) + ": Is a directory.");
    EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconWarning);
    std::filesystem::remove_all(file);
}

// With "Remember password" checked and a keyring that does not keep it, the option files
// are written all the same: only the password is said, with why, and no file.
TEST_F(AppDialogsTest, APasswordTheKeyringDoesNotKeepIsSaidAloneWithWhy) {
    struct Keyring {
        const char* name;
        bool answering;
        bool refuseWrites;
        const char* said;
    };
    const Keyring keyrings[] = {
        {"refusing", true, true, "The password could not be remembered: the keyring refused it."},
        {"silent", false, false, "The password could not be remembered: no keyring answered."},
    };
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    uint32_t port = 27041;
    for (const Keyring& k : keyrings) {
        SCOPED_TRACE(k.name);
        secrets->answering = k.answering;
        secrets->refuseWrites = k.refuseWrites;
        answerDialog = [port](QDialog& dialog) {
            auto* options = qobject_cast<CSiltaOptionsDlg*>(&dialog);
            if (!options) return int(QDialog::Rejected);
            auto* remember = options->findChild<QCheckBox*>(QStringLiteral("c1698"));
            EXPECT_NE(remember, nullptr);
            if (remember && !remember->isChecked()) QTest::mouseClick(remember, Qt::LeftButton);
            options->Edit("c1699").setText(QString::number(port));
            options->Edit("c1697").setText(QStringLiteral("secret"));
            dialog.accept();
            return dialog.result();
        };
        prompt.messages.clear();
        EXPECT_TRUE(client.OnCommand(kCmdOptions));
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, k.said);
        EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconWarning);
        EXPECT_TRUE(secrets->secrets.empty());
        // The files hold what OK stored: a fresh read of the disk.
        EXPECT_EQ(User().ReadDword(kClientKey, "RememberPassword"), std::optional<uint32_t>(1u));
        const std::optional<uint32_t> stored = User().ReadDword(kClientKey, "SocketPort");
        EXPECT_EQ(stored ? stored : Machine().ReadDword(kClientKey, "SocketPort"), std::optional<uint32_t>(port));
        ++port;
    }
}

TEST_F(AppDialogsTest, RunnerChoicesOpenTheRealDialogs) {
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    CSiltaFoundDevice device;
    device.typeCode = 5;
    device.slot = 0;
    answerDialog = [](QDialog& dialog) {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        if (auto* found = qobject_cast<CSiltaSeveralDevicesDlg*>(&dialog)) {
            EXPECT_EQ(found->List().RowCount(), 1);
            dialog.accept();
        } else if (auto* absent = qobject_cast<CSiltaAbsentDevicesDlg*>(&dialog)) {
            ClickCheckBox(&absent->RememberBox());
            dialog.reject();
        }
        return dialog.result();
    };
    CSiltaDeviceChoice choice{7, true};
    ASSERT_TRUE(client.RunnerUi().ChooseDevice(0, {device}, choice));
    EXPECT_EQ(choice.index, 0u);
    const CSiltaAbsentDevicesAnswer absent = client.RunnerUi().AskAbsentDevices(u"Devices are absent.");
    EXPECT_FALSE(absent.discard);
    EXPECT_TRUE(absent.remember);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"silta::CSiltaSeveralDevicesDlg", "silta::CSiltaAbsentDevicesDlg"}));
}

}  // namespace
}  // namespace silta::test

namespace silta::test {
namespace {

// File > Export offers the CSV filter as the file dialog lists it; a file that cannot be
// made gives "Cannot export configuration" with the error icon, one that can none.
TEST_F(AppDialogsTest, ExportOffersTheCsvFilterAndSaysWhenItCannotWrite) {
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    prompt.saveFileNames = {QString::fromStdString(File("no-such-folder/out.csv").string())};
    ASSERT_TRUE(client.OnCommand(kCmdExport));
    ASSERT_EQ(prompt.saveRequests.size(), 1u);
    EXPECT_EQ(NameFiltersFromSystemFilter(prompt.saveRequests[0].filter),
              QStringList{QStringLiteral("CSV (Comma delimited) (*.csv)")});
    EXPECT_EQ(prompt.saveRequests[0].defaultExtension, QStringLiteral("csv"));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("Cannot export configuration\n\n%1: No such file or directory.")
                                           .arg(QString::fromStdString(File("no-such-folder/out.csv").string())));
    EXPECT_EQ(prompt.messages[0].style, kPromptOk | kPromptIconError);

    prompt.saveFileNames = {QString::fromStdString(File("out.csv").string())};
    ASSERT_TRUE(client.OnCommand(kCmdExport));
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(File("out.csv")));
}

// A recent macro file of another path closes the document's macros, then loads it; the
// path the document already has does nothing (not even a reload).
TEST_F(AppDialogsTest, RecentMacroFileLoadsAnotherPathAndLeavesItsOwn) {
    const std::u16string_view macros =
        u"\uFEFF/*   Siltavox macro script   */\r\n\r\n#define SCRIPTVERSION 1.1.0\r\n"
        u"\r\nMacroConfiguration(\"Siltavox\")\r\n{\r\n}\r\n\r\nMacro(\"Fade\", 1, True)\r\n{\r\n}\r\n";
    const std::filesystem::path first = File("first.tqm");
    const std::filesystem::path second = File("second.tqm");
    ASSERT_TRUE(WriteScriptTextFile(first, macros));
    ASSERT_TRUE(WriteScriptTextFile(second, macros));
    UserString("Recent Macro File List", "MacroFile1", second);
    UserString("Recent Macro File List", "MacroFile2", first);
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    CSiltaDocTqs& document = client.ActiveDocumentWindow()->Document();
    ASSERT_TRUE(document.LoadMacroFile(first, true));
    ASSERT_EQ(document.GetMacroFilePath(), first.u16string());
    // After a load the list names the loaded file first.
    const auto entryOf = [&client](const std::filesystem::path& path) {
        for (uint32_t i = 0; i < 4; ++i)
            if (client.RecentMacroFiles().Entry(i) == path.u16string()) return kCmdRecentMacroFirst + i;
        return 0u;
    };

    ASSERT_NE(entryOf(second), 0u);
    ASSERT_TRUE(client.OnCommand(entryOf(second)));
    EXPECT_EQ(document.GetMacroFilePath(), second.u16string());

    std::filesystem::remove(second);
    prompt.messages.clear();
    ASSERT_TRUE(client.OnCommand(entryOf(second)));
    EXPECT_EQ(document.GetMacroFilePath(), second.u16string());
    EXPECT_TRUE(prompt.messages.empty());
}

// The administration commands: not in workstation mode, and the server's online state
// not while this client is online (that half runs against the server, in
// server_options_e2e_test).
TEST_F(AppDialogsTest, ServerCommandsAreOffInWorkstationMode) {
    for (const uint32_t workstation : {0u, 1u}) {
        SCOPED_TRACE(workstation);
        app.reset();
        MachineDword("WorkstationMode", workstation);
        CSiltaApp& client = MakeApp();
        ASSERT_TRUE(client.InitInstance({}));
        for (const uint32_t id : {kCmdPutServerOnline, kCmdPutServerOffline, kCmdUserAccounts})
            EXPECT_EQ(Enabled(id), workstation == 0) << id;
        EXPECT_TRUE(Enabled(kCmdServerOptions));
    }
}

// The document's dialogs of the second set, run through their commands as the program runs them.
class DocumentDialogsCommandsTest : public AppFixture {
protected:
    void SetUp() override { MachineDword("WorkstationMode", 0); }
};

TEST_F(DocumentDialogsCommandsTest, VisibilityResetAndSizeRunTheirDialogs) {
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    CSiltaDocumentWindow& window = *client.ActiveDocumentWindow();
    ASSERT_TRUE(window.Document().network.SetDevice(0, 0));
    window.Document().selectedDevice = 0;  // the size needs a selected device
    answerDialog = [](QDialog& dialog) {
        dialog.reject();
        return int(QDialog::Rejected);
    };
    EXPECT_TRUE(client.OnCommand(kCmdMatrixVisibility));
    EXPECT_TRUE(client.OnCommand(kCmdReset));
    answerDialog = [](QDialog& dialog) {
        auto* size = qobject_cast<CSiltaSetSizeDlg*>(&dialog);
        EXPECT_NE(size, nullptr);
        if (!size) return int(QDialog::Rejected);
        size->SizeList().setCurrentIndex(6);
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(client.OnCommand(kCmdGraphicsSize));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"silta::CSiltaMapConfigDlg", "silta::CSiltaResetDlg",
                                                 "silta::CSiltaSetSizeDlg"}));
    EXPECT_EQ(client.MainFrame()->SizeCombo().currentText(), QStringLiteral("125%"));
    EXPECT_FALSE(window.IsModified());  // both cancelled
}

TEST_F(DocumentDialogsCommandsTest, MatrixBarTogglesTheSelectedDevicesMaskAndHides) {
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    CSiltaDocumentWindow& window = *client.ActiveDocumentWindow();
    CSiltaNetwork& network = window.Document().network;
    ASSERT_TRUE(network.SetDevice(0, 0) && network.SetDevice(0, 2));
    network.matrixVisibility[0] = 0b100;
    window.Document().selectedDevice = 0;
    QToolBar& bar = client.MainFrame()->MatrixBar();
    ASSERT_EQ(bar.actions().size(), 24);
    EXPECT_EQ(bar.actions()[2]->toolTip(), QStringLiteral("Show or hide ID 3"));
    client.MainFrame()->UpdateCommandUi();
    EXPECT_TRUE(bar.actions()[2]->isEnabled());
    EXPECT_TRUE(bar.actions()[2]->isChecked());
    EXPECT_FALSE(bar.actions()[1]->isEnabled());  // no device in slot 2
    bar.actions()[2]->trigger();
    EXPECT_EQ(network.matrixVisibility[0], 0u);
    EXPECT_TRUE(window.IsModified());
    EXPECT_FALSE(bar.actions()[2]->isChecked());

    client.MainFrame()->show();
    ASSERT_TRUE(bar.isVisible());
    EXPECT_TRUE(client.OnCommand(kCmdToggleMatrixBar));
    EXPECT_FALSE(bar.isVisible());
    EXPECT_FALSE(client.OnUpdateCommand(kCmdToggleMatrixBar)->checked);
}

}  // namespace
}  // namespace silta::test
