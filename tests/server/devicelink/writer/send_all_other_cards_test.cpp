// The online Send All onto a device off the ring that holds other cards than the network
// sent: the sent channel settings go to the channels that are what they were sent for,
// and what has no such channel is named, never put on a channel of another kind.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/log.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/reader/reader.h"
#include "server/devicelink/writer/write_all.h"
#include "tests/server/devicelink/sim_port.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/bytes.h"
#include "tests/support/online_write.h"

namespace silta {
namespace {

// The KW57E at ID 2 as the network has it: eight mic inputs and eight outputs in its
// first port; as the server holds it: eight outputs there.
constexpr const char* kSentCards = "02500150FFFFFFFFFFFFFFFFFFFFFFFF";
constexpr const char* kHeldCards = "02F50150FFFFFFFFFFFFFFFFFFFFFFFF";
constexpr uint8_t kAway = 1;

bool ScanInto(InterfacePortHolder& holder, CSiltaNetwork& network) {
    CSiltaNetworkScanState state;
    InitNetworkScanState(state);
    CSiltaBufferReport reply(40);
    ScanParameters scan;
    scan.state = &state;
    scan.link = {holder.CurrentPort(), &reply, false};
    scan.configuration = &network;
    CSiltaNetworkReader reader;
    return reader.ScanAndRead(scan);
}

TEST(SendAllOtherCards, SentChannelSettingsGoToTheChannelsTheyWereSentFor) {
    sim::SimRingDescription description;
    std::string error;
    const std::string ring = std::string("0 5 auto 0064 00DD A01-0005 pc\n1 6 auto 0011 00DD A01-0007 ports=") +
                             kSentCards + "\n";
    ASSERT_TRUE(sim::ParseRing(ring, description, error)) << error;
    sim::SimRing sim(std::move(description));
    InterfacePortHolder holder;
    holder.InstallPort(test::MakeSimPort(sim, PortKind::Com));
    PortOpenParameters open;
    ASSERT_TRUE(holder.OpenSessionPort(open));
    CSiltaNetwork client, config;
    ASSERT_TRUE(ScanInto(holder, client));
    sim.Edit(kAway, [](sim::SimDevice& d) {
        const std::vector<uint8_t> ports = test::Hex(kHeldCards);
        std::copy(ports.begin(), ports.end(), d.ports.begin());
    });
    ASSERT_TRUE(ScanInto(holder, config));
    sim.SetSilent(kAway, true);
    config.GetDevice(kAway)->onlineFlag = 0;

    constexpr int kIn1 = 0, kSentOut1 = 8, kHeldOut1 = 0;
    CSiltaDevice& sent = *client.GetDevice(kAway);
    CSiltaDevice& held = *config.GetDevice(kAway);
    ASSERT_TRUE(sent.IsInput(kIn1) && !sent.IsInput(kSentOut1) && sent.GetIndexInGroup(kSentOut1) == 0);
    ASSERT_TRUE(!held.IsInput(kHeldOut1) && held.GetIndexInGroup(kHeldOut1) == 0);
    sent.SetName(kIn1, u"Vox");
    sent.SetGain(kIn1, 40);
    sent.SetName(kSentOut1, u"Mon");
    sent.SetSource(kSentOut1, {0, 3});
    const int8_t heldGain = held.GetGain(kHeldOut1);

    std::string log;
    StartLog([&](LogLevel, std::string_view text) { log += std::string(text) + "\n"; });
    CSiltaBufferReport reply(40);
    OnlineWriteParameters p = test::AdministratorOnlineWrite(client, config, reply, holder);
    const bool written = CSiltaNetworkWriterAllWS::WriteAll(p);
    StartLog(LogWriter{});
    (void)holder.CloseSessionPort();

    ASSERT_TRUE(written);
    EXPECT_EQ(reply.GetStatus(), 0);
    EXPECT_FALSE(held.IsInput(kHeldOut1)) << "the held cards stay";
    EXPECT_EQ(held.GetName(kHeldOut1), u"Mon");
    CSiltaChannelSource route;
    held.GetSource(kHeldOut1, route);
    EXPECT_EQ(route, (CSiltaChannelSource{0, 3}));
    EXPECT_EQ(held.GetGain(kHeldOut1), heldGain);
    EXPECT_NE(log.find("ID 2 is not on the ring and holds other cards"), std::string::npos) << log;
    EXPECT_NE(log.find("port 1 input 1 (gain, name \"Vox\")"), std::string::npos) << log;
}

}  // namespace
}  // namespace silta
