// The configuration form and the state form of a device, over a plain test model.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "model/device/device.h"
#include "model/device/network_online_flag.h"
#include "model/settings/settings_wire.h"
#include "model/traits/device_type_traits.h"
#include "tests/support/bytes.h"
#include "tests/support/device_helpers.h"

namespace silta {
namespace {

using test::CTestDeviceModel;
using test::DeviceCompareOptions;
using test::DevicesEqual;
using test::FillDeviceValues;
using test::Hex;
using test::ToHex;

struct ModelShape {
    DeviceTypeCode type;
    int inputs;
    int outputs;
};

// Types that exercise every optional block: card ports (5, 10, 68, 119), RS485 and video
// setup (5, 9), MADI and MADI CAT streams (9, 119), console card (15, 66), video channels
// (68: 8, 69: 80), levels for every channel (10) and the group-0 analog walk (119).
const ModelShape kShapes[] = {{5, 8, 4}, {9, 6, 6}, {10, 4, 2}, {15, 4, 4}, {66, 2, 2},
                              {68, 4, 4}, {69, 3, 5}, {119, 6, 2}};

std::unique_ptr<CTestDeviceModel> MakeModel(const ModelShape& shape) {
    auto device = std::make_unique<CTestDeviceModel>(shape.type, shape.inputs, shape.outputs);
    EXPECT_EQ(device->valid, 1);
    return device;
}

std::unique_ptr<CTestDeviceModel> FilledModel(const ModelShape& shape, uint32_t seed) {
    auto device = MakeModel(shape);
    device->SetDeviceId(uint8_t(seed % 24));
    FillDeviceValues(*device, seed);
    // Settings that only some forms carry.
    device->clockSource = 2;
    device->rs485.input = 3;
    device->rs485.ports[1] = {7, 1};
    device->videoA = 1;
    device->videoB = 0;
    for (int i = 0; i < CSiltaLocalSettings::kSettablePorts; ++i) device->modules[size_t(i)] = {uint8_t(i), uint8_t(i % 3)};
    for (int i = 0; i < CSiltaStreamTable::kEntryCount; ++i) {
        device->madiStreams.entries[size_t(i)] = {uint8_t(i % 2), uint8_t(56 + i)};
        device->madiCatStreams.entries[size_t(i)] = {uint8_t((i + 1) % 2), uint8_t(32 + i)};
    }
    device->consoleCard = {2, 5};
    return device;
}

// The configuration form's reader as the network record runs it: head, device of that
// type, settings through the setters, then the rest.
std::unique_ptr<CTestDeviceModel> ReadConfiguration(CSiltaDataBuffer& b, const ModelShape& shape) {
    std::u16string name;
    CSiltaLocalSettings settings;
    if (!CSiltaDevice::ReadDeviceHeader(b, name, settings)) return nullptr;
    if (settings.typeCode != shape.type) return nullptr;
    auto device = MakeModel(shape);
    device->SetName(name);
    device->ApplyLocalSettings(settings);
    if (!device->ReadDeviceChannels(b)) return nullptr;
    return device;
}

// The state form's reader: tag, ID and type are the caller's.
std::unique_ptr<CTestDeviceModel> ReadState(CSiltaDataBuffer& b, const ModelShape& shape,
                                            std::unique_ptr<CTestDeviceModel> into = nullptr) {
    uint8_t tag = 0;
    uint8_t id = 0;
    uint8_t type = 0;
    if (!b.ReadByte(tag) || tag != kDeviceTag || !b.ReadByte(id) || !b.ReadByte(type) || type != shape.type) {
        return nullptr;
    }
    auto device = into ? std::move(into) : MakeModel(shape);
    device->SetDeviceId(id);
    if (!device->ReadDevice(b)) return nullptr;
    return device;
}

class DeviceForms : public ::testing::TestWithParam<ModelShape> {};

TEST_P(DeviceForms, ConfigurationFormRoundTrips) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        auto source = FilledModel(GetParam(), seed);
        CSiltaDataBuffer b;
        ASSERT_TRUE(source->WriteDevice(b));
        auto copy = ReadConfiguration(b, GetParam());
        ASSERT_TRUE(copy) << "seed " << seed;
        EXPECT_EQ(b.Remaining(), 0u);
        EXPECT_TRUE(DevicesEqual(*source, *copy)) << "seed " << seed;
    }
}

TEST_P(DeviceForms, ConfigurationFormRefusesEveryTruncation) {
    auto source = FilledModel(GetParam(), 7);
    CSiltaDataBuffer b;
    ASSERT_TRUE(source->WriteDevice(b));
    const ModelShape shape = GetParam();
    EXPECT_EQ(test::PrefixesAccepted(test::BytesOf(b), [&](CSiltaDataBuffer& in) {
                  return ReadConfiguration(in, shape) != nullptr;
              }),
              std::vector<size_t>{});
}

TEST_P(DeviceForms, FullStateFormRoundTrips) {
    auto source = FilledModel(GetParam(), 11);
    CSiltaDataBuffer b;
    ASSERT_TRUE(source->WriteDeviceState(b, true));
    auto copy = ReadState(b, GetParam());
    ASSERT_TRUE(copy);
    EXPECT_EQ(b.Remaining(), 0u);
    EXPECT_EQ(copy->settingsReread, 1);
    DeviceCompareOptions options;
    options.settings = false;  // the state form carries only some of the record
    options.alertFlag = false;
    EXPECT_TRUE(DevicesEqual(*source, *copy, options));

    const DeviceTypeCode type = GetParam().type;
    if (HasRs485Setup(type)) {
        EXPECT_EQ(copy->rs485, source->rs485);
    }
    if (HasVideoSetup(type)) {
        EXPECT_EQ(copy->videoA, source->videoA);
        EXPECT_EQ(copy->videoB, source->videoB);
    }
    const int ports = std::min(copy->GetPortCount(), int(CSiltaLocalSettings::kSettablePorts));
    EXPECT_EQ(copy->portModuleCalls, copy->GetPortCount());
    for (int i = 0; i < ports; ++i) EXPECT_EQ(copy->modules[size_t(i)], source->modules[size_t(i)]) << i;
    EXPECT_EQ(copy->madiStreamCalls, silta::GetMadiStreamCount(type));
    EXPECT_EQ(copy->madiCatStreamCalls, silta::GetMadiCatStreamCount(type));
    for (int i = 0; i < silta::GetMadiStreamCount(type); ++i) {
        EXPECT_EQ(copy->madiStreams.entries[size_t(i)], source->madiStreams.entries[size_t(i)]) << i;
    }
    const bool consoleCard = type == 15 || type == 16 || type == 66;
    EXPECT_EQ(copy->consoleCardCalls, consoleCard ? 1 : 0);
    if (consoleCard) {
        EXPECT_EQ(copy->consoleCard, source->consoleCard);
    }
}

TEST_P(DeviceForms, ShortStateFormCarriesWhatItsFlagsSelect) {
    if (GetParam().type == 119) GTEST_SKIP() << "the group-0 walk has its own test";
    auto source = FilledModel(GetParam(), 21);
    CSiltaDataBuffer full;
    ASSERT_TRUE(source->WriteDeviceState(full, true));
    auto copy = ReadState(full, GetParam());
    ASSERT_TRUE(copy);

    test::DeviceFillOptions changes;
    changes.names = false;
    changes.sources = false;
    changes.state = false;
    FillDeviceValues(*source, 22, changes);
    // The short form carries the inputs' analog values only: outputs keep theirs.
    for (int n = 0; n < int(source->GetOutputCount(kAllChannelsKind)); ++n) {
        const int ch = source->OutputToChannel(n);
        source->SetGain(ch, copy->GetGain(ch));
        source->SetPhantom(ch, copy->GetPhantom(ch));
        source->SetPad(ch, copy->GetPad(ch));
    }
    source->analogChanged = 1;
    source->videoChanged = 1;
    source->healthRead = 1;
    CSiltaDataBuffer b;
    ASSERT_TRUE(source->WriteDeviceState(b, false));
    copy = ReadState(b, GetParam(), std::move(copy));
    ASSERT_TRUE(copy);
    EXPECT_EQ(b.Remaining(), 0u);
    EXPECT_EQ(copy->settingsReread, 0);
    EXPECT_EQ(copy->applyingUpdate, 0);
    DeviceCompareOptions options;
    options.settings = false;
    options.alertFlag = false;
    options.absentVideoDetails = false;
    EXPECT_TRUE(DevicesEqual(*source, *copy, options));
}

TEST_P(DeviceForms, StateFormsRefuseEveryTruncation) {
    auto source = FilledModel(GetParam(), 31);
    source->analogChanged = 1;
    source->videoChanged = 1;
    source->healthRead = 1;
    const ModelShape shape = GetParam();
    for (bool full : {true, false}) {
        SCOPED_TRACE(full ? "full" : "short");
        CSiltaDataBuffer b;
        ASSERT_TRUE(source->WriteDeviceState(b, full));
        EXPECT_EQ(test::PrefixesAccepted(test::BytesOf(b), [&](CSiltaDataBuffer& in) {
                      return ReadState(in, shape) != nullptr;
                  }),
                  std::vector<size_t>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Types, DeviceForms, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return "type" + std::to_string(info.param.type); });

TEST(DeviceConfigurationForm, RefusesAChannelSectionWithoutTag6) {
    CTestDeviceModel source(5, 2, 1);
    source.SetDeviceId(0);
    source.SetName(u"AB");
    CSiltaDataBuffer b;
    ASSERT_TRUE(source.WriteDevice(b));
    auto bytes = test::BytesOf(b);
    // tag 1, name (count word + 3 units), local settings, link/online/alert.
    const size_t tagAt = 1 + 2 + 6 + kLocalSettingsWireSize + 3;
    ASSERT_EQ(bytes[tagAt], 6);
    bytes[tagAt] = 7;
    CSiltaDataBuffer in = test::BufferOf(bytes);
    EXPECT_EQ(ReadConfiguration(in, {5, 2, 1}), nullptr);
}

TEST(DeviceConfigurationForm, UnroutedOutputReadsBackUnrouted) {
    CTestDeviceModel source(5, 1, 2);
    source.SetSource(1, {4, 9});
    CSiltaDataBuffer b;
    ASSERT_TRUE(source.WriteDevice(b));
    auto copy = ReadConfiguration(b, {5, 1, 2});
    ASSERT_TRUE(copy);
    CSiltaChannelSource s;
    copy->GetSource(2, s);
    EXPECT_EQ(s, (CSiltaChannelSource{255, 0xFFFF}));
    copy->GetSource(1, s);
    EXPECT_EQ(s, (CSiltaChannelSource{4, 9}));
}

// A short update written by hand for a type-5 model with 4 inputs and 1 output: the four
// flags (analog only), link state 2, online 1, firmware 0x0102, hardware 0x0304, then
// (gain, phantom, PAD) per input, then tag 7 and one level byte per input.
constexpr const char* kShortAnalogUpdate =
    "00 01 00 00  02 01  01 02  03 04"
    "14 01 00   15 01 00   16 01 00   17 01 00"
    "07  F6 EC E2 D8";

class ShortUpdate : public ::testing::Test {
protected:
    // Before the update: gain 5, phantom 0, PAD 1 everywhere.
    void Prepare(CTestDeviceModel& device) {
        // Qualified: a virtual call here is devirtualised towards the observing model
        // below, and GCC then warns falsely about its bounds.
        for (int ch = 0; ch < 4; ++ch) {
            device.CTestDeviceModel::SetGain(ch, 5);
            device.SetPhantom(ch, 0);
            device.SetPad(ch, 1);
        }
    }
    bool Apply(CTestDeviceModel& device) {
        bytes_ = Hex(kShortAnalogUpdate);
        CSiltaDataBuffer b = test::BufferOf(bytes_);
        const bool ok = device.ReadDevice(b);
        remaining_ = b.Remaining();
        return ok;
    }
    std::vector<uint8_t> bytes_;
    uint32_t remaining_ = 1;
};

// The reader takes the server's values whatever the change flags say, and leaves the
// flags: the client's record of the user's edits puts the user's values back.
TEST_F(ShortUpdate, TakesTheServersValuesAndLeavesTheChangeFlags) {
    CTestDeviceModel device(5, 4, 1);
    Prepare(device);
    device.SetFlags(0, kChannelFlagGainPad);
    device.SetFlags(1, kChannelFlagGainPad | kChannelFlagPhantom);
    device.SetFlags(3, kChannelFlagPhantom);
    ASSERT_TRUE(Apply(device));
    EXPECT_EQ(remaining_, 0u);

    struct Expect {
        int8_t gain;
        uint8_t phantom;
        uint8_t pad;
    };
    const Expect expected[] = {{0x14, 1, 0}, {0x15, 1, 0}, {0x16, 1, 0}, {0x17, 1, 0}};
    for (int ch = 0; ch < 4; ++ch) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(device.GetGain(ch), expected[ch].gain);
        EXPECT_EQ(device.GetPhantom(ch), expected[ch].phantom);
        EXPECT_EQ(device.GetPad(ch), expected[ch].pad);
    }
    EXPECT_EQ(device.GetAllFlags(), uint32_t(kChannelFlagGainPad | kChannelFlagPhantom)) << "the flags stay";
    EXPECT_EQ(device.linkState, 2);
    EXPECT_EQ(device.onlineFlag, 1);
    EXPECT_EQ(device.firmwareRevision, 0x0102);
    EXPECT_EQ(device.hardwareRevision, 0x0304);
    EXPECT_EQ(device.GetLevel(3), -40);
    EXPECT_EQ(device.applyingUpdate, 0);
}

// Records whether the device said it was applying an update while its gain was set.
class ObservingModel : public CTestDeviceModel {
public:
    using CTestDeviceModel::CTestDeviceModel;
    void SetGain(int ch, int8_t value) override {
        applyingSeen.push_back(IsApplyingUpdate());
        CTestDeviceModel::SetGain(ch, value);
    }
    std::vector<bool> applyingSeen;
};

TEST_F(ShortUpdate, MarksTheDeviceAsApplyingWhileSettingAndClearsItOnFailure) {
    ObservingModel device(5, 4, 1);
    ASSERT_TRUE(Apply(device));
    EXPECT_EQ(device.applyingSeen, std::vector<bool>(4, true));
    EXPECT_FALSE(device.IsApplyingUpdate());

    auto cut = Hex(kShortAnalogUpdate);
    cut.resize(16);  // inside the analog section
    CSiltaDataBuffer b = test::BufferOf(cut);
    EXPECT_FALSE(device.ReadDevice(b));
    EXPECT_FALSE(device.IsApplyingUpdate());
}

// The video set of a short update: every channel takes the server's status, name and
// route, whatever the change flags say; the flags stay for the client's record of edits.
TEST(ShortUpdateVideo, EveryChannelTakesTheUpdateAndKeepsItsChangeFlags) {
    const ModelShape shape{69, 3, 5};
    auto server = MakeModel(shape);
    CSiltaVideoChannelSet& sent = server->Video();
    for (int ch = 0; ch < 4; ++ch) {
        ASSERT_TRUE(sent.SetKind(ch, kVideoKindInput) && sent.SetName(ch, u"Server in"));
        ASSERT_TRUE(sent.SetLevel(ch, -12.5f));
    }
    for (int ch : {10, 11})
        ASSERT_TRUE(sent.SetKind(ch, kVideoKindOutput) && sent.SetSource(ch, 2) && sent.SetName(ch, u"Server out"));
    server->videoChanged = 1;
    CSiltaDataBuffer b;
    ASSERT_TRUE(server->WriteDeviceState(b, false));

    auto client = MakeModel(shape);
    CSiltaVideoChannelSet& video = client->Video();
    ASSERT_TRUE(video.SetName(0, u"Typed") && video.SetFlags(0, kVideoFlagName));
    ASSERT_TRUE(video.SetSource(10, 1) && video.SetFlags(10, kVideoFlagSource));
    ASSERT_TRUE(video.SetName(30, u"Beyond"));  // outside the span sent
    client = ReadState(b, shape, std::move(client));
    ASSERT_TRUE(client);
    EXPECT_EQ(b.Remaining(), 0u);
    const CSiltaVideoChannelSet& got = client->Video();

    EXPECT_EQ(got.GetName(0), u"Server in");
    EXPECT_EQ(got.GetKind(0), kVideoKindInput);
    EXPECT_EQ(got.GetLevel(0), -12.5f);
    EXPECT_EQ(got.GetSource(10), 2);
    EXPECT_EQ(got.GetName(10), u"Server out");
    EXPECT_EQ(got.GetName(30), u"") << "a channel outside the span is absent";
    EXPECT_EQ(got.GetFlags(0), kVideoFlagName);
    EXPECT_EQ(got.GetFlags(10), kVideoFlagSource);
}

TEST(StateFormLevels, PerInputOrPerChannelByType) {
    struct Case {
        DeviceTypeCode type;
        const char* expected;
    };
    // 2 inputs, 1 output; levels -10, -20 on the inputs and -30 on the output.
    const Case cases[] = {
        {5, "01 03 05 00 00 00 00 00 01 00 00 00 00 07 F6 EC"},
        {10, "01 03 0A 00 00 00 00 00 01 00 00 00 00 07 F6 EC E2"},
        {26, "01 03 1A 00 00 00 00 00 01 00 00 00 00 07 F6 EC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        CTestDeviceModel device(c.type, 2, 1);
        device.SetDeviceId(3);
        device.AddLevelSample(0, -10);
        device.AddLevelSample(1, -20);
        device.AddLevelSample(2, -30);
        CSiltaDataBuffer b;
        ASSERT_TRUE(device.WriteDeviceState(b, false));
        EXPECT_EQ(ToHex(b.Bytes()), ToHex(Hex(c.expected)));
    }
}

TEST(StateFormShort, GroupZeroTypesWalkTheGroupInputs) {
    CTestDeviceModel source(119, 6, 2);
    for (int ch = 0; ch < 6; ++ch) {
        source.SetGain(ch, int8_t(10 + ch));
        source.SetPhantom(ch, 1);
        source.SetPad(ch, 0);
    }
    source.analogChanged = 1;
    CSiltaDataBuffer b;
    ASSERT_TRUE(source.WriteDeviceState(b, false));
    // Head (13 bytes), the odd inputs 1, 3, 5, then tag 7 and the 6 input levels.
    const auto bytes = test::BytesOf(b);
    ASSERT_EQ(bytes.size(), 13u + 9u + 1u + 6u);
    EXPECT_EQ(ToHex(std::span(bytes).subspan(13, 9)), ToHex(Hex("0B 01 00  0D 01 00  0F 01 00")));

    CTestDeviceModel copy(119, 6, 2);
    ASSERT_TRUE(b.SetReadPosition(3));
    ASSERT_TRUE(copy.ReadDevice(b));
    for (int ch = 0; ch < 6; ++ch) EXPECT_EQ(copy.GetGain(ch), ch % 2 ? 10 + ch : 0) << ch;
}

TEST(DeviceLevelWindow, ReadersApplyTheDeviceWindowOnlyWhileOnline) {
    for (uint8_t online : {0, 1}) {
        SCOPED_TRACE(int(online));
        SetNetworkOnlineFlag(online);
        CTestDeviceModel source(5, 1, 1);
        CSiltaDataBuffer b;
        ASSERT_TRUE(source.WriteDevice(b));
        CTestDeviceModel copy(5, 1, 1);
        copy.levelWindow = 4;
        std::u16string name;
        CSiltaLocalSettings settings;
        ASSERT_TRUE(CSiltaDevice::ReadDeviceHeader(b, name, settings));
        ASSERT_TRUE(copy.ReadDeviceChannels(b));
        copy.AddLevelSample(0, -10);
        // Averaged over four readings the first one cannot show on its own.
        EXPECT_EQ(copy.GetLevel(0) == -10, online == 0);
    }
    SetNetworkOnlineFlag(0);
}

}  // namespace
}  // namespace silta
