// The online Send All when devices do not answer: once the configuration is replaced the
// answer is success, the devices that answer are written, and the channel settings of
// the rest wait for them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/reader/reader.h"
#include "server/devicelink/writer/write_all.h"
#include "tests/server/devicelink/sim_port.h"
#include "tests/sim/lib/sim_ring_file.h"

namespace silta {
namespace {

// The PC device KW57 and two Q2R-8LineIns.
constexpr const char* kThreeOnline =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 30 auto 0010 00DD A01-0006\n"
    "2 30 auto 0011 00DD A01-0007\n";

std::vector<uint8_t> WritesTo(const sim::SimRing& ring, uint8_t id) {
    std::vector<uint8_t> codes;
    for (const sim::SimLogEntry& e : ring.Log())
        if (e.request.size() > 3 && e.request[3] == id && !(e.request[1] & 0x80)) codes.push_back(e.request[1]);
    return codes;
}

// ID 2 is held on the ring but stops answering; ID 3 is off the ring and kept.
TEST(SendAllWithDevicesAway, AnswersSuccessAndLeavesTheirChannelsWaiting) {
    constexpr uint8_t kSilent = 1, kOff = 2;
    sim::SimRingDescription description;
    std::string error;
    ASSERT_TRUE(sim::ParseRing(kThreeOnline, description, error)) << error;
    sim::SimRing ring(std::move(description));
    InterfacePortHolder holder;
    holder.InstallPort(test::MakeSimPort(ring, PortKind::Com));
    PortOpenParameters open;
    ASSERT_TRUE(holder.OpenSessionPort(open));
    CSiltaNetwork config, client;
    for (CSiltaNetwork* n : {&config, &client}) {
        CSiltaNetworkScanState state;
        InitNetworkScanState(state);
        CSiltaBufferReport reply(40);
        ScanParameters scan;
        scan.state = &state;
        scan.link = {holder.CurrentPort(), &reply, false};
        scan.configuration = n;
        CSiltaNetworkReader reader;
        ASSERT_TRUE(reader.ScanAndRead(scan)) << int(reply.GetStatus());
    }
    for (uint8_t id : {uint8_t(0), kSilent}) config.GetDevice(id)->onlineFlag = 1;
    config.GetDevice(kOff)->onlineFlag = 0;
    ring.SetSilent(kSilent, true);
    ring.SetSilent(kOff, true);
    ring.ClearLog();
    client.GetDevice(kSilent)->SetGain(0, 5);
    client.GetDevice(kOff)->SetGain(0, 6);

    std::string log;
    StartLog([&log](LogLevel, std::string_view message) { log += std::string(message) + "\n"; });
    CSiltaBufferReport reply(40);
    OnlineWriteParameters p;
    p.client = &client;
    p.configuration = &config;
    p.reply = &reply;
    p.privileges.category = CSiltaPrivileges::kAdministrator;
    p.online = 1;
    p.link = {holder.CurrentPort(), &reply, false};
    p.holder = &holder;
    const bool written = CSiltaNetworkWriterAllWS::WriteAll(p);
    StartLog(LogWriter{});

    EXPECT_TRUE(written);
    EXPECT_EQ(reply.GetStatus(), 0);
    EXPECT_NE(log.find("not on the ring: ID 3"), std::string::npos) << log;
    EXPECT_NE(log.find("could not write the local settings of ID 2"), std::string::npos) << log;
    EXPECT_TRUE(WritesTo(ring, kOff).empty());
    const std::vector<uint8_t> pc = WritesTo(ring, 0);
    ASSERT_FALSE(pc.empty());
    EXPECT_EQ(pc.back(), 0x60);  // its system setup: the device on the ring was written whole
    for (const uint8_t id : {kSilent, kOff}) {
        const CSiltaDevice& d = *config.GetDevice(id);
        EXPECT_EQ(d.dirtyWord & 0x50, 0x50) << int(id);
        EXPECT_EQ(d.GetGain(0), id == kSilent ? 5 : 6);
    }
    (void)holder.CloseSessionPort();
}

}  // namespace
}  // namespace silta
