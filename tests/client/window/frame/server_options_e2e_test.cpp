// The server options dialog and the absent-devices question of the whole client against
// the real server: what the dialog writes is what it reads back, after a restart of the
// server too; a value the server refuses keeps the dialog open; a planned device the ring
// lacks is asked about once and the answer reaches the server.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "client/core/document/document_commands_ids.h"
#include "client/dialogs/runner_choice_dialogs.h"
#include "client/dialogs/server_options_dialog.h"
#include "client/core/dialogs/server_dialog_requests.h"
#include "tests/client/window/frame/server_dialogs_fixture.h"

namespace silta::test {
namespace {

using ServerOptionsOnRing = ServerDialogsOnRing;

CSiltaServerOptionsDlg& AsServerOptions(QDialog& dialog) {
    auto* options = qobject_cast<CSiltaServerOptionsDlg*>(&dialog);
    EXPECT_NE(options, nullptr) << dialog.metaObject()->className();
    return *options;
}

TEST_F(ServerOptionsOnRing, WrittenOptionsReadBackOnReopeningAndAfterARestartAndARefusalKeepsTheDialogOpen) {
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));

    answers.push_back([](QDialog& d) {
        CSiltaServerOptionsDlg& options = AsServerOptions(d);
        EXPECT_NE(options.UpdatePeriods().currentText(), "500 msec");
        EXPECT_FALSE(options.InterfaceRadio(InterfaceKind::kEthernet).isChecked());
        options.UpdatePeriods().setCurrentIndex(options.UpdatePeriods().findText(QStringLiteral("500 msec")));
        ClickRadio(&options.InterfaceRadio(InterfaceKind::kEthernet));
        Click(d, "ok");
        EXPECT_EQ(d.result(), QDialog::Accepted);
        return d.result();
    });
    RunCommand(kCmdServerOptions);
    for (const auto& m : prompt.messages) ADD_FAILURE() << "message: " << m.text.toStdString();

    const auto readBack = [this] {
        answers.push_back([](QDialog& d) {
            CSiltaServerOptionsDlg& options = AsServerOptions(d);
            EXPECT_EQ(options.UpdatePeriods().currentText(), "500 msec");
            EXPECT_TRUE(options.InterfaceRadio(InterfaceKind::kEthernet).isChecked());
            EXPECT_FALSE(options.ComNames().isEnabled());
            Click(d, "cancel");
            return d.result();
        });
        RunCommand(kCmdServerOptions);
        EXPECT_EQ(Asked(), std::vector<std::string>{"silta::CSiltaServerOptionsDlg"});
    };
    readBack();
    ring.Restart();
    ASSERT_NE(ring.Port(), 0);
    app->Server().SetAddress(u"127.0.0.1", ring.Port());
    readBack();

    // Port 0: the server refuses; the runner says so and the dialog stays open.
    answers.push_back([this](QDialog& d) {
        Retype(d, "c1706", QStringLiteral("0"));
        Click(d, "ok");
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(AsServerOptions(d).PortEdit().text(), "0") << "the operator's value stays";
        Click(d, "cancel");
        return d.result();
    });
    RunCommand(kCmdServerOptions);
}

TEST_F(ServerOptionsOnRing, APlannedDeviceTheRingLacksIsAskedAboutOnceAndTheAnswerReachesTheServer) {
    constexpr uint8_t kPlannedSlot = 5;  // ID 6: not on the ring
    MachineDword("WorkstationMode", 1);
    WriteServerSettings(Machine().Root());  // the default Administrator password
    {
        SettingsStore machine = Machine();
        ASSERT_TRUE(machine.WriteDword("Software\\Siltavox\\Server", "SocketPort", ring.Port()));
    }
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    ASSERT_NE(client.ActiveDocumentWindow(), nullptr);

    // The server asks about absent devices.
    answers.push_back([](QDialog& d) {
        ClickRadio(&AsServerOptions(d).AbsentRadio(2));
        Click(d, "ok");
        return d.result();
    });
    RunCommand(kCmdServerOptions);

    CSiltaNetwork& network = client.ActiveDocumentWindow()->Document().network;
    {
        CSiltaNetworkLock lock(network);
        ASSERT_TRUE(network.SetDevice(6, kPlannedSlot));
    }
    // Keep, remembered.
    QString question;
    answers.push_back([&](QDialog& d) {
        auto* absent = qobject_cast<CSiltaAbsentDevicesDlg*>(&d);
        EXPECT_NE(absent, nullptr) << d.metaObject()->className();
        if (!absent) return int(QDialog::Rejected);
        question = d.findChild<QLabel*>(QStringLiteral("question"))->text();
        ClickCheckBox(&absent->RememberBox());
        Click(d, "cancel");
        return d.result();
    });
    RunCommand(kCmdOnlineMode);
    EXPECT_EQ(Asked(), std::vector<std::string>{"silta::CSiltaAbsentDevicesDlg"});
    EXPECT_FALSE(question.isEmpty());
    for (const auto& m : prompt.messages) ADD_FAILURE() << "message: " << m.text.toStdString();
    ASSERT_TRUE(client.IsOnline()) << ring.Stderr();
    {
        CSiltaNetworkLock lock(network);
        EXPECT_NE(network.GetDevice(kPlannedSlot), nullptr) << "kept by the server";
    }

    // The server stored the remembered answer as its option.
    answers.push_back([](QDialog& d) {
        EXPECT_TRUE(AsServerOptions(d).AbsentRadio(1).isChecked());
        Click(d, "cancel");
        return d.result();
    });
    RunCommand(kCmdServerOptions);
    prompt.answers = {PromptAnswer::kNo, PromptAnswer::kNo};
}

// Administration > Put Server Online and Put Server Offline reach the real server: its
// options read back the network's state; while this client is online both are off.
TEST_F(ServerOptionsOnRing, PutServerOnlineAndOfflineReachTheServerAndAreOffWhileOnline) {
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    const auto serverOnline = [] {
        OptionsReadReply reply;
        EXPECT_TRUE(ReadServerOptions(reply));
        return reply.online != 0;
    };
    ASSERT_FALSE(serverOnline());
    RunCommand(kCmdPutServerOnline);
    for (const auto& m : prompt.messages) ADD_FAILURE() << "message: " << m.text.toStdString();
    EXPECT_TRUE(serverOnline()) << ring.Stderr();

    RunCommand(kCmdOnlineMode);
    ASSERT_TRUE(client.IsOnline()) << ring.Stderr();
    for (const uint32_t id : {kCmdPutServerOnline, kCmdPutServerOffline}) {
        const auto ui = client.OnUpdateCommand(id);
        EXPECT_TRUE(ui && !ui->enabled) << id;
    }
    RunCommand(kCmdOnlineMode);
    ASSERT_FALSE(client.IsOnline());

    RunCommand(kCmdPutServerOffline);
    EXPECT_FALSE(serverOnline()) << ring.Stderr();
    for (const auto& m : prompt.messages) ADD_FAILURE() << "message: " << m.text.toStdString();
}

}  // namespace
}  // namespace silta::test
