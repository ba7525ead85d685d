// The whole client offscreen against the real SiltaServer -debug on a simulated ring: its
// own start-up reopens the ring's configuration script, the real log-in and mode dialogs
// are driven with QTest, and the client goes online; the tree and page view show the
// ring; closing the window leaves online mode and saves the options.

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

}  // namespace
}  // namespace silta::test
