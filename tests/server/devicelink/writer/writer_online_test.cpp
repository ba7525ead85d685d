// The online Send and Send All and the merge through the command: the comparison under
// the account's rights, the per-right merges (PAD compensation, names), the immediate
// writes through the session's port and the dirty bits left for the session's writer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/scan/scan_wire.h"
#include "platform/log.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/reader/reader.h"
#include "server/devicelink/writer/write_all.h"
#include "server/devicelink/writer/writer.h"
#include "server/devicelink/writer/writer_backoff.h"
#include "server/devicelink/writer/writer_merge.h"
#include "tests/server/devicelink/sim_port.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/sim_rings.h"

namespace silta {
namespace {

constexpr const char* kOnlineTwo =
    "0 5 auto 0064 00DD A01-0005 pc\n"
    "1 6 auto 0001 00DD A01-0006\n";

constexpr uint32_t Bit(int id) { return uint32_t(1) << id; }

CSiltaPrivileges Admin() {
    CSiltaPrivileges p;
    p.category = CSiltaPrivileges::kAdministrator;
    return p;
}

CSiltaPrivileges User(uint32_t local, uint32_t gain, uint32_t phantom, uint32_t matrix, uint32_t pad) {
    CSiltaPrivileges p;
    p.localSettingsMask = local;
    p.gainMask = gain;
    p.phantomMask = phantom;
    p.matrixMask = matrix;
    p.padMask = pad;
    return p;
}

// A channel of `d` whose PAD switch holds a value and whose gain range holds 25 to 40
// with PAD on and off.
int PadChannel(CSiltaDevice& d) {
    for (int ch = 0; ch < int(d.GetChannelCount(kAllChannelsKind)); ++ch) {
        const uint8_t before = d.GetPad(ch);
        bool fits = true;
        for (uint8_t pad : {0, 1}) {
            d.SetPad(ch, pad);
            fits = fits && d.GetPad(ch) == pad && d.GetGainMin(ch) <= 25 && d.GetGainMax(ch) >= 40;
        }
        d.SetPad(ch, before);
        if (fits) return ch;
    }
    return -1;
}

class Online : public ::testing::Test {
protected:
    virtual const char* RingText() const { return kOnlineTwo; }

    void SetUp() override {
        sim::SimRingDescription description;
        std::string error;
        ASSERT_TRUE(sim::ParseRing(RingText(), description, error)) << error;
        ring_ = std::make_unique<sim::SimRing>(std::move(description));
        reply_ = CSiltaBufferReport(7);
        holder_.InstallPort(test::MakeSimPort(*ring_, PortKind::Com));
        PortOpenParameters open;
        ASSERT_TRUE(holder_.OpenSessionPort(open));
        // Configuration and client network both read from the ring.
        for (CSiltaNetwork* n : {&config_, &client_}) {
            n->DeleteDevices();
            n->name = u"Siltavox";
            CSiltaNetworkScanState state;
            InitNetworkScanState(state);
            CSiltaBufferReport reply(7);
            ScanParameters scan;
            scan.state = &state;
            scan.link = {holder_.CurrentPort(), &reply, false};
            scan.configuration = n;
            CSiltaNetworkReader reader;
            ASSERT_TRUE(reader.ScanAndRead(scan)) << int(reply.GetStatus());
        }
        ring_->ClearLog();
        params_ = {};
        params_.client = &client_;
        params_.configuration = &config_;
        params_.reply = &reply_;
        params_.privileges = Admin();
        params_.online = 1;
        params_.link = {holder_.CurrentPort(), &reply_, false};
        params_.holder = &holder_;
    }

    void TearDown() override { (void)holder_.CloseSessionPort(); }
    // A fresh ring, configuration and client network for the next row of a table.
    void Again() {
        TearDown();
        SetUp();
    }

    std::vector<uint8_t> WriteCodesTo(uint8_t id) const {
        std::vector<uint8_t> codes;
        for (const sim::SimLogEntry& e : ring_->Log())
            if (e.request.size() > 3 && e.request[3] == id && !(e.request[1] & 0x80)) codes.push_back(e.request[1]);
        return codes;
    }

    std::unique_ptr<sim::SimRing> ring_;
    InterfacePortHolder holder_;
    CSiltaNetwork config_;
    CSiltaNetwork client_;
    CSiltaBufferReport reply_{7};
    OnlineWriteParameters params_;
};

// Extra, missing and different devices against who may see and change them.
TEST_F(Online, ClientNetworkComparisonFollowsTheAccountsRights) {
    enum Change { Extra, Missing, Different };
    struct Case {
        const char* what;
        CSiltaPrivileges who;
        uint8_t online;
        Change change;
        bool equal;
    };
    const uint32_t all = Bit(0) | Bit(1) | Bit(2);
    const Case cases[] = {
        {"admin, extra, offline", Admin(), 0, Extra, true},
        {"admin, extra, online", Admin(), 1, Extra, false},
        {"all rights, extra, offline", User(all, all, all, all, all), 0, Extra, true},
        {"gain only on the extra ID", User(Bit(1), Bit(1) | Bit(2), 0, 0, 0), 0, Extra, false},
        {"extra ID not visible", User(Bit(1), Bit(1), 0, 0, 0), 0, Extra, true},
        {"admin, missing", Admin(), 0, Missing, false},
        {"admin, different, offline", Admin(), 0, Different, true},
        {"admin, different, online", Admin(), 1, Different, false},
        {"gain only, different, offline", User(0, Bit(1), 0, 0, 0), 0, Different, false},
    };
    for (const Case& c : cases) {
        Again();
        switch (c.change) {
            case Extra: ASSERT_TRUE(client_.SetDevice(6, 2)); break;
            case Missing: DeleteNetworkDevice(client_, 1); break;
            case Different: client_.GetDevice(1)->SetPortModule(0, {1, 0}); break;
        }
        params_.privileges = c.who;
        params_.online = c.online;
        EXPECT_EQ(CSiltaNetworkComparator::CompareClientNetwork(params_), c.equal) << c.what;
        if (!c.equal) {
            EXPECT_EQ(reply_.GetStatus(), 2) << c.what;
            // The server's configuration goes back as a scan state.
            CSiltaDataBuffer b;
            ASSERT_TRUE(b.WriteBytes(test::DataOf(reply_)));
            CSiltaNetworkScanState told;
            InitNetworkScanState(told);
            ASSERT_TRUE(ReadNetworkScanState(b, told)) << c.what;
            EXPECT_TRUE(told.records[0].present && told.records[1].present && !told.records[2].present) << c.what;
        }
    }
}

TEST_F(Online, PadWithoutGainRightCompensatesTheGain) {
    // A model with a PAD switch whose gain range holds 25..40, at ID 3 on both sides.
    int ch = -1;
    for (int t = 0; t <= kLastModelType && ch < 0; ++t) {
        DeleteNetworkDevice(config_, 3);
        if (config_.SetDevice(DeviceTypeCode(t), 3)) ch = PadChannel(*config_.GetDevice(3));
    }
    ASSERT_GE(ch, 0);
    ASSERT_TRUE(client_.SetDevice(config_.GetDevice(3)->typeCode, 3));
    CSiltaDevice& config = *config_.GetDevice(3);
    config.SetGain(ch, 40);
    config.SetPad(ch, 0);
    client_.GetDevice(3)->SetGain(ch, 40);
    client_.GetDevice(3)->SetPad(ch, 1);
    params_.privileges = User(0, 0, 0, 0, Bit(3));
    ASSERT_TRUE(CSiltaNetworkWriter::WriteNetwork(params_)) << int(reply_.GetStatus());
    EXPECT_EQ(config.GetPad(ch), 1);
    EXPECT_EQ(config.GetGain(ch), 25);
    // Only the channel it changed waits for the writer, not the whole analog block.
    EXPECT_EQ(config.dirtyWord & 0x50, 0);
    EXPECT_EQ(config.GetFlags(ch) & kChannelFlagGainPad, kChannelFlagGainPad);
    // A user sends no local settings to the devices.
    EXPECT_TRUE(ring_->Log().empty());
}

TEST_F(Online, MergeMarksDirtyBitsOnlyWhileOnline) {
    for (uint8_t online : {0, 1}) {
        Again();
        client_.GetDevice(1)->SetGain(0, -3);  // an output gain the device can hold
        params_.online = online;
        params_.privileges = User(0, Bit(1), 0, 0, 0);
        ASSERT_TRUE(CSiltaNetworkWriter::MergeIntoConfig(params_)) << int(reply_.GetStatus());
        EXPECT_EQ(config_.GetDevice(1)->GetGain(0), -3);
        // A User's merge leaves the changed channel waiting, not the whole analog block.
        EXPECT_EQ(config_.GetDevice(1)->GetFlags(0) & kChannelFlagGainPad, online ? kChannelFlagGainPad : 0)
            << int(online);
    }
}

// A gain the device cannot hold (+7 dB on a Z4 output, which holds +6) is merged as the
// device will hold and read it back, as a session gain edit stores it: an Administrator's
// Send online, a User's offline (an Administrator's offline Send replaces the
// configuration, with no merge).
TEST_F(Online, MergedGainIsWhatTheDeviceHolds) {
    constexpr DeviceTypeCode kZ4 = 12;  // 8 inputs, 8 outputs
    for (uint8_t online : {0, 1}) {
        SCOPED_TRACE(online ? "online" : "offline");
        Again();
        for (CSiltaNetwork* n : {&config_, &client_}) ASSERT_TRUE(n->SetDevice(kZ4, 3));
        CSiltaDevice& client = *client_.GetDevice(3);
        const int output = client.OutputToChannel(0);
        ASSERT_GE(output, 0);
        client.SetGain(output, 7);
        ASSERT_EQ(client.GetGain(output), 7);
        params_.online = online;
        if (!online) params_.privileges = User(0, Bit(3), 0, 0, 0);
        const bool merged = online ? CSiltaNetworkWriter::WriteNetwork(params_)
                                   : CSiltaNetworkWriter::MergeIntoConfig(params_);
        ASSERT_TRUE(merged) << int(reply_.GetStatus());
        EXPECT_EQ(config_.GetDevice(3)->GetGain(output), 6);
    }
}

// Names need the local-settings right that the name commands ask for.
TEST_F(Online, NamesMergeOnlyWithTheLocalSettingsRight) {
    struct Case {
        CSiltaPrivileges who;
        bool merged;
    };
    for (const Case& c : {Case{User(0, Bit(1), 0, 0, 0), false}, Case{User(Bit(1), 0, 0, 0, 0), true},
                          Case{Admin(), true}}) {
        Again();
        client_.GetDevice(1)->SetName(u"Stage left");
        client_.GetDevice(1)->SetName(0, u"Kick");
        params_.privileges = c.who;
        params_.online = 0;
        ASSERT_TRUE(CSiltaNetworkWriter::MergeIntoConfig(params_));
        EXPECT_EQ(config_.GetDevice(1)->GetDeviceName() == u"Stage left", c.merged);
        EXPECT_EQ(config_.GetDevice(1)->GetName(0) == u"Kick", c.merged);
    }
}

// The PC device and a video device (ID 2) with inputs 0-3 and outputs 40-43.
class OnlineWithVideo : public Online {
protected:
    const char* RingText() const override { return test::kVideoRing; }
};

// Video channel names take the same way as audio names: the online Send and the merge
// through the command, with the local-settings right.
TEST_F(OnlineWithVideo, VideoNamesMergeOnlineAndOffline) {
    constexpr uint8_t kVideo = 1;
    struct Case {
        const char* what;
        bool online;
        CSiltaPrivileges who;
        bool merged;
    };
    const Case cases[] = {
        {"online, Administrator", true, Admin(), true},
        {"online, local-settings right", true, User(Bit(kVideo), Bit(kVideo), 0, 0, 0), true},
        {"offline merge, local-settings right", false, User(Bit(kVideo), 0, 0, 0, 0), true},
        {"offline merge, gain right only", false, User(0, Bit(kVideo), 0, 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        CSiltaVideoChannelSet& sent = client_.GetDevice(kVideo)->Video();
        ASSERT_TRUE(sent.SetName(0, u"CamA"));
        ASSERT_TRUE(sent.SetName(40, u"MonB"));
        params_.privileges = c.who;
        params_.online = c.online ? 1 : 0;
        const bool written = c.online ? CSiltaNetworkWriter::WriteNetwork(params_)
                                      : CSiltaNetworkWriter::MergeIntoConfig(params_);
        ASSERT_TRUE(written) << int(reply_.GetStatus());
        const CSiltaVideoChannelSet& held = config_.GetDevice(kVideo)->Video();
        EXPECT_EQ(held.GetName(0) == u"CamA", c.merged);
        EXPECT_EQ(held.GetName(40) == u"MonB", c.merged);
    }
}

TEST_F(Online, AdministratorsSendWritesMapAndEmulationAtOnce) {
    client_.globalSetup.inputMap.entries[0] = 4;
    client_.GetDevice(1)->emulation.gainOffset = 5;
    client_.name = u"Hall";
    ASSERT_TRUE(CSiltaNetworkWriter::WriteNetwork(params_)) << int(reply_.GetStatus());
    EXPECT_EQ(reply_.GetStatus(), 0);
    EXPECT_EQ(WriteCodesTo(0), (std::vector<uint8_t>{0x64, 0x0A}));
    EXPECT_EQ(WriteCodesTo(1), (std::vector<uint8_t>{0x64, 0x0A}));
    EXPECT_EQ(ring_->Device(1).input_map[0], 4);
    EXPECT_EQ(config_.GetDevice(1)->emulation.gainOffset, 5);
    EXPECT_EQ(config_.globalSetup.inputMap.entries[0], 4);
    EXPECT_EQ(config_.name, u"Hall");
}

// A configured device that is off the ring (kept by AbsentDevices) is not written: the
// Send succeeds, writes the devices on the ring, merges the channels and names the
// device it left alone; once the device is back, the same Send writes it too.
TEST_F(Online, AdministratorsSendWritesOnlyTheDevicesOnTheRing) {
    constexpr uint8_t kOff = 1;
    std::string log;
    StartLog([&log](LogLevel, std::string_view message) { log += std::string(message) + "\n"; });
    const int8_t heldGain = config_.GetDevice(0)->GetGain(0);  // gains below it the output can hold
    using Offset = decltype(CSiltaEmulationModeSetup::gainOffset);
    const Offset heldOffset = config_.GetDevice(kOff)->emulation.gainOffset;
    const Offset sentOffset = Offset(heldOffset + 5);
    for (const bool back : {false, true}) {
        SCOPED_TRACE(back ? "back on the ring" : "off the ring");
        ring_->SetSilent(kOff, !back);
        config_.GetDevice(kOff)->onlineFlag = back ? 1 : 0;  // as the session's poll finds it
        ring_->ClearLog();
        log.clear();
        reply_ = CSiltaBufferReport(7);
        client_.GetDevice(0)->SetGain(0, int8_t(heldGain - (back ? 2 : 1)));
        client_.GetDevice(kOff)->emulation.gainOffset = sentOffset;
        ASSERT_TRUE(CSiltaNetworkWriter::WriteNetwork(params_)) << int(reply_.GetStatus());
        EXPECT_EQ(reply_.GetStatus(), 0);
        EXPECT_EQ(WriteCodesTo(0), (std::vector<uint8_t>{0x64, 0x0A}));
        EXPECT_EQ(WriteCodesTo(kOff), back ? (std::vector<uint8_t>{0x64, 0x0A}) : std::vector<uint8_t>{});
        // The gain waits for the session's writer; a setup is held once written.
        EXPECT_EQ(config_.GetDevice(0)->GetGain(0), heldGain - (back ? 2 : 1));
        EXPECT_EQ(config_.GetDevice(0)->dirtyWord & 0x50, 0x50);
        EXPECT_EQ(config_.GetDevice(kOff)->emulation.gainOffset, back ? sentOffset : heldOffset);
        EXPECT_EQ(log.find("ID 2") != std::string::npos, !back) << log;
    }
    StartLog(LogWriter{});
}

TEST_F(Online, SendWithoutTheSessionsPortFailsWithAStatus) {
    ASSERT_TRUE(holder_.CloseSessionPort());
    EXPECT_FALSE(CSiltaNetworkWriter::WriteNetwork(params_));
    EXPECT_EQ(reply_.GetStatus(), 31);
    reply_ = CSiltaBufferReport(7);
    EXPECT_FALSE(CSiltaNetworkWriterAllWS::WriteAll(params_));
    EXPECT_EQ(reply_.GetStatus(), 31);
}

TEST_F(Online, EmulationHazardRefusesOnlineSendAndSendAll) {
    CSiltaEmulationModeSetup& e = client_.GetDevice(0)->emulation;
    e.brand = 1;
    e.channelGroup = 2;
    EXPECT_FALSE(CSiltaNetworkWriter::WriteNetwork(params_));
    EXPECT_EQ(reply_.GetStatus(), 35);
    reply_ = CSiltaBufferReport(7);
    EXPECT_FALSE(CSiltaNetworkWriterAllWS::WriteAll(params_));
    EXPECT_EQ(reply_.GetStatus(), 35);
    EXPECT_TRUE(WriteCodesTo(0).empty());
    EXPECT_TRUE(WriteCodesTo(1).empty());
}

TEST_F(Online, SendAllReplacesTheConfigurationAndLeavesChannelsDirty) {
    client_.name = u"Replaced";
    client_.GetDevice(1)->SetGain(0, 3);
    ASSERT_TRUE(CSiltaNetworkWriterAllWS::WriteAll(params_)) << int(reply_.GetStatus());
    EXPECT_EQ(reply_.GetStatus(), 0);
    EXPECT_EQ(config_.name, u"Replaced");
    EXPECT_EQ(config_.GetDevice(1)->GetGain(0), 3);
    for (uint8_t id : {0, 1}) {
        EXPECT_EQ(config_.GetDevice(id)->dirtyWord & 0x50, 0x50) << int(id);
        // Settings now, system setup last; channels are the writer thread's.
        const std::vector<uint8_t> codes = WriteCodesTo(id);
        ASSERT_FALSE(codes.empty());
        EXPECT_EQ(codes.front(), 0x64);
        EXPECT_EQ(codes.back(), 0x60);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), 0x10), 0);
    }
}

TEST_F(Online, SendAllWantsTheSameDevicesOfTheSameTypes) {
    ASSERT_TRUE(client_.SetDevice(7, 1));
    EXPECT_FALSE(CSiltaNetworkWriterAllWS::WriteAll(params_));
    EXPECT_EQ(reply_.GetStatus(), 34);
    EXPECT_EQ(config_.GetDevice(1)->typeCode, 6);
}

TEST(WritePassBackoff, DoublesAfterEachFailedPassAndResetsAfterAClean) {
    WritePassBackoff backoff(std::chrono::milliseconds(100), std::chrono::milliseconds(350));
    using R = WritePassResult;
    const std::pair<R, int> steps[] = {{R::SomeFailed, 100}, {R::SomeFailed, 200}, {R::SomeFailed, 350},
                                       {R::SomeFailed, 350}, {R::AllSent, 0},      {R::SomeFailed, 100},
                                       {R::Stopped, 0}};
    for (const auto& [result, ms] : steps) EXPECT_EQ(backoff.After(result).count(), ms);
}

}  // namespace
}  // namespace silta
