// The emulation-mode tasks: the read over RS232 of a device left in console emulation
// succeeds after the 38400-baud escape (a real tty: the simulator behind a pseudo-
// terminal hears only what arrives at the line's speed), the brand check of the write,
// the online write with the server offline, and the auto-setup's bank proposal.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "server/devicelink/ports/port_com.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/tasks/device_task_emulation.h"
#include "tests/server/devicelink/sim_port.h"
#include "tests/sim/lib/pty_front_end.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using std::chrono::milliseconds;
using test::Hex;

// The PC device (a KW57) left in console emulation on connection 1, channel group 0.
constexpr const char* kConsoleRing =
    "0 5 auto 0064 00DD A01-0005 pc console\n"
    "1 6 auto 0001 00DD A01-0006\n";

class EmulationOverPty : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SimRingDescription description;
        std::string error;
        ASSERT_TRUE(sim::ParseRing(kConsoleRing, description, error)) << error;
        ring_ = std::make_unique<sim::SimRing>(std::move(description));
        pty_ = std::make_unique<sim::SimPtyFrontEnd>(*ring_);
        ASSERT_TRUE(pty_->Start(error)) << error;

        char folder[] = "/tmp/silta-emulation-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        root_ = folder;
        SettingsStore settings(root_);
        const std::string path = pty_->SlavePath();
        ASSERT_TRUE(settings.WriteString(kComPathKey, "COM3Path", std::u16string(path.begin(), path.end())));
        // Shorter totals than the devices get, so the unanswered tries cost little.
        ComPortTiming timing;
        timing.readTotalConstant = milliseconds(200);
        timing.readTotalPerByte = milliseconds(5);
        holder_.InstallPort(std::make_unique<CSiltaPortCOM>(SettingsStore(root_), timing));
        ASSERT_TRUE(holder_.SelectInterfacePort(u"COM3"));
        params_.holder = &holder_;
        params_.reply = &reply_;
    }

    void TearDown() override {
        if (pty_) pty_->Stop();
        if (!root_.empty()) std::filesystem::remove_all(root_);
    }

    std::unique_ptr<sim::SimRing> ring_;
    std::unique_ptr<sim::SimPtyFrontEnd> pty_;
    std::filesystem::path root_;
    InterfacePortHolder holder_;
    CSiltaBufferReport reply_{24};
    TaskPortParameters params_;
};

TEST_F(EmulationOverPty, ReadSucceedsAfterTheSpecialModeEscapeAt38400Baud) {
    CSiltaEmulationModeSetup setup;
    InitEmulationModeSetup(setup);
    CSiltaPTaskEmulationModeSetupRead read(setup);
    ASSERT_TRUE(read.Run(params_)) << "status " << int(reply_.GetStatus());
    EXPECT_EQ(reply_.GetStatus(), 0);
    EXPECT_EQ(read.id, 0);
    EXPECT_EQ(read.type, 5);
    EXPECT_EQ(read.interfaceKind, uint8_t(PortKind::Com));
    EXPECT_EQ(setup.channelGroup, 0);  // still set: the escape only freed the line

    // The log: the signature unheard at 57600, the special-mode write (mode 0, one's
    // complement checksum) at 38400, then the signature answered at 57600 again.
    const std::vector<sim::SimLogEntry> log = ring_->Log();
    size_t special = log.size();
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].request == Hex("03 01 00 FE")) special = i;
    ASSERT_LT(special, log.size());
    EXPECT_EQ(log[special].baud, 38400u);
    ASSERT_GT(special, 0u);
    EXPECT_EQ(log[0].request[1], 0xF0);
    EXPECT_EQ(log[0].baud, 57600u);
    EXPECT_TRUE(log[0].reply.empty());
    ASSERT_LT(special + 1, log.size());
    EXPECT_EQ(log[special + 1].request[1], 0xF0);
    EXPECT_EQ(log[special + 1].baud, 57600u);
    EXPECT_FALSE(log[special + 1].reply.empty());
    // The port is closed and the open/close lock free: another task can run.
    EXPECT_TRUE(holder_.OpenCloseLock().try_lock());
    holder_.OpenCloseLock().unlock();
}

TEST_F(EmulationOverPty, ADeviceThatNeverAnswersIsStatus12AndLeavesThePortFree) {
    ring_->SetSilent(0, true);
    CSiltaEmulationModeSetup setup;
    CSiltaPTaskEmulationModeSetupRead read(setup);
    EXPECT_FALSE(read.Run(params_));
    EXPECT_EQ(reply_.GetStatus(), 12);
    EXPECT_EQ(reply_.Length(), CSiltaBufferReport::kHeaderBytes);
    // Nothing was left locked or open: the session can take the port.
    PortOpenParameters open;
    EXPECT_TRUE(holder_.OpenSessionPort(open));
    EXPECT_TRUE(holder_.CloseSessionPort());
}

// In-process ring: the brand check and the offline online-write.
class EmulationTasks : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SimRingDescription description;
        std::string error;
        ASSERT_TRUE(sim::ParseRing("0 30 auto 0010 00DD A01-0006 pc\n", description, error)) << error;
        ring_ = std::make_unique<sim::SimRing>(std::move(description));
        holder_.InstallPort(test::MakeSimPort(*ring_, PortKind::Com));
        params_.holder = &holder_;
        params_.reply = &reply_;
    }

    std::unique_ptr<sim::SimRing> ring_;
    InterfacePortHolder holder_;
    CSiltaBufferReport reply_{21};
    TaskPortParameters params_;
};

TEST_F(EmulationTasks, WriteOfABrandTheTypeCannotServeIsStatus14) {
    CSiltaEmulationModeSetup setup;
    InitEmulationModeSetup(setup);
    setup.brand = 1;  // a Q2R card satellite has no emulation mode
    CSiltaPTaskEmulationModeSetupWrite write(setup);
    EXPECT_FALSE(write.Run(params_));
    EXPECT_EQ(reply_.GetStatus(), 14);
    for (const sim::SimLogEntry& e : ring_->Log()) EXPECT_NE(e.request[1], 0x0A);
}

TEST_F(EmulationTasks, ReadOfATypeWithoutEmulationIsStatus14WithTheType) {
    CSiltaEmulationModeSetup setup;
    CSiltaPTaskEmulationModeSetupRead read(setup);
    EXPECT_FALSE(read.Run(params_));
    const std::span<const uint8_t> bytes = reply_.Bytes();
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + CSiltaBufferReport::kStatusOffset, bytes.end()), Hex("0E 1E"));
}

TEST_F(EmulationTasks, OnlineWriteWithTheServerOfflineSendsNothing) {
    CSiltaEmulationModeSetup setup;
    InitEmulationModeSetup(setup);
    CSiltaPTaskEmulationModeSetupOnlineWrite quiet(0, setup, false);
    EXPECT_TRUE(quiet.Run(params_));
    CSiltaPTaskEmulationModeSetupOnlineWrite reported(0, setup, true);
    EXPECT_FALSE(reported.Run(params_));
    EXPECT_EQ(reply_.GetStatus(), 31);
    EXPECT_TRUE(ring_->Log().empty());
}

TEST(EmulationAutoSetup, BanksFollowTypeAndPortLayout) {
    CSiltaNetworkScanState state;
    InitNetworkScanState(state);
    auto present = [&](uint8_t id, DeviceTypeCode type) -> CSiltaDeviceScanRecord& {
        CSiltaDeviceScanRecord& r = state.records[id];
        r.present = 1;
        r.typeCode = type;
        for (CSiltaModuleCode& p : r.ports) p = {CSiltaModuleCode::kNoCard, CSiltaModuleCode::kNoCard};
        return r;
    };
    present(0, 12);                      // bank 0
    CSiltaDeviceScanRecord& kw57 = present(1, 5);
    kw57.ports[0] = {3, 0};              // layout 0: banks 0 and 1
    kw57.ports[1] = {0, 0};              // kind 0: nothing
    kw57.ports[2] = {4, 3};              // layout 3: bank 4
    kw57.ports[3] = {5, 6};              // layout 6: nothing
    present(3, 30);                      // a card satellite: nothing
    present(4, 2);                       // banks 0 to 5
    present(5, 10);                      // banks 0 and 1: the twelfth pair

    const EmulationPairs pairs = ProposeEmulationPairs(state);
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 0}, {1, 1}, {1, 4}, {4, 0}, {4, 1},
                                                       {4, 2}, {4, 3}, {4, 4}, {4, 5}, {5, 0},   {5, 1}};
    for (size_t i = 0; i < pairs.size(); ++i)
        EXPECT_EQ(std::make_pair(int(pairs[i].device), int(pairs[i].bank)), expected[i]) << "pair " << i;

    present(6, 0);  // six more banks find the list full
    EXPECT_EQ(ProposeEmulationPairs(state), pairs);

    state.records[4].present = 0;  // fewer banks: the rest are (255, 0)
    state.records[6].present = 0;
    const EmulationPairs fewer = ProposeEmulationPairs(state);
    EXPECT_EQ(int(fewer[5].device), 5);
    EXPECT_EQ(int(fewer[6].device), 255);
    EXPECT_EQ(int(fewer[11].device), 255);
    EXPECT_EQ(int(fewer[11].bank), 0);
}

}  // namespace
}  // namespace silta
