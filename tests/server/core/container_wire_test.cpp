// The configuration on the wire: a NetworkBlock a client sends is applied whole or not
// at all, notification 4 clears the change marks it carried, and the online state.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/device/network_online_flag.h"
#include "model/factory/device_factory.h"
#include "model/protocol/command_codes.h"
#include "model/settings/settings_wire.h"
#include "platform/process_kind.h"
#include "server/core/container.h"
#include "tests/support/bytes.h"
#include "tests/support/device_helpers.h"

namespace silta {
namespace {

using test::Hex;

// Tests a server configuration at the byte level, without a connection or a ring. The fixture
// holds devices in slots 0 and 7. Blocks are built by hand: BlockHead writes the fixed part and a
// device count, then the Append helpers add entries, sound or faulty. ReadNetworkBlock takes the
// result, and the configuration is compared with its earlier bytes or with what was sent. The last
// two tests need no incoming block: one calls FillUpdate twice and compares the commands, the
// other switches the online state on and off.
std::vector<uint8_t> Bytes(const CSiltaDataBuffer& b) { return std::vector<uint8_t>(b.Data(), b.Data() + b.Length()); }

std::vector<uint8_t> BlockOf(const CSiltaServerConfiguration& config) {
    CSiltaDataBuffer b;
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and so can't be used
    // in a function that returns one.
    EXPECT_TRUE(config.WriteNetworkBlock(b));
    return Bytes(b);
}

class ContainerWire : public ::testing::Test {
protected:
    void SetUp() override {
        SetProcessKind(ProcessKind::Server);
        config_.Network().name = u"Before";
        ASSERT_TRUE(config_.Network().SetDevice(types_[0], 0));
        ASSERT_TRUE(config_.Network().SetDevice(types_[1], 7));
        // Gives the old device in slot 7 values of its own, so a test can tell it from a newly
        // read device of the same type.
        test::FillDeviceValues(*config_.Network().GetDevice(7), 3);
    }
    // The flag is set through a free function and not through config_, so it would outlive the
    // fixture and reach the next test.
    void TearDown() override { SetNetworkOnlineFlag(0); }

    // The tests index entries 0 to 2 directly, so at least three buildable types are needed.
    const std::vector<DeviceTypeCode> types_ = test::BuildableDeviceTypes();
    CSiltaServerConfiguration config_;
};

// One device entry of a NetworkBlock: a good one from a real device, or a head whose
// settings record names `id` and `type`.
void AppendGoodDevice(CSiltaDataBuffer& b, DeviceTypeCode type, uint8_t id) {
    CSiltaNetwork source;
    ASSERT_TRUE(source.SetDevice(type, id));
    ASSERT_TRUE(source.GetDevice(id)->WriteDevice(b));
}

void AppendDeviceHead(CSiltaDataBuffer& b, DeviceTypeCode type, uint8_t id) {
    ASSERT_TRUE(b.WriteBytes(Hex("01  02 00 42 00 00 00")));  // tag 1, name "B"
    // Built from a bare settings record and not from a device, so it can carry an ID or type that
    // no device could be made with. Nothing follows the record.
    CSiltaLocalSettings settings(type);
    settings.id = id;
    ASSERT_TRUE(WriteLocalSettings(b, settings));
}

// Name "N", offline, PC device 255, the default global setup, then `count`.
CSiltaDataBuffer BlockHead(uint32_t count) {
    CSiltaDataBuffer b;
    // The leading 2 counts 16-bit units, the closing zero included: 4E 00 and 00 00.
    EXPECT_TRUE(b.WriteBytes(Hex("02 00 4E 00 00 00  00  FF")));
    CSiltaGlobalSetup setup;
    InitSystemSetup(setup.system);
    EXPECT_TRUE(WriteSystemSetupAndInputMap(b, setup));
    // The count is independent of what the caller appends, which lets a case announce 3 devices
    // and supply two.
    EXPECT_TRUE(b.WriteDword(count));
    return b;
}

TEST_F(ContainerWire, MalformedNetworkFromAClientChangesNothing) {
    const DeviceTypeCode good = types_[2];
    struct Case {
        const char* what;
        uint32_t count;
        void (*append)(CSiltaDataBuffer&, DeviceTypeCode);
    };
    // Slots run from 0 to 23, so 24 is the first ID out of range. Apart from the repeated ID, the
    // second entry avoids ID 3, which the sound first device takes, so that a clash is not the
    // reason for refusal.
    const Case cases[] = {
        {"device ID 24", 2, [](CSiltaDataBuffer& b, DeviceTypeCode t) { AppendDeviceHead(b, t, 24); }},
        {"device ID 255", 2, [](CSiltaDataBuffer& b, DeviceTypeCode t) { AppendDeviceHead(b, t, 255); }},
        {"type code 120", 2, [](CSiltaDataBuffer& b, DeviceTypeCode) { AppendDeviceHead(b, 120, 4); }},
        {"type code 16 has no model", 2, [](CSiltaDataBuffer& b, DeviceTypeCode) { AppendDeviceHead(b, 16, 4); }},
        {"type code 255", 2, [](CSiltaDataBuffer& b, DeviceTypeCode) { AppendDeviceHead(b, 255, 4); }},
        {"repeated ID", 2, [](CSiltaDataBuffer& b, DeviceTypeCode t) { AppendGoodDevice(b, t, 3); }},
        {"more devices than sent", 3, [](CSiltaDataBuffer& b, DeviceTypeCode t) { AppendGoodDevice(b, t, 5); }},
        {"more than 24 devices", 25, [](CSiltaDataBuffer& b, DeviceTypeCode t) { AppendGoodDevice(b, t, 5); }},
    };
    const std::vector<uint8_t> before = BlockOf(config_);
    for (const Case& c : cases) {
        // A sound first device, then the fault: nothing of either may be applied.
        CSiltaDataBuffer b = BlockHead(c.count);
        AppendGoodDevice(b, good, 3);
        c.append(b, good);
        CSiltaDataBuffer in = test::BufferOf(Bytes(b));
        EXPECT_FALSE(config_.ReadNetworkBlock(in)) << c.what;
        // Comparing the whole written block also catches a changed name or setup, which the device
        // count alone would miss.
        EXPECT_EQ(BlockOf(config_), before) << c.what;
        EXPECT_EQ(config_.Network().GetDeviceCount(), 2u) << c.what;
    }
}

TEST_F(ContainerWire, SoundNetworkFromAClientReplacesTheWholeConfiguration) {
    CSiltaDataBuffer b = BlockHead(2);
    AppendGoodDevice(b, types_[2], 3);
    // Same slot and type as the fixture's device, so only the values show whether it was replaced.
    AppendGoodDevice(b, types_[1], 7);
    CSiltaDataBuffer in = test::BufferOf(Bytes(b));
    ASSERT_TRUE(config_.ReadNetworkBlock(in));
    const CSiltaNetwork& n = config_.Network();
    EXPECT_EQ(n.name, u"N");
    EXPECT_EQ(n.GetDeviceCount(), 2u);
    // The block has no entry for slot 0, so a device still there would mean the block was merged
    // in.
    EXPECT_EQ(n.GetDevice(0), nullptr);
    ASSERT_NE(n.GetDevice(3), nullptr);
    EXPECT_EQ(n.GetDevice(3)->typeCode, types_[2]);
    ASSERT_NE(n.GetDevice(7), nullptr);
    EXPECT_EQ(n.GetDevice(7)->GetDeviceName(), u"") << "the sent device's values, not the old ones";
}

TEST_F(ContainerWire, NetworkUpdateCarriesTheChangesOnceThenClearsThem) {
    config_.Network().structureChanged = 1;
    CSiltaDevice& d = *config_.Network().GetDevice(7);
    d.analogChanged = 1;
    d.videoChanged = 1;
    d.healthRead = 1;

    CSiltaBufferCommand first(ToByte(CommandCode::NetworkUpdate));
    ASSERT_TRUE(config_.FillUpdate(first));
    const std::vector<uint8_t> bytes = Bytes(first);
    ASSERT_GE(bytes.size(), 10u);
    // The length is little-endian and leaves out its own four bytes: a command of 100 bytes in all
    // starts with 96.
    const uint32_t length = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                            uint32_t(bytes[3]) << 24;
    EXPECT_EQ(length, bytes.size() - 4);
    // Code 4, structure changed 1, offline, PC device 255, interface kind 255.
    EXPECT_EQ(test::ToHex(std::span(bytes).subspan(4, 5)), test::ToHex(Hex("04 01 00 FF FF")));

    EXPECT_EQ(config_.Network().structureChanged, 0);
    // Slot 0 is checked as well, though this test set marks only on slot 7.
    for (int slot : {0, 7}) {
        const CSiltaDevice& device = *config_.Network().GetDevice(slot);
        EXPECT_EQ(device.settingsReread, 0);
        EXPECT_EQ(device.analogChanged, 0);
        EXPECT_EQ(device.videoChanged, 0);
        EXPECT_EQ(device.healthRead, 0);
    }
    CSiltaBufferCommand second(ToByte(CommandCode::NetworkUpdate));
    ASSERT_TRUE(config_.FillUpdate(second));
    // Byte 5 is the structure mark: four length bytes, then the code at index 4.
    EXPECT_EQ(Bytes(second)[5], 0) << "structure changed went out once";
    EXPECT_LT(second.Length(), first.Length());
}

TEST_F(ContainerWire, OnlineStateReachesTheNetworkAndEveryDevice) {
    CSiltaDevice& d = *config_.Network().GetDevice(7);
    config_.SetOnline(true);
    EXPECT_EQ(config_.Network().online, 1);
    EXPECT_EQ(GetNetworkOnlineFlag(), 1);
    EXPECT_EQ(config_.Network().GetDevice(0)->onlineFlag, 1);
    EXPECT_EQ(d.onlineFlag, 1);

    // An untouched device of the same type supplies the expected cleared level, so no figure is
    // fixed here.
    const std::unique_ptr<CSiltaDevice> fresh = CreateDevice(d.typeCode);
    ASSERT_GT(d.GetChannelCount(kAllChannelsKind), 0u);
    d.AddLevelSample(0, -12);
    // Without this check the last comparison could pass even if the sample had never changed the
    // level.
    ASSERT_NE(d.GetLevel(0), fresh->GetLevel(0));

    config_.SetOnline(false);
    EXPECT_EQ(config_.Network().online, 0);
    EXPECT_EQ(GetNetworkOnlineFlag(), 0);
    EXPECT_EQ(d.onlineFlag, 0);
    EXPECT_EQ(d.GetLevel(0), fresh->GetLevel(0)) << "levels of a finished session are cleared";
}

}  // namespace
}  // namespace silta
