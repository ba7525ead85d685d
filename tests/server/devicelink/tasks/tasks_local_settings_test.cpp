// The local-settings tasks against the simulated ring: a write lands in the device as
// the bytes the instruction tables give (checked in the simulator's own state), reads
// back field by field, and orders its frames by the port (the emulation-mode setup last
// on RS232, where console emulation ends the link). Also the type check and the tasks'
// refusals.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "model/traits/device_type_traits.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/tasks/device_task_health.h"
#include "server/devicelink/tasks/device_task_local_settings.h"
#include "tests/server/devicelink/sim_port.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::Hex;

// A KW57 on the port (no ring ID yet) and a Q2R-8LineIn at ID 2 on the ring.
constexpr const char* kLocalSettingsRing =
    "255 5  auto 0064 00DD A01-0005 pc\n"
    "2   30 auto 0010 00DD A01-0006\n";
constexpr size_t kLocalSettingsPcIndex = 0;

template <size_t N>
std::vector<uint8_t> Bytes(const std::array<uint8_t, N>& a) {
    return {a.begin(), a.end()};
}

constexpr uint8_t kEmulationWriteCode = 0x0A;
constexpr uint8_t kClockWriteCode = 0x01;

class LocalSettingsTasks : public ::testing::TestWithParam<PortKind> {
protected:
    void SetUp() override { Build(kLocalSettingsRing); }

    void Build(const char* text) {
        sim::SimRingDescription description;
        std::string error;
        ASSERT_TRUE(sim::ParseRing(text, description, error)) << error;
        ring_ = std::make_unique<sim::SimRing>(std::move(description));
        holder_ = std::make_unique<InterfacePortHolder>();
        holder_->InstallPort(test::MakeSimPort(*ring_, GetParam()));
        ASSERT_TRUE(holder_->SelectInterfacePort(GetParam() == PortKind::Com ? u"COM1" : u"Ethernet"));
        params_.holder = holder_.get();
        params_.reply = &reply_;
    }

    // A KW57 record with RS485, input map and emulation setup set, to become ID 5.
    static CSiltaLocalSettings Kw57Settings() {
        CSiltaLocalSettings s(5);
        s.id = 4;
        s.rs485.input = 3;
        s.rs485.ports[0] = {1, 0};
        s.rs485.ports[1] = {2, 1};
        for (int i = 0; i < CSiltaAudioInputMap::kEntryCount; ++i) s.globalSetup.inputMap.entries[size_t(i)] = uint8_t(i % 3);
        InitEmulationModeSetup(s.emulation);
        s.emulation.map[0] = {2, 1};
        s.emulation.connection = 0;
        s.emulation.channelGroup = 255;
        s.emulation.gainOffset = 0;
        s.emulation.managePhantom = 1;
        s.emulation.managePad = 1;
        return s;
    }

    std::vector<uint8_t> Codes() const {
        std::vector<uint8_t> codes;
        for (const sim::SimLogEntry& e : ring_->Log())
            if (e.request.size() > 1) codes.push_back(e.request[1]);
        return codes;
    }

    std::unique_ptr<sim::SimRing> ring_;
    std::unique_ptr<InterfacePortHolder> holder_;
    CSiltaBufferReport reply_{9};
    TaskPortParameters params_;
};

TEST_P(LocalSettingsTasks, WriteLandsAsTheTablesSayAndReadsBack) {
    const CSiltaLocalSettings sent = Kw57Settings();
    CSiltaPTaskLocalSettingsWrite write(sent, true);
    ASSERT_TRUE(write.Run(params_)) << "status " << int(reply_.GetStatus());
    EXPECT_EQ(reply_.GetStatus(), 0);

    const sim::SimDevice device = ring_->Device(kLocalSettingsPcIndex);
    EXPECT_EQ(device.id, 4);
    // RS485: input 3; port 1 in RS485 mode (bit 7), port 2 in RS422 mode, two unused.
    EXPECT_EQ(Bytes(device.rs485), Hex("03 81 02 FF FF"));
    EXPECT_EQ(Bytes(device.input_map), Hex("00 01 02 00 01 02 00 01 02 00 01 02 00 01 02 00 01 02 00 01 02 00 01 02"));
    // Emulation: pair (ID 2, bank 1) = 0x22, eleven unused pairs, connection index 0,
    // no channel group, gain offset 0 + 6 with phantom management on (bit 6).
    EXPECT_EQ(std::vector<uint8_t>(device.emulation.begin(), device.emulation.begin() + 15),
              Hex("22 FF FF FF FF FF FF FF FF FF FF FF 00 FF 46"));

    // The emulation setup goes last on RS232, before the clock elsewhere.
    const std::vector<uint8_t> codes = Codes();
    ASSERT_FALSE(codes.empty());
    const auto emulation = std::find(codes.begin(), codes.end(), kEmulationWriteCode);
    const auto clock = std::find(codes.begin(), codes.end(), kClockWriteCode);
    ASSERT_NE(emulation, codes.end());
    ASSERT_NE(clock, codes.end());
    if (GetParam() == PortKind::Com) {
        EXPECT_EQ(codes.back(), kEmulationWriteCode);
        EXPECT_EQ(ring_->Log().back().request[3], 4);  // addressed to the new ID
    } else {
        EXPECT_LT(emulation, clock);
    }

    CSiltaLocalSettings got(0);
    CSiltaBufferReport readReply(8);
    params_.reply = &readReply;
    CSiltaPTaskLocalSettingsRead read(got);
    ASSERT_TRUE(read.Run(params_)) << "status " << int(readReply.GetStatus());
    EXPECT_EQ(got.typeCode, 5);
    EXPECT_EQ(got.id, 4);
    EXPECT_EQ(got.hardwareRevision, 0x0064);
    EXPECT_EQ(got.firmwareRevision, 0x00DD);
    EXPECT_EQ(got.rs485, sent.rs485);
    EXPECT_EQ(got.globalSetup.inputMap, sent.globalSetup.inputMap);
}

TEST_P(LocalSettingsTasks, ReadOfADeviceWithoutIdStopsAfterTheSignature) {
    CSiltaLocalSettings got(0);
    CSiltaPTaskLocalSettingsRead read(got);
    ring_->ClearLog();
    ASSERT_TRUE(read.Run(params_));
    EXPECT_EQ(reply_.GetStatus(), 0);
    EXPECT_EQ(got.typeCode, 5);
    EXPECT_EQ(got.id, 255);
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{0xF0, 0x80}));  // signature and ID only
}

TEST_P(LocalSettingsTasks, WriteOfAnotherTypeIsRefusedBeforeAnyWrite) {
    CSiltaLocalSettings other(30);
    other.id = 4;
    CSiltaPTaskLocalSettingsWrite write(other, false);
    ring_->ClearLog();
    EXPECT_FALSE(write.Run(params_));
    EXPECT_EQ(reply_.GetStatus(), 11);
    EXPECT_EQ(Codes(), (std::vector<uint8_t>{0xF0}));
}

TEST_P(LocalSettingsTasks, OfflineTaskWhileTheSessionHoldsThePortTouchesNothing) {
    PortOpenParameters open;
    ASSERT_TRUE(holder_->OpenSessionPort(open));
    ring_->ClearLog();
    CSiltaLocalSettings got(0);
    CSiltaPTaskLocalSettingsRead read(got);
    EXPECT_FALSE(read.Run(params_));
    EXPECT_EQ(reply_.GetStatus(), 21);
    EXPECT_TRUE(ring_->Log().empty());
    ASSERT_TRUE(holder_->CloseSessionPort());
}

TEST_P(LocalSettingsTasks, RingIdAbove23IsRefusedBeforeAnyFrame) {
    CSiltaLocalSettings s(30);
    s.id = 24;
    CSiltaHealth health;
    ring_->ClearLog();
    CSiltaPTaskLocalSettingsNetworkRead read(s);
    EXPECT_FALSE(read.Run(params_));
    EXPECT_EQ(reply_.GetStatus(), 8);
    CSiltaPTaskHealthRead healthRead(200, health);
    EXPECT_FALSE(healthRead.Run(params_));
    EXPECT_EQ(reply_.GetStatus(), 8);
    EXPECT_TRUE(ring_->Log().empty());
}

TEST_P(LocalSettingsTasks, HealthReadOfASilentDeviceIsStatus12WithNothingBehind) {
    ring_->SetSilent(1, true);
    CSiltaHealth health;
    CSiltaPTaskHealthRead read(2, health);
    EXPECT_FALSE(read.Run(params_));
    EXPECT_EQ(reply_.GetStatus(), 12);
    EXPECT_EQ(reply_.Length(), CSiltaBufferReport::kHeaderBytes);
}

INSTANTIATE_TEST_SUITE_P(Ports, LocalSettingsTasks, ::testing::Values(PortKind::Com, PortKind::Ethernet),
                         [](const auto& info) { return info.param == PortKind::Com ? "Com" : "Ethernet"; });

TEST(SettingsTypeCheck, GenericCodesAcceptTheirFamilies) {
    struct Case {
        DeviceTypeCode settings, device;
        bool accepted;
    };
    const Case cases[] = {
        {5, 5, true},     // same type
        {5, 6, false},    // another model
        {30, 200, true},  // card satellite to a device reporting the generic card code
        {30, 201, true},
        {30, 202, false}, // 202 stands for the FX card types only
        {32, 202, true},  // an FX card type
        {32, 200, false},
        {5, 200, false},  // not a card satellite
    };
    for (const Case& c : cases) {
        ASSERT_EQ(IsCardSatelliteType(30), true);
        EXPECT_EQ(SettingsTypeMatches(c.settings, c.device), c.accepted)
            << "settings " << int(c.settings) << ", device " << int(c.device);
    }
}

}  // namespace
}  // namespace silta
