// A macro run by an online client against the real server on a simulated ring: the
// emulation write the server refuses (the device is away) leaves the client with the
// setup the server holds, the one it takes is echoed back, and a set-up line changes
// neither the client nor the server.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "client/core/connection/commands_network.h"
#include "client/core/session/log_receiver.h"
#include "client/core/session/session_online.h"
#include "platform/post_queue.h"
#include "script/commands/emulation_mode_commands.h"
#include "tests/client/core/connection/request_status.h"
#include "tests/client/core/document/macro_online_client.h"
#include "tests/client/core/document/macro_test_host.h"
#include "tests/support/server_process.h"
#include "tests/support/sim_rings.h"

namespace silta::test {
namespace {

const CSiltaUser kMacroAdministrator{u"Administrator", kAdminPassword};
constexpr uint8_t kAwaySlot = 2;    // ID 3, switched off
constexpr uint8_t kOnRingSlot = 3;  // ID 4

uint8_t RunAsMacroAdministrator(CSiltaServer& server, CSiltaSCommand::CInAuthorization& in,
                                ISiltaSessionControl* session = nullptr, ReplyTarget target = {}) {
    in.user = &kMacroAdministrator;
    return RequestStatus(server, in, session, target);
}

// The macro line that gives `slot` the setup `setup`.
std::u16string EmulationLine(uint8_t slot, const CSiltaEmulationModeSetup& setup) {
    CCmdSetDeviceEmulationMode command;
    command.SetFromEmulationSetup(slot, 6, setup);
    std::u16string line;
    command.WriteScript(line, nullptr);
    return line;
}

bool WaitForLogLine(CSiltaLogQueue& log, std::u16string_view prefix, std::vector<CSiltaLogMessage>& seen) {
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    while (std::chrono::steady_clock::now() < end) {
        for (CSiltaLogMessage& m : log.TakeAll()) {
            seen.push_back(std::move(m));
            if (seen.back().text.starts_with(prefix)) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(MacroOnlineEndToEnd, ARefusedEmulationWriteLeavesTheServersSetupAndSetUpLinesChangeNothing) {
    SimulatedServer ring(kOwnSettingsRing);
    ASSERT_NE(ring.Port(), 0);
    // ID 3 stays configured while away.
    const auto [written, serverOnline] = ConfigureAndPutOnline(ring.Port(), kMacroAdministrator,
                                                               {{5, 0}, {30, 1}, {6, kAwaySlot}, {6, kOnRingSlot}}, 1);
    EXPECT_EQ(written, 32);
    ASSERT_EQ(serverOnline, 0) << ring.Stderr();

    MacroOnlineClient online(ring.Port(), kMacroAdministrator);
    ASSERT_EQ(online.GoOnline(), 0) << ring.Stderr();
    MacroDocumentFixture& client = online.client;
    CSiltaLogQueue& log = online.log;
    CSiltaSSessionOnline& session = online.session;
    CSiltaNetwork& network = client.doc.network;

    CSiltaEmulationModeSetup awayHeld, onRingHeld;
    {
        CSiltaNetworkLock lock(network);
        ASSERT_TRUE(network.GetDevice(kAwaySlot) && network.GetDevice(kOnRingSlot));
        awayHeld = network.GetDevice(kAwaySlot)->emulation;
        onRingHeld = network.GetDevice(kOnRingSlot)->emulation;
    }
    // The macro gives both devices the configuration's setup with a gain offset.
    CSiltaEmulationModeSetup awayWanted = awayHeld, onRingWanted = awayHeld;
    awayWanted.gainOffset = 4;
    onRingWanted.gainOffset = -4;
    ASSERT_TRUE(EmulationModeSetupDiffers(onRingHeld, onRingWanted));
    const std::u16string macro = u"\r\nMacro(\"Console\", 1, True)\r\n{\r\n" + EmulationLine(kAwaySlot, awayWanted) +
                                 u"   WriteDeviceEmulationMode(ID 3);\r\n" + EmulationLine(kOnRingSlot, onRingWanted) +
                                 u"   WriteDeviceEmulationMode(ID 4);\r\n"
                                 u"   SetDeviceName(ID 4, \"Renamed\");\r\n}\r\n";
    ASSERT_TRUE(client.doc.LoadMacroFile(client.Write(MacroFileText(u"", macro)), true));
    CSiltaPrivileges administrator;
    administrator.category = CSiltaPrivileges::kAdministrator;
    client.Macros().runState = {true, administrator, 0};

    client.doc.ExecuteMacro(0, true);
    session.WakeUp();

    std::vector<CSiltaLogMessage> seen;
    EXPECT_TRUE(WaitForLogLine(log, u"Writing device emulation mode setup failed.", seen))
        << "ID 3's write was not refused";

    // The echo posts nothing of its own: the model is looked at until it holds it.
    const auto echoed = [&] {
        CSiltaNetworkLock lock(network);
        return !EmulationModeSetupDiffers(network.GetDevice(kOnRingSlot)->emulation, onRingWanted);
    };
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    while (!echoed() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(echoed()) << "ID 4's write never came back";
    {
        CSiltaNetworkLock lock(network);
        EXPECT_FALSE(EmulationModeSetupDiffers(network.GetDevice(kAwaySlot)->emulation, awayHeld))
            << "the client shows a setup the server refused";
        EXPECT_TRUE(network.GetDevice(kOnRingSlot)->GetDeviceName().empty());
    }
    ASSERT_FALSE(client.Macros().logs.empty());
    EXPECT_TRUE(client.Macros().logs[0].text.starts_with(u"Macro \"Console\": SetDeviceName not run while online"));

    // What the server holds, as a client reading it now gets it.
    CSiltaNetwork held;
    CSiltaAudioInputMap map{};
    CSiltaSCommandNetworkRead::CIn read;
    read.inputMap = &map;
    CSiltaServer reader;
    reader.SetAddress(u"127.0.0.1", ring.Port());
    ASSERT_EQ(RunAsMacroAdministrator(reader, read, nullptr, &held), 0);
    CSiltaNetworkLock lock(held);
    ASSERT_TRUE(held.GetDevice(kAwaySlot) && held.GetDevice(kOnRingSlot));
    EXPECT_FALSE(EmulationModeSetupDiffers(held.GetDevice(kAwaySlot)->emulation, awayHeld));
    EXPECT_FALSE(EmulationModeSetupDiffers(held.GetDevice(kOnRingSlot)->emulation, onRingWanted));
    EXPECT_TRUE(held.GetDevice(kOnRingSlot)->GetDeviceName().empty());
    (void)session.Stop();
}

}  // namespace
}  // namespace silta::test
