// Every command the script factory knows, run alone in a macro by an online client against
// the real server on a simulated ring: it either reaches the server, so that the client and
// the server end holding the same network, or it is refused with a warning that names it.
// A line only this client keeps (colours, meters, triggers) leaves the network as it was.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <thread>

#include "client/core/connection/commands_network.h"
#include "client/core/session/log_receiver.h"
#include "client/core/session/session_online.h"
#include "platform/post_queue.h"
#include "script/framework/command_factory.h"
#include "script/writers/script_file_frames.h"
#include "tests/client/core/connection/request_status.h"
#include "tests/client/core/document/macro_online_client.h"
#include "tests/client/core/document/macro_test_host.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/server_process.h"
#include "tests/support/sim_rings.h"
#include "tests/support/every_command_lines.h"
#include "tests/support/text.h"
#include "tests/support_ring/ring_script.h"

namespace silta::test {
namespace {

const CSiltaUser kEveryCommandAdministrator{u"Administrator", kAdminPassword};

// The network as the server reads a configuration: what both sides must agree on.
std::u16string ServerLines(const CSiltaNetwork& network) {
    std::u16string text;
    WriteConfigurationScript(network, ConfigurationScriptHeader::kServer, text);
    return text;
}

std::u16string ServerHolds(uint16_t port) {
    CSiltaNetwork held;
    CSiltaAudioInputMap map{};
    CSiltaSCommandNetworkRead::CIn read;
    read.inputMap = &map;
    read.user = &kEveryCommandAdministrator;
    CSiltaServer reader;
    reader.SetAddress(u"127.0.0.1", port);
    if (RequestStatus(reader, read, nullptr, &held) != 0) return u"<unread>";
    CSiltaNetworkLock lock(held);
    return ServerLines(held);
}

std::u16string ClientHolds(CSiltaNetwork& network) {
    CSiltaNetworkLock lock(network);
    return ServerLines(network);
}

// Waits until the client holds what the server holds; the last two texts read.
bool Agree(CSiltaNetwork& network, uint16_t port, std::u16string& client, std::u16string& server) {
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    for (;;) {
        client = ClientHolds(network);
        server = ServerHolds(port);
        if (client == server) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool WarnsOf(const std::vector<CSiltaLogMessage>& logs, std::u16string_view keyword) {
    for (const CSiltaLogMessage& m : logs)
        if (m.caption == kLogWarning && m.text.find(keyword) != std::u16string::npos) return true;
    return false;
}

TEST(MacroOnlineEveryCommand, EachReachesTheServerOrIsRefusedByName) {
    sim::SimRingDescription ringDescription;
    std::string error;
    ASSERT_TRUE(sim::ParseRing(kMicRoutingRing, ringDescription, error)) << error;
    CSiltaNetwork configuration;
    ASSERT_TRUE(ReadRingNetwork(ringDescription, configuration, error)) << error;

    SimulatedServer ring(kMicRoutingRing);
    ASSERT_NE(ring.Port(), 0);
    {
        CSiltaServer admin;
        admin.SetAddress(u"127.0.0.1", ring.Port());
        CSiltaSCommandNetworkWrite::CIn write;
        write.user = &kEveryCommandAdministrator;
        write.network = &configuration;
        ASSERT_EQ(RequestStatus(admin, write), 32) << ring.Stderr();
        CSiltaSCommandSetServerOnline::CIn online;
        online.user = &kEveryCommandAdministrator;
        ASSERT_EQ(RequestStatus(admin, online), 0) << ring.Stderr();
    }

    MacroOnlineClient online(ring.Port(), kEveryCommandAdministrator);
    ASSERT_EQ(online.GoOnline(), 0) << ring.Stderr();
    MacroDocumentFixture& client = online.client;
    CSiltaPrivileges administrator;
    administrator.category = CSiltaPrivileges::kAdministrator;

    std::u16string clientText, serverText;
    ASSERT_TRUE(Agree(client.doc.network, ring.Port(), clientText, serverText))
        << "before any macro\nclient:\n" << Narrow(clientText) << "\nserver:\n" << Narrow(serverText);

    int reached = 0, refused = 0;
    for (const CScriptCommandFactory::Entry& entry : GetScriptCommandFactory().Entries()) {
        SCOPED_TRACE(Narrow(entry.keyword));
        const auto line = EveryCommandLines().find(entry.keyword);
        ASSERT_NE(line, EveryCommandLines().end()) << "no line to run for this keyword";
        client.doc.OnCloseMacroFile();
        const std::u16string macro = u"\r\nMacro(\"Every\", 1, True)\r\n{\r\n   " + line->second + u";\r\n}\r\n";
        if (!client.doc.LoadMacroFile(client.Write(MacroFileText(u"", macro)), true)) {
            ADD_FAILURE() << "the macro does not load: " << Narrow(line->second) << ": "
                          << (client.host.messages.empty() ? "" : Narrow(client.host.messages.back().text));
            continue;
        }
        client.Macros().logs.clear();
        client.Macros().runState = {true, administrator, 0};
        client.doc.ExecuteMacro(0, true);
        online.session.WakeUp();

        const std::u16string spelled = line->second.substr(0, line->second.find(u'('));
        const bool warned = WarnsOf(client.Macros().logs, spelled);
        (warned ? refused : reached) += 1;
        // A divergence would carry over to every later line: the walk stops at the first.
        ASSERT_TRUE(Agree(client.doc.network, ring.Port(), clientText, serverText))
            << Narrow(line->second) << (warned ? " (refused)" : "") << "\nclient:\n"
            << Narrow(clientText) << "\nserver:\n" << Narrow(serverText);
    }
    EXPECT_GT(reached, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace silta::test
