// The online Send and Send All when devices do not answer: once the configuration is
// changed the answer is success, the devices that answer are written, the rest are named
// in the log and their channel settings wait for them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/reader/reader.h"
#include "server/devicelink/writer/write_all.h"
#include "server/devicelink/writer/writer.h"
#include "tests/server/devicelink/sim_port.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/online_write.h"

namespace silta {
namespace {

// The PC device KW57, a KW57E held on the ring that stops answering (ID 2) and a
// Q2R-8LineIn off the ring and kept (ID 3).
constexpr const char* kThreeOnline =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 6  auto 0010 00DD A01-0006\n"
    "2 30 auto 0011 00DD A01-0007\n";
constexpr uint8_t kSilent = 1, kOff = 2;

class DevicesAway : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SimRingDescription description;
        std::string error;
        ASSERT_TRUE(sim::ParseRing(kThreeOnline, description, error)) << error;
        ring_ = std::make_unique<sim::SimRing>(std::move(description));
        holder_.InstallPort(test::MakeSimPort(*ring_, PortKind::Com));
        PortOpenParameters open;
        ASSERT_TRUE(holder_.OpenSessionPort(open));
        for (CSiltaNetwork* n : {&config_, &client_}) {
            CSiltaNetworkScanState state;
            InitNetworkScanState(state);
            ScanParameters scan;
            scan.state = &state;
            scan.link = {holder_.CurrentPort(), &reply_, false};
            scan.configuration = n;
            CSiltaNetworkReader reader;
            ASSERT_TRUE(reader.ScanAndRead(scan)) << int(reply_.GetStatus());
        }
        for (uint8_t id : {uint8_t(0), kSilent}) config_.GetDevice(id)->onlineFlag = 1;
        config_.GetDevice(kOff)->onlineFlag = 0;
        ring_->SetSilent(kSilent, true);
        ring_->SetSilent(kOff, true);
        ring_->ClearLog();
        client_.GetDevice(kSilent)->SetGain(0, 5);
        client_.GetDevice(kOff)->SetGain(0, 6);
        reply_ = CSiltaBufferReport(40);
        params_ = test::AdministratorOnlineWrite(client_, config_, reply_, holder_);
        StartLog([this](LogLevel, std::string_view message) { log_ += std::string(message) + "\n"; });
    }
    void TearDown() override {
        StartLog(LogWriter{});
        (void)holder_.CloseSessionPort();
    }

    std::vector<uint8_t> WritesTo(uint8_t id) const {
        std::vector<uint8_t> codes;
        for (const sim::SimLogEntry& e : ring_->Log())
            if (e.request.size() > 3 && e.request[3] == id && !(e.request[1] & 0x80)) codes.push_back(e.request[1]);
        return codes;
    }
    // Both away devices hold the sent gains, left for the session's writer.
    void ExpectChannelsWaiting() {
        for (const uint8_t id : {kSilent, kOff}) {
            const CSiltaDevice& d = *config_.GetDevice(id);
            EXPECT_EQ(d.dirtyWord & 0x50, 0x50) << int(id);
            EXPECT_EQ(d.GetGain(0), id == kSilent ? 5 : 6);
        }
    }

    std::unique_ptr<sim::SimRing> ring_;
    InterfacePortHolder holder_;
    CSiltaNetwork config_;
    CSiltaNetwork client_;
    CSiltaBufferReport reply_{40};
    OnlineWriteParameters params_;
    std::string log_;
};

TEST_F(DevicesAway, SendAllAnswersSuccessAndLeavesTheirChannelsWaiting) {
    EXPECT_TRUE(CSiltaNetworkWriterAllWS::WriteAll(params_));
    EXPECT_EQ(reply_.GetStatus(), 0);
    EXPECT_NE(log_.find("not on the ring: ID 3"), std::string::npos) << log_;
    EXPECT_NE(log_.find("could not write the local settings of ID 2"), std::string::npos) << log_;
    EXPECT_TRUE(WritesTo(kOff).empty());
    const std::vector<uint8_t> pc = WritesTo(0);
    ASSERT_FALSE(pc.empty());
    EXPECT_EQ(pc.back(), 0x60);  // its system setup: the device on the ring was written whole
    ExpectChannelsWaiting();
}

// The Send takes the input map into the configuration before it writes the devices, so a
// device that does not answer cannot make it a failure either.
TEST_F(DevicesAway, SendAnswersSuccessAndLeavesTheirChannelsWaiting) {
    EXPECT_TRUE(CSiltaNetworkWriter::WriteNetwork(params_));
    EXPECT_EQ(reply_.GetStatus(), 0);
    EXPECT_NE(log_.find("not on the ring: ID 3"), std::string::npos) << log_;
    EXPECT_NE(log_.find("could not write the input map or emulation setup of ID 2"), std::string::npos) << log_;
    EXPECT_FALSE(WritesTo(0).empty());
    EXPECT_TRUE(WritesTo(kOff).empty());
    ExpectChannelsWaiting();
}

// A device on the ring that misses one write of a Send All: one of its local settings
// (here its input map, the first) leaves it holding some of them, maybe its old cards, so
// it is taken off the ring until a scan reads what it holds; one that missed only its
// system setup holds every local setting sent and stays on the ring for the writer.
// Either way the ring's setup and its channel settings wait for it.
TEST_F(DevicesAway, SendAllTakesADeviceThatMissedALocalSettingOffTheRing) {
    struct Case {
        const char* name;
        uint8_t code;
        bool offTheRing;
        const char* said;
    };
    const Case cases[] = {{"a local setting", 0x64, true, "could not write the local settings of ID 2"},
                          {"its system setup", 0x60, false, "could not write the system setup of ID 2"}};
    ring_->SetSilent(kSilent, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config_.GetDevice(kSilent)->onlineFlag = 1;
        ring_->InjectFault({.device = kSilent, .code = c.code, .kind = sim::SimFaultKind::NoAnswer, .times = 3});
        reply_ = CSiltaBufferReport(40);
        log_.clear();
        EXPECT_TRUE(CSiltaNetworkWriterAllWS::WriteAll(params_));
        EXPECT_NE(log_.find(c.said), std::string::npos) << log_;
        EXPECT_EQ(reply_.GetStatus(), 0);
        const CSiltaDevice& d = *config_.GetDevice(kSilent);
        EXPECT_EQ(d.onlineFlag, c.offTheRing ? 0 : 1);
        EXPECT_EQ(d.globalSetupWaiting, 1);
        EXPECT_EQ(d.dirtyWord & 0x50, 0x50);
        EXPECT_EQ(d.GetGain(0), 5);
    }
}

}  // namespace
}  // namespace silta
