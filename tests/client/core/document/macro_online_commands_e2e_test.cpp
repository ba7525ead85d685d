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
#include "tests/support/text.h"
#include "tests/support_ring/ring_script.h"

namespace silta::test {
namespace {

const CSiltaUser kEveryCommandAdministrator{u"Administrator", kAdminPassword};

// One line per keyword, for the mic routing ring: ID 1 a KW57 with a line-out card, ID 2
// a Q2R-8LineIn, ID 3 a mic device.
const std::map<std::u16string, std::u16string>& EveryCommandLines() {
    static const std::map<std::u16string, std::u16string> lines = {
        {u"setsystemsetup", u"SetSystemSetup(2 Gb, 96 kHz, 64, On, Off)"},
        {u"setgain", u"SetGain(ID 3, In 1, -12 dB)"},
        {u"setph", u"SetPh(ID 3, In 2, On)"},
        {u"setaudioinputmap", u"SetAudioInputMap(ID 1, 2)"},
        {u"setchannelanalogsettings", u"SetChannelAnalogSettings(ID 3, In 1, +20 dB, On, On)"},
        {u"setchannelanalogsettingspad", u"SetChannelAnalogSettingsPAD(ID 3, In 3, +10 dB, Off)"},
        {u"setchannelaudiooutputmap", u"SetChannelAudioOutputMap(ID 1, Out 2, ID 2, In 3)"},
        {u"setchannelname", u"SetChannelName(ID 3, In 1, \"Lead\")"},
        {u"setconfigurationname", u"SetConfigurationName(\"Renamed\")"},
        {u"setconnectionpoint", u"SetConnectionPoint(\"U07-1234\")"},
        {u"setdevice", u"SetDevice(ID 5, KW57)"},
        {u"setdevicename", u"SetDeviceName(ID 1, \"Stage Left\")"},
        {u"setdevicecard", u"SetDeviceCard(ID 1, Siltavox 16 channel, 3)"},
        {u"setdeviceclock", u"SetDeviceClock(ID 1, 96 kHz)"},
        {u"setdeviceclockoutput", u"SetDeviceClockOutput(ID 1, PAL/SECAM, 0.5 frame)"},
        {u"setdeviceethernet", u"SetDeviceEthernet(ID 1, On)"},
        {u"setdevicesrc", u"SetDeviceSRC(ID 1, On, Off, On, Off, Off, Off, Off, On)"},
        {u"setdeviceidextension", u"SetDeviceIDExtension(ID 1, Yes, No)"},
        {u"setdeviceport", u"SetDevicePort(ID 1, Port 2, Z4, 8/8 reverse)"},
        {u"setdevicers485", u"SetDeviceRS485(ID 1, Port 2, Channel 3, RS422)"},
        {u"setdevicevideo", u"SetDeviceVideo(ID 1, Channel 2)"},
        {u"setstuderemulationmodemap", u"SetStuderEmulationModeMap(Channel group 1, ID 2)"},
        {u"setyamahaemulationmodemap", u"SetYamahaEmulationModeMap(ID 1, ID 2, Bank 3)"},
        {u"setlawoemulationmodemap", u"SetLawoEmulationModeMap(ID 2, ID 3, Bank 1)"},
        {u"setsslemulationmodemap", u"SetSSLEmulationModeMap(Channel group 2, ID 3)"},
        {u"setdeviceemulationmode", u"SetDeviceEmulationMode(ID 1, Yamaha, Channel 1, RS232, -6, No, No)"},
        {u"setdeviceemulationmodemap", u"SetDeviceEmulationModeMap(ID 1, Channel group 1, ID 2, Bank 3)"},
        {u"setdeviceportmadi", u"SetDevicePortMADI(ID 1, MADI 1 IN, AES10-1991, 64)"},
        {u"setdeviceslot", u"SetDeviceSlot(ID 1, Channel 5)"},
        {u"setdevicers422", u"SetDeviceRS422(ID 1, Channel 7)"},
        {u"setdevicers485input", u"SetDeviceRS485Input(ID 1, Channel 5-8)"},
        {u"setdevicers422input", u"SetDeviceRS422Input(ID 1, Channel 29-32)"},
        {u"setdeviceparent", u"SetDeviceParent(ID 1, ID 3)"},
        {u"setdeviceclocksource", u"SetDeviceClockSource(ID 1, AES, Yes, On)"},
        {u"setdeviceethernetip", u"SetDeviceEthernetIP(ID 1, Manual, 10.0.0.7, 255.0.0.0, 02-00-5e-10-00-01)"},
        {u"setvideochannelname", u"SetVideoChannelName(ID 1, Channel 3, \"Camera 2\")"},
        {u"setvideochanneloutputmap", u"SetVideoChannelOutputMap(ID 1, Channel 1, Channel 2)"},
        {u"setfloatlevelmeter", u"SetFloatLevelMeter(ID 1, In 1, 0, 0, 10, 10, 0, 0, 1)"},
        {u"setmatrixvisibility", u"SetMatrixVisibility(ID 1, ID 2)"},
        {u"setautocalibrateparameters", u"SetAutocalibrateParameters(-6 dB, -40 dBFS, 20 sec, 3 dB)"},
        {u"setautocalibraterange", u"SetAutocalibrateRange(ID 3, \"1\")"},
        {u"setdevicetextcolor", u"SetDeviceTextColor(ID 1, 0x010203)"},
        {u"setdevicebackgroundcolor", u"SetDeviceBackgroundColor(ID 1, Default)"},
        {u"setfloatmacrobutton", u"SetFloatMacroButton(3, 0xff8000, 0x0000ff, 12, 5, 6, 105, 56, -32000, -32000, 1, Yes)"},
        {u"settriggermidi", u"SetTriggerMIDI(1, Program 1)"},
        {u"settriggerinterfacers232", u"SetTriggerInterfaceRS232(COM3, 19200, On)"},
        {u"settriggerrs232", u"SetTriggerRS232(5, 0x0d0x0a)"},
        {u"settriggerinterfacemidi", u"SetTriggerInterfaceMIDI(\"USB Keys 2\", Channel 10, Yes)"},
        {u"writedeviceemulationmode", u"WriteDeviceEmulationMode(ID 1)"},
    };
    return lines;
}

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
