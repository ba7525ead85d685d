// Workstation mode against the real server, offline as a workstation client leaves it, on a
// ring with a device away: Send and Send All from the offline client each show the server's
// answer naming the device away, never end in silence.

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "client/core/connection/commands_server.h"
#include "client/core/document/document_commands_ids.h"
#include "tests/client/core/connection/request_status.h"
#include "tests/client/core/session/e2e_client.h"
#include "tests/support/server_process.h"
#include "tests/support/sim_rings.h"
#include "tests/support/text.h"

namespace silta::test {
namespace {

const CSiltaUser kSendAdministrator{u"Administrator", kAdminPassword};

// The ring with ID 3 switched off, its configuration on the server, which is offline as a
// workstation client that went offline leaves it; the client offline in workstation mode
// with the same network.
class WorkstationSendRing {
public:
    WorkstationSendRing() : client(ring.Port()) {
        client.options.WorkstationMode = 1;
        client.options.name = kSendAdministrator.name;
        client.options.password = kSendAdministrator.password;
        client.options.CredentialsKnown = true;
        client.server.SetUser(client.options);
        CSiltaNetworkLock lock(client.doc.network);
        for (const auto& [type, slot] : {std::pair{5, 0}, {30, 1}, {6, 2}, {6, 3}})
            EXPECT_TRUE(client.doc.network.SetDevice(uint8_t(type), uint8_t(slot)));
    }
    void Configure() {
        ASSERT_NE(ring.Port(), 0);
        const auto [written, online] =
            ConfigureAndPutOnline(ring.Port(), kSendAdministrator, {{5, 0}, {30, 1}, {6, 2}, {6, 3}}, 1);
        ASSERT_EQ(written, 32);
        ASSERT_EQ(online, 0) << ring.Stderr();
        CSiltaServer admin;
        admin.SetAddress(u"127.0.0.1", ring.Port());
        CSiltaSCommandSetServerOffline::CIn offline;
        offline.user = &kSendAdministrator;
        ASSERT_EQ(RequestStatus(admin, offline), 0) << ring.Stderr();
    }
    // Runs the command with the answers given; what the runner showed, one text a line.
    std::string Run(uint32_t command, std::deque<RunnerAnswer> answers) {
        client.ui.messages.clear();
        client.ui.answers = std::move(answers);
        SetProcessRequestRunner(&client.runner());
        (void)client.commands.OnCommand(command);
        SetProcessRequestRunner(nullptr);
        std::string shown;
        for (const auto& m : client.ui.messages) shown += Narrow(m.text) + "\n";
        return shown;
    }

    SimulatedServer ring{kOwnSettingsRing};
    Client client;
};

TEST(WorkstationSend, ADeviceAwayGivesSendAndSendAllAnAnswerShown) {
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "Send All" : "Send");
        WorkstationSendRing t;
        ASSERT_NO_FATAL_FAILURE(t.Configure());
        const std::string shown = t.Run(all ? kCmdSendAll : kCmdSend, {RunnerAnswer::kYes});  // "Proceed anyway?"
        // The discrepancy names the device away, for Send before its "Proceed anyway?".
        EXPECT_NE(shown.find("Device ID 3 is absent."), std::string::npos) << shown << t.ring.Stderr();
    }
}

// Found with the test above: after "Proceed anyway?" the forced Send is answered 0 and shows
// nothing, yet the devices on the ring still differ from the network sent (a second Send
// names the same discrepancies). The answer comes from the server's forced network write;
// enabled once that write says what it left out.
TEST(WorkstationSend, AForcedSendWithADeviceAwayWritesThePresentDevicesOrSaysWhy) {
    WorkstationSendRing t;
    ASSERT_NO_FATAL_FAILURE(t.Configure());
    const std::string forced = t.Run(kCmdSend, {RunnerAnswer::kYes});
    const std::string again = t.Run(kCmdSend, {RunnerAnswer::kNo});
    const bool said = forced.find("Proceed anyway?\n") + std::string("Proceed anyway?\n").size() < forced.size();
    EXPECT_TRUE(said || again.find("different settings") == std::string::npos) << forced << "---\n" << again;
}

// A forced Send the server refuses (34) names the sent devices that are away or differ, and
// what differs, never the device on the ring that was not sent: here ID 4 is left out of the
// network sent, ID 3 is away and the cards of IDs 1 and 2 are not the ring's.
TEST(WorkstationSend, ARefusedForcedSendNamesWhatDiffersInTheDevicesSent) {
    WorkstationSendRing t;
    ASSERT_NO_FATAL_FAILURE(t.Configure());
    {
        CSiltaNetworkLock lock(t.client.doc.network);
        t.client.doc.network.RemoveDevice(3);
    }
    const std::string shown = t.Run(kCmdSend, {RunnerAnswer::kYes});  // "Proceed anyway?"
    const std::string asked = "Proceed anyway?\n";
    ASSERT_NE(shown.find(asked), std::string::npos) << shown << t.ring.Stderr();
    const std::string refused = shown.substr(shown.find(asked) + asked.size());
    EXPECT_EQ(refused,
              "Network discrepancy.\nID 1-KW57 has different settings for ports A, B, C and D\n"
              "ID 2-Q2R-8LineIn has different settings for ports A and B\nDevice ID 3 is absent.\n"
              "\nNothing has been changed.\n")
        << shown << t.ring.Stderr();
}

// A Send All compares types alone: the server refuses it (34) for ID 4, found but not sent,
// though the cards of IDs 1 and 2 differ too; the refusal names ID 4 only.
TEST(WorkstationSend, ARefusedSendAllNamesTheDeviceFoundButNotSentNotThePorts) {
    WorkstationSendRing t;
    ASSERT_NO_FATAL_FAILURE(t.Configure());
    {
        CSiltaNetworkLock lock(t.client.doc.network);
        t.client.doc.network.RemoveDevice(2);
        t.client.doc.network.RemoveDevice(3);
    }
    const std::string shown = t.Run(kCmdSendAll, {});
    EXPECT_EQ(shown, "Network discrepancy.\nDevice ID 4 is present.\n\nNothing has been changed.\n")
        << t.ring.Stderr();
}

}  // namespace
}  // namespace silta::test
