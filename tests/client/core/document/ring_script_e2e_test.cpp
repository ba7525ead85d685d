// The configuration script of a simulated ring, written by silta-ring-tqs's function and
// the client's own writer, opened in a client document that then goes online through
// its online-mode command against the real server on that ring: no question and no
// message on the way, and the network the server hands back is the ring's own when the
// server scanned it alone, the document's when the document's went with the request.
// Without workstation mode the server is put online first (request 34); in workstation
// mode the command sends the document's network with it (50).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/app/view_hints.h"
#include "tests/client/core/session/e2e_client.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/server_process.h"
#include "tests/support/sim_rings.h"
#include "tests/support_ring/ring_script.h"

namespace silta::test {
namespace {

const std::u16string kAdministrator = u"Administrator";

// The configuration part of a network as a script writes it: devices, types, IDs,
// settings; none of the live state.
std::u16string ScriptOf(CSiltaNetwork& network) {
    std::u16string text;
    CSiltaNetworkLock lock(network);
    network.WriteScript(text);
    return text;
}

class RingScriptOnline : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(ring.Port(), 0);
        sim::SimRingDescription description;
        std::string error;
        ASSERT_TRUE(sim::ParseRing(kThreeDeviceRing, description, error)) << error;
        CSiltaNetwork onRing;
        ASSERT_TRUE(ReadRingNetwork(description, onRing, error)) << error;
        written = ScriptOf(onRing);
        ASSERT_TRUE(WriteRingScript(std::move(description), script, error)) << error;
        ASSERT_TRUE(client.doc.OnOpenDocument(script));
        ASSERT_TRUE(client.docHost.messages.empty()) << "the script did not load cleanly";
        ASSERT_EQ(client.doc.GetPathName(), script);
        opened = ScriptOf(client.doc.network);
    }
    void TearDown() override { SetProcessRequestRunner(nullptr); }

    // What the document shows after going online: it is online, nothing was asked or
    // shown beyond `events`, and its network is `expected`.
    void ExpectOnlineWith(const std::vector<std::string>& events, const std::u16string& expected) {
        EXPECT_TRUE(client.session.IsRunning()) << ring.Stderr();
        EXPECT_EQ(client.ui.events, events);
        for (const ScriptedUi::Message& m : client.ui.messages)
            ADD_FAILURE() << "message: " << std::string(m.text.begin(), m.text.end());
        EXPECT_TRUE(client.docHost.messages.empty());
        EXPECT_TRUE(client.docHost.questions.empty()) << "the opened script counted as modified";
        EXPECT_EQ(client.docHost.hints, std::vector<uint32_t>{kHintStructureChanged});
        const std::u16string online = ScriptOf(client.doc.network);
        EXPECT_TRUE(online == expected) << "the network the server sent back is not the one expected";
        EXPECT_TRUE(client.Read([](CSiltaNetwork& n) { return n.online != 0; })) << "the server is not online";
    }

    SimulatedServer ring{kThreeDeviceRing};
    TempFolder folder;
    const fs::path script = folder.Path() / "ring.tqs";
    Client client{ring.Port()};
    std::u16string written;  // the ring's network as the script holds it
    std::u16string opened;   // the document's after opening: its fix-ups give the
                             // devices whose MAC ends in 00-00 their automatic addresses
};

TEST_F(RingScriptOnline, PutTheServerOnlineThenGoOnlineWithALogIn) {
    client.options.WorkstationMode = 0;
    client.options.CredentialsKnown = false;
    client.ui.logins.push_back(CSiltaLoginFields{kAdministrator, kAdminPassword, false});
    SetProcessRequestRunner(&client.runner());
    client.commands.OnServerOnline();
    SetProcessRequestRunner(nullptr);
    client.GoOnline();
    // The server's own scan: the ring's network as written.
    ExpectOnlineWith({"login", "progress", "progress"}, written);
}

TEST_F(RingScriptOnline, WorkstationModeSendsTheScriptsNetworkAndGoesOnline) {
    client.options.WorkstationMode = 1;
    client.options.name = kAdministrator;
    client.options.password = kAdminPassword;
    client.options.CredentialsKnown = true;
    client.server.SetUser(client.options);
    client.GoOnline();
    // The server took the document's network, its fixed-up addresses included.
    ExpectOnlineWith({"progress", "progress"}, opened);
}

}  // namespace
}  // namespace silta::test
