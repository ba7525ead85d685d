// Workstation mode against the real server, offline as a workstation client leaves it, on a
// ring with a device away: Send and Send All from the offline client each show the server's
// answer naming the device away, never end in silence.

#include <gtest/gtest.h>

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

TEST(WorkstationSend, ADeviceAwayGivesSendAndSendAllAnAnswerShown) {
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "Send All" : "Send");
        SimulatedServer ring(kOwnSettingsRing);  // ID 3 switched off
        ASSERT_NE(ring.Port(), 0);
        // The server holds the ring's configuration and is offline, as a workstation client
        // that went offline leaves it.
        const auto [written, online] =
            ConfigureAndPutOnline(ring.Port(), kSendAdministrator, {{5, 0}, {30, 1}, {6, 2}, {6, 3}}, 1);
        ASSERT_EQ(written, 32);
        ASSERT_EQ(online, 0) << ring.Stderr();
        {
            CSiltaServer admin;
            admin.SetAddress(u"127.0.0.1", ring.Port());
            CSiltaSCommandSetServerOffline::CIn offline;
            offline.user = &kSendAdministrator;
            ASSERT_EQ(RequestStatus(admin, offline), 0) << ring.Stderr();
        }

        Client client(ring.Port());
        client.options.WorkstationMode = 1;
        client.options.name = kSendAdministrator.name;
        client.options.password = kSendAdministrator.password;
        client.options.CredentialsKnown = true;
        client.server.SetUser(client.options);
        {
            CSiltaNetworkLock lock(client.doc.network);
            for (const auto& [type, slot] : {std::pair{5, 0}, {30, 1}, {6, 2}, {6, 3}})
                ASSERT_TRUE(client.doc.network.SetDevice(uint8_t(type), uint8_t(slot)));
        }
        client.ui.answers = {RunnerAnswer::kYes};  // "Proceed anyway?"
        SetProcessRequestRunner(&client.runner());
        (void)client.commands.OnCommand(all ? kCmdSendAll : kCmdSend);
        SetProcessRequestRunner(nullptr);
        std::string shown;
        for (const auto& m : client.ui.messages) shown += Narrow(m.text) + "\n";
        // The discrepancy names the device away, for Send before its "Proceed anyway?".
        ASSERT_FALSE(client.ui.messages.empty()) << "nothing shown\n" << ring.Stderr();
        EXPECT_NE(shown.find("Device ID 3 is absent."), std::string::npos) << shown;
    }
}

}  // namespace
}  // namespace silta::test
