// The whole client offscreen against the real SiltaServer -debug on a simulated ring: its
// own start-up reopens the ring's configuration script, the real log-in and mode dialogs
// are driven with QTest, and the client goes online; the tree and page view show the
// ring; closing the window leaves online mode and saves the options.

#include "client/core/document/document_commands_ids.h"
#include "client/dialogs/login_dialog.h"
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
    MachineDword("WorkstationMode", 1);
    WriteServerSettings(Machine().Root());  // the default Administrator password
    {
        SettingsStore machine = Machine();
        ASSERT_TRUE(machine.WriteDword("Software\\Siltavox\\Server", "SocketPort", ring.Port()));
    }
    AnswerDialogs(std::nullopt);
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    // Sending the network (50), then going online (2), without a log-in question.
    EXPECT_EQ(dialogs, std::vector<std::string>{"silta::CSiltaModesDlg"});
    for (const auto& m : prompt.messages) ADD_FAILURE() << "message: " << m.text.toStdString();
    ASSERT_TRUE(client.IsOnline()) << ring.Stderr();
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
