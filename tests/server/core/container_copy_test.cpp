// Copying a network a client sent into the server's configuration.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/factory/device_factory.h"
#include "model/network/network.h"
#include "model/settings/settings_wire.h"
#include "platform/process_kind.h"
#include "server/core/config_script_text.h"
#include "server/core/container.h"
#include "server/devicelink/writer/network_copy.h"
#include "tests/support/device_helpers.h"

namespace silta {
namespace {

// Compares settings through their wire form, so one equality check covers each field that
// WriteLocalSettings emits. A failed write is reported, but the bytes written so far are still
// returned.
std::vector<uint8_t> SettingsBytes(const CSiltaLocalSettings& s) {
    CSiltaDataBuffer b;
    EXPECT_TRUE(WriteLocalSettings(b, s));
    return std::vector<uint8_t>(b.Data(), b.Data() + b.Length());
}

// The shared script text stands in for a field-by-field comparison: two networks count as equal
// here when they would write the same script.
std::u16string Body(const CSiltaNetwork& network) {
    std::u16string text;
    network.WriteSharedScript(text);
    return text;
}

class ContainerCopy : public ::testing::Test {
protected:
    // The process kind is global to the test program, so it is set before each test and does not
    // depend on what an earlier test left.
    void SetUp() override { SetProcessKind(ProcessKind::Server); }
    // The tests pick types by position and need at least three entries.
    const std::vector<DeviceTypeCode> types_ = test::BuildableDeviceTypes();
};

TEST_F(ContainerCopy, CopyToMakesTheDestinationTheSourceForEveryModel) {
    // One network holds 24 devices, so the types go through in batches: 0 to 23, then 24 to 47,
    // and so on. The stride and the literal 24 in the inner loop must agree, or types would be
    // skipped or repeated.
    for (size_t first = 0; first < types_.size(); first += CSiltaNetwork::kSlotCount) {
        CSiltaNetwork source;
        source.name = u"Sent \"one\"";
        source.globalSetup.system.sampleRate = 3;
        source.globalSetup.inputMap.entries[2] = 3;
        for (size_t i = first; i < types_.size() && i < first + 24; ++i) {
            // Slots restart at 0 in each batch: type index 30 in the batch that starts at 24 goes
            // to slot 6.
            const uint8_t slot = uint8_t(i - first);
            ASSERT_TRUE(source.SetDevice(types_[i], slot));
            test::DeviceFillOptions fill;
            fill.health = false;
            fill.state = false;
            // Video stays as the model creates it, because a device copy takes video channels for
            // certain types only; CopyDeviceTakesOnlyTheTypesVideoChannels covers that.
            fill.video = false;
            test::FillDeviceValues(*source.GetDevice(slot), uint32_t(i), fill);
        }
        CSiltaServerConfiguration config;
        // Set on the destination alone, so finding 7 afterwards shows that the copy did not touch
        // it.
        config.Network().pcDeviceId = 7;
        config.CopyFrom(source);
        EXPECT_EQ(config.Network().GetDeviceCount(), source.GetDeviceCount());
        EXPECT_EQ(config.Network().pcDeviceId, 7) << "runtime state is the server's own";
        // EXPECT_TRUE keeps two whole scripts out of the failure message; the first type of the
        // batch is named instead.
        EXPECT_TRUE(Body(config.Network()) == Body(source)) << "types from " << int(types_[first]);
    }
}

TEST_F(ContainerCopy, CopyToDeletesWhatTheSourceDoesNotHold) {
    CSiltaNetwork source;
    ASSERT_TRUE(source.SetDevice(types_[0], 1));
    CSiltaNetwork destination;
    ASSERT_TRUE(destination.SetDevice(types_[0], 1));
    ASSERT_TRUE(destination.SetDevice(types_[1], 5));
    ASSERT_TRUE(destination.SetDevice(types_[2], 23));

    CopyTo(source, destination);
    EXPECT_EQ(destination.GetDevice(5), nullptr);
    EXPECT_EQ(destination.GetDevice(23), nullptr);
    ASSERT_NE(destination.GetDevice(1), nullptr);
    EXPECT_EQ(destination.GetDeviceCount(), 1u);
    // GetDeviceAt counts the devices held, not the slots, so index 0 must give the device in slot
    // 1 once the others are gone.
    EXPECT_EQ(destination.GetDeviceAt(0), destination.GetDevice(1));
}

TEST_F(ContainerCopy, CopyDeviceKeepsTheBoxIdentityAndTakesEverythingElse) {
    for (DeviceTypeCode type : {types_.front(), types_[types_.size() / 2], types_.back()}) {
        SCOPED_TRACE(int(type));
        CSiltaNetwork sent;
        ASSERT_TRUE(sent.SetDevice(type, 4));
        CSiltaDevice& source = *sent.GetDevice(4);
        test::FillDeviceValues(source, 11);
        source.clockSource = 2;
        source.hardwareRevision = 0x0102;
        source.firmwareRevision = 0x0304;
        source.serialNumber = CSiltaConnectionPoint{uint8_t('A'), 1, 2, 3};

        CSiltaServerConfiguration config;
        ASSERT_TRUE(config.Network().SetDevice(type, 4));
        // Held across the copy so that its address can show whether the device was kept or
        // rebuilt.
        CSiltaDevice& kept = *config.Network().GetDevice(4);
        // These identity values differ from the source's in each byte, so the result shows whose
        // were kept.
        kept.hardwareRevision = 0x0A0B;
        kept.firmwareRevision = 0x0C0D;
        kept.serialNumber = CSiltaConnectionPoint{uint8_t('Z'), 9, 8, 7};

        ASSERT_TRUE(config.CopyDevice(source));
        CSiltaDevice& device = *config.Network().GetDevice(4);
        EXPECT_EQ(&device, &kept) << "a device of the same type stays";
        EXPECT_EQ(device.hardwareRevision, 0x0A0B);
        EXPECT_EQ(device.firmwareRevision, 0x0C0D);
        EXPECT_EQ(device.serialNumber, (CSiltaConnectionPoint{uint8_t('Z'), 9, 8, 7}));
        // The expected settings are the source's with only the three identity fields swapped for
        // the destination's, so any other field the copy misses shows up in the bytes.
        CSiltaLocalSettings expected = source.Settings();
        expected.hardwareRevision = 0x0A0B;
        expected.firmwareRevision = 0x0C0D;
        expected.serialNumber = device.serialNumber;
        EXPECT_EQ(SettingsBytes(device.Settings()), SettingsBytes(expected));
        EXPECT_EQ(device.GetDeviceName(), source.GetDeviceName());
        const uint32_t channels = source.GetChannelCount(kAllChannelsKind);
        // Stops the test here on a mismatch, since the loop below uses the source's count to index
        // both devices.
        ASSERT_EQ(device.GetChannelCount(kAllChannelsKind), channels);
        for (int ch = 0; ch < int(channels); ++ch) {
            EXPECT_EQ(device.GetName(ch), source.GetName(ch)) << ch;
            EXPECT_EQ(device.GetGain(ch), source.GetGain(ch)) << ch;
            EXPECT_EQ(device.GetPhantom(ch), source.GetPhantom(ch)) << ch;
            EXPECT_EQ(device.GetPad(ch), source.GetPad(ch)) << ch;
            CSiltaChannelSource a, b;
            device.GetSource(ch, a);
            source.GetSource(ch, b);
            EXPECT_EQ(a, b) << ch;
        }
    }
}

TEST_F(ContainerCopy, CopyDeviceReplacesADeviceOfAnotherTypeAndRefusesWhatCannotBePlaced) {
    CSiltaNetwork sent;
    ASSERT_TRUE(sent.SetDevice(types_[1], 6));
    CSiltaNetwork destination;
    ASSERT_TRUE(destination.SetDevice(types_[0], 6));
    // No slot is passed: the copy goes to the slot named by the device's own ID, here 6, where the
    // different type must give way.
    EXPECT_TRUE(CopyDevice(destination, *sent.GetDevice(6)));
    ASSERT_NE(destination.GetDevice(6), nullptr);
    EXPECT_EQ(destination.GetDevice(6)->typeCode, types_[1]);
    EXPECT_EQ(destination.GetDeviceCount(), 1u);

    // A device whose ID names no slot is not copied anywhere.
    std::unique_ptr<CSiltaDevice> stray = CreateDevice(types_[0]);
    // Slots run from 0 to 23, so 24 is the first ID out of range.
    stray->SetDeviceId(24);
    EXPECT_FALSE(CopyDevice(destination, *stray));
    EXPECT_EQ(destination.GetDeviceCount(), 1u);
}

TEST_F(ContainerCopy, CopyDeviceTakesOnlyTheTypesVideoChannels) {
    // `copied` is a count of leading channels: with 8, channels 0 to 7 are taken and the rest are
    // not.
    struct Case {
        DeviceTypeCode type;
        int copied;
    };
    // The last entry expects the final buildable type to have no copied video channels, so it
    // depends on the order of that list.
    const Case cases[] = {{68, 8},   {103, 8},  {104, 8},  {69, 80}, {105, 16}, {110, 16},
                          {112, 16}, {113, 16}, {111, 32}, {1, 0},   {types_.back(), 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(CopiedVideoChannelCount(c.type), c.copied) << int(c.type);
        // The count is checked even for a type the factory cannot build; only the copy itself is
        // skipped.
        if (!CreateDevice(c.type)) continue;
        SCOPED_TRACE(int(c.type));
        CSiltaNetwork sent;
        ASSERT_TRUE(sent.SetDevice(c.type, 0));
        CSiltaVideoChannelSet& video = sent.GetDevice(0)->Video();
        for (int ch = 0; ch < CSiltaVideoChannelSet::kChannelCount; ++ch) {
            CSiltaVideoChannelRecord r;
            r.kind = kVideoKindOutput;
            // Source and name repeat at different intervals, so neighbouring channels differ and a
            // shifted copy is caught: channel 12 gets source 5 and name "V2". Channels past the
            // copied count are filled too, to reveal a copy that takes too many.
            r.source = ch % 7;
            r.name = u"V" + std::u16string(1, char16_t(u'0' + ch % 10));
            ASSERT_TRUE(video.SetRecord(ch, r));
        }
        CSiltaNetwork destination;
        ASSERT_TRUE(CopyDevice(destination, *sent.GetDevice(0)));
        // An untouched device of the same type supplies the expected records for channels that are
        // not copied. For type 68, channels 0 to 7 must match the sent device and those from 8 on
        // must match this one.
        const std::unique_ptr<CSiltaDevice> fresh = CreateDevice(c.type);
        for (int ch = 0; ch < CSiltaVideoChannelSet::kChannelCount; ++ch) {
            CSiltaVideoChannelRecord got, want;
            ASSERT_TRUE(destination.GetDevice(0)->Video().GetRecord(ch, got));
            ASSERT_TRUE((ch < c.copied ? video : fresh->Video()).GetRecord(ch, want));
            EXPECT_EQ(got, want) << "video channel " << ch;
        }
    }
}

}  // namespace
}  // namespace silta
