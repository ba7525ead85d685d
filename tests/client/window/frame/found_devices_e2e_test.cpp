// The found-devices question of the whole client against the real server on the
// simulated Ethernet ring: the server broadcasts its discovery to 127.255.255.255, finds
// the ring's two devices with Ethernet and asks which one; the operator's choice is asked
// once and reaches the server, which then goes online through it.

#include <QCheckBox>

#include <fstream>
#include <iterator>
#include <string>

#include "client/core/document/document_commands_ids.h"
#include "client/dialogs/runner_choice_dialogs.h"
#include "silta_sim_rings.h"
#include "tests/client/window/frame/server_dialogs_fixture.h"

namespace silta::test {
namespace {

// tests/sim/rings/ethernet_loopback.ring, read once; the fixture keeps a pointer to it.
const char* EthernetLoopbackRingText() {
    static const std::string text = [] {
        std::ifstream in(std::filesystem::path(SILTA_SIM_RINGS_DIR) / "ethernet_loopback.ring", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    return text.c_str();
}

class FoundDevicesOverUdp : public ServerDialogsOnRing {
protected:
    FoundDevicesOverUdp() : ServerDialogsOnRing(EthernetLoopbackRingText(), SimulatedLine::kUdp) {}
};

TEST_F(FoundDevicesOverUdp, TheChosenDeviceIsAskedForOnceAndReachesTheServer) {
    ASSERT_NE(std::string(EthernetLoopbackRingText()).find("ip=127.0.0.2"), std::string::npos);
    // Workstation mode, as on the server's own machine: the client reads the server's
    // settings there (as the absent-devices test does).
    MachineDword("WorkstationMode", 1);
    WriteServerSettings(Machine().Root());
    {
        SettingsStore machine = Machine();
        ASSERT_TRUE(machine.WriteDword("Software\\Siltavox\\Server", "SocketPort", ring.Port()));
    }
    CSiltaApp& client = MakeApp();
    ASSERT_TRUE(client.InitInstance({}));
    ASSERT_NE(client.ActiveDocumentWindow(), nullptr);
    CSiltaNetwork& network = client.ActiveDocumentWindow()->Document().network;
    {
        CSiltaNetworkLock lock(network);
        ASSERT_EQ(network.connectionPointPresent, 0) << "no device remembered yet";
    }

    QStringList rows;
    answers.push_back([&](QDialog& d) {
        auto* found = qobject_cast<CSiltaSeveralDevicesDlg*>(&d);
        EXPECT_NE(found, nullptr) << d.metaObject()->className();
        if (!found) return int(QDialog::Rejected);
        CSiltaListCtrl& list = found->List();
        for (int r = 0; r < list.RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list.columnCount(); ++c) cells.push_back(list.RowText(r, c));
            rows.push_back(cells.join(QStringLiteral(" | ")));
        }
        list.setCurrentItem(list.topLevelItem(0));
        if (!found->RememberBox().isChecked()) ClickCheckBox(&found->RememberBox());
        Click(d, "ok");
        return d.result();
    });
    RunCommand(kCmdOnlineMode);
    // The log-in first, then the found devices once.
    EXPECT_EQ(Asked(), (std::vector<std::string>{"silta::CSiltaLoginDlg", "silta::CSiltaSeveralDevicesDlg"}));
    for (const auto& m : prompt.messages) ADD_FAILURE() << "message: " << m.text.toStdString();
    // Both devices with Ethernet, rated reachable on loopback ("Ok"); the one without
    // Ethernet stays out.
    EXPECT_EQ(rows.join('\n').toStdString(), "1 | 1 | Canal44 | D01-0001 | Ok\n2 | 2 | Canal44 | D01-0002 | Ok");
    EXPECT_GE(ring.DiscoveryRequests(), 1u);
    // Asked once: the server took the chosen device and went online through it.
    ASSERT_TRUE(client.IsOnline()) << ring.Stderr();
    {
        CSiltaNetworkLock lock(network);
        EXPECT_EQ(network.connectionPointPresent, 1) << "remembered in the document";
    }
    prompt.answers = {PromptAnswer::kNo, PromptAnswer::kNo};
}

}  // namespace
}  // namespace silta::test
