// The whole client offscreen against the real SiltaServer -debug on a simulated ring: its
// own start-up reopens the ring's configuration script, the real log-in and mode dialogs
// are driven with QTest, and the client goes online; the tree and page view show the
// ring; closing the window leaves online mode and saves the options.

#include "client/core/document/document_commands_ids.h"
#include "client/core/pages/device_tree.h"
#include "client/core/pages/device_tree_commands.h"
#include "client/dialogs/login_dialog.h"
#include "client/widgets/list_control.h"
#include "client/window/log/log_window.h"
#include "tests/client/window/client_on_ring.h"

namespace silta::test {
namespace {

TEST_F(ClientOnRing, WrongPasswordIsDeniedThenTheRightOneGoesOnline) {
    MachineDword("WorkstationMode", 0);
    PutServerOnline();
    AnswerDialogs(QStringLiteral("wrong"));
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"silta::CSiltaModesDlg", "silta::CSiltaLoginDeniedDlg"}));
    for (const auto& m : prompt.messages) ADD_FAILURE() << "message: " << m.text.toStdString();
    ASSERT_TRUE(client.IsOnline()) << ring.Stderr();
    EXPECT_EQ(client.ActiveDocumentWindow()->PathName(), script);
    ExpectRingInTree();
    CloseAndExpectSaved();
}

TEST_F(ClientOnRing, WorkstationModeSendsTheNetworkAndGoesOnline) {
    ASSERT_NO_FATAL_FAILURE(StartInWorkstationMode());
    CSiltaApp& client = *app;
    // Sending the network (50), then going online (2), without a log-in question.
    EXPECT_EQ(dialogs, std::vector<std::string>{"silta::CSiltaModesDlg"});
    for (const auto& m : prompt.messages) ADD_FAILURE() << "message: " << m.text.toStdString();
    ASSERT_TRUE(client.IsOnline()) << ring.Stderr();
    ExpectRingInTree();
    CloseAndExpectSaved();
}

// A device taken off the ring shows the crossed image in the tree (blinking between the
// two while its alarm is unacknowledged), and the present image when it returns; the same
// while another device's local settings editor is open.
TEST_F(ClientOnRing, ADeviceOffTheRingIsCrossedInTheTreeUntilItReturns) {
    ASSERT_NO_FATAL_FAILURE(StartOnline());
    ASSERT_NO_FATAL_FAILURE(ExpectRingInTree());
    CSiltaTreeView& tree = app->ActiveDocumentWindow()->Frame()->Tree();
    QTreeWidgetItem* item = tree.topLevelItem(0)->child(1);
    ASSERT_TRUE(item->text(0).startsWith(QStringLiteral("ID 2 - ")));
    const auto crossed = [&] {
        const int image = CSiltaTreeView::ItemImage(item);
        return image >= kTreeImageAbsent && image < kTreeImageAbsent + 3;
    };
    const auto present = [&] {
        const int image = CSiltaTreeView::ItemImage(item);
        return image >= kTreeImagePresent && image < kTreeImagePresent + 3;
    };
    const auto offAndBack = [&] {
        ASSERT_TRUE(present());
        ring.Ring().SetSilent(1, true);
        EXPECT_TRUE(QTest::qWaitFor(crossed, 30000)) << ring.Stderr();
        // Its alarm blinks it between the two images.
        EXPECT_TRUE(QTest::qWaitFor(present, 5000));
        EXPECT_TRUE(QTest::qWaitFor(crossed, 5000));
        ring.Ring().SetSilent(1, false);
        // Steady again: present on every tick for a while.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            for (int i = 0; i < 4; ++i) {
                if (!present()) return false;
                QTest::qWait(CSiltaTreeView::kBlinkIntervalMs);
            }
            return true;
        }, 30000)) << ring.Stderr();
    };
    {
        SCOPED_TRACE("no editor");
        offAndBack();
    }
    SCOPED_TRACE("the local settings editor of ID 1 open");
    bool edited = false;
    answerDialog = [&](QDialog& dialog) {
        dialog.show();
        edited = true;
        offAndBack();
        return int(QDialog::Rejected);
    };
    ASSERT_FALSE(tree.PrepareContextMenu(tree.topLevelItem(0)->child(0)).empty());
    tree.OnCommand(kCmdTreeLocalSettings);
    EXPECT_TRUE(edited) << ring.Stderr();
    answerDialog = nullptr;
    CloseAndExpectSaved();
}

// Going online while the server's network is offline: the log says so and what to do;
// Administration > Server Online then brings "Online mode enabled." and the devices.
TEST_F(ClientOnRing, OnlineWhileTheServersNetworkIsOfflineSaysWhatToDo) {
    MachineDword("WorkstationMode", 0);
    AnswerDialogs(Q(kAdminPassword));
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    ASSERT_TRUE(client.IsOnline()) << ring.Stderr();
    CSiltaListCtrl& log = client.MainFrame()->LogWindow().List();
    const auto logged = [&](const QString& text) {
        for (int i = 0; i < log.topLevelItemCount(); ++i)
            for (int c = 0; c < log.columnCount(); ++c)
                if (log.topLevelItem(i)->text(c) == text) return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return logged(QStringLiteral("The server's network is offline. Use Administration > Server Online to "
                                           "put it online.")); },
        5000));
    EXPECT_FALSE(logged(QStringLiteral("Online mode enabled.")));
    EXPECT_TRUE(client.OnCommand(kCmdServerOnline));
    EXPECT_TRUE(QTest::qWaitFor([&] { return logged(QStringLiteral("Online mode enabled.")); }, 20000))
        << ring.Stderr();
    ExpectRingInTree();
    CloseAndExpectSaved();
}

// Workstation mode without the start-up dialog: Set > Online Mode shows the log-in filled
// with "Administrator" and the installation's password, unless "Remember password" was
// ticked, when it goes online without asking.
TEST_F(ClientOnRing, WorkstationModeFillsTheLogInUnlessThePasswordIsRemembered) {
    MachineDword("WorkstationMode", 1);
    MachineDword("CheckOnlineModeAtStartup", 0);
    WriteServerSettings(Machine().Root());  // the default Administrator password, readable
    {
        SettingsStore machine = Machine();
        ASSERT_TRUE(machine.WriteDword("Software\\Siltavox\\Server", "SocketPort", ring.Port()));
    }
    for (const bool remembered : {false, true}) {
        SCOPED_TRACE(remembered ? "remembered" : "not remembered");
        prompt.messages.clear();
        {
            SettingsStore user = User();
            ASSERT_TRUE(user.WriteDword(kClientKey, "RememberPassword", remembered ? 1 : 0));
            ASSERT_TRUE(user.WriteDword(kClientKey, "PasswordIsDefault", remembered ? 1 : 0));
        }
        std::vector<CSiltaLoginFields> shown;
        answerDialog = [&](QDialog& dialog) {
            if (auto* login = qobject_cast<CSiltaLoginDlg*>(&dialog)) {
                dialog.show();
                shown.push_back(login->Fields());
                Click(dialog, "ok");
                return dialog.result();
            }
            return dialog.exec();
        };
        CSiltaApp& client = MakeApp();
        ASSERT_TRUE(client.InitInstance({}));
        client.MainFrame()->Action(kCmdOnlineMode)->trigger();
        for (const auto& m : prompt.messages) ADD_FAILURE() << "message: " << m.text.toStdString();
        ASSERT_TRUE(client.IsOnline()) << ring.Stderr();
        if (remembered) {
            EXPECT_TRUE(shown.empty());
        } else {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].userName, u"Administrator");
            EXPECT_EQ(shown[0].password, kAdminPassword);
        }
        prompt.answers = {PromptAnswer::kNo, PromptAnswer::kNo};
        EXPECT_TRUE(client.MainFrame()->close());
        client.ExitInstance();
        app.reset();
    }
}

}  // namespace
}  // namespace silta::test
