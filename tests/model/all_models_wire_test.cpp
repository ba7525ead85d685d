// Every model the factory builds round-trips with random contents through the
// configuration form and the state form (full and short), and refuses every truncated
// prefix of them.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "model/factory/device_factory.h"
#include "tests/support/bytes.h"
#include "tests/support/device_helpers.h"

namespace silta {
namespace {

using test::BufferOf;

constexpr uint8_t kSlot = 6;

std::vector<DeviceTypeCode> WireBuildableCodes() {
    std::vector<DeviceTypeCode> codes;
    for (int code = 0; code < kDeviceFactoryCodeCount; ++code) {
        if (code != 16 && code != 66 && code != 67) codes.push_back(DeviceTypeCode(code));
    }
    return codes;
}

std::unique_ptr<CSiltaDevice> Make(DeviceTypeCode type) {
    std::unique_ptr<CSiltaDevice> device = CreateDevice(type);
    if (device) device->SetDeviceId(kSlot);
    return device;
}

// Prefix lengths to try: all of them for small forms; for big ones every k-th, so that
// about 300 are tried, plus the last 64 (where a missing final field shows).
std::vector<size_t> SweepLengths(size_t size) {
    constexpr size_t kFullSweepLimit = 2048;
    std::vector<size_t> lengths;
    const size_t stride = size <= kFullSweepLimit ? 1 : size / 300 + 1;
    for (size_t n = 0; n < size; n += stride) lengths.push_back(n);
    for (size_t n = size > 64 ? size - 64 : 0; n < size; ++n) lengths.push_back(n);
    std::sort(lengths.begin(), lengths.end());
    lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    return lengths;
}

// The prefixes that `read` accepted (it must refuse all).
std::vector<size_t> AcceptedPrefixes(const std::vector<uint8_t>& full,
                                     const std::function<bool(CSiltaDataBuffer&)>& read) {
    std::vector<size_t> accepted;
    for (size_t n : SweepLengths(full.size())) {
        CSiltaDataBuffer b = BufferOf(std::span(full).first(n));
        if (read(b)) accepted.push_back(n);
    }
    return accepted;
}

// The configuration-form reader as a whole network applies it to one entry.
bool ReadConfigurationForm(CSiltaDevice& device, CSiltaDataBuffer& b) {
    std::u16string name;
    CSiltaLocalSettings settings;
    if (!CSiltaDevice::ReadDeviceHeader(b, name, settings) || settings.typeCode != device.typeCode) return false;
    device.SetName(name);
    device.ApplyLocalSettings(settings);
    return device.ReadDeviceChannels(b);
}

// The state-form reader after its caller consumed tag, ID and type.
bool ReadStateForm(CSiltaDevice& device, CSiltaDataBuffer& b) {
    uint8_t head[3];
    if (!b.ReadByteTriple(head) || head[0] != kDeviceTag || head[1] != device.id || head[2] != device.typeCode) {
        return false;
    }
    return device.ReadDevice(b);
}

bool WalksGroupZeroInputs(DeviceTypeCode type) {
    switch (type) {
    case 61: case 62: case 71: case 72: case 103: case 113: case 118: case 119: return true;
    default: return false;
    }
}

// The channels a short form's analog section carries.
std::vector<int> AnalogChannels(const CSiltaDevice& d) {
    std::vector<int> channels;
    if (WalksGroupZeroInputs(d.typeCode)) {
        for (int n = 0; n < d.GetGroupInputCount(0); ++n) channels.push_back(d.InputToChannel(d.GroupInputToInput(n, 0)));
    } else {
        for (int n = 0; n < int(d.GetInputCount(kAllChannelsKind)); ++n) channels.push_back(d.InputToChannel(n));
    }
    return channels;
}

class AllModelsWireTest : public ::testing::TestWithParam<DeviceTypeCode> {
protected:
    void SetUp() override {
        source_ = Make(GetParam());
        ASSERT_NE(source_, nullptr);
        test::FillDeviceValues(*source_, 1000u + GetParam());
    }
    std::unique_ptr<CSiltaDevice> source_;
};

TEST_P(AllModelsWireTest, ConfigurationFormRoundTripsAndRefusesPrefixes) {
    CSiltaDataBuffer b;
    ASSERT_TRUE(source_->WriteDevice(b));
    const std::vector<uint8_t> bytes = test::BytesOf(b);

    auto target = Make(GetParam());
    CSiltaDataBuffer in = BufferOf(bytes);
    ASSERT_TRUE(ReadConfigurationForm(*target, in));
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_TRUE(test::DevicesEqual(*source_, *target));

    auto scratch = Make(GetParam());
    const auto accepted = AcceptedPrefixes(bytes, [&](CSiltaDataBuffer& p) { return ReadConfigurationForm(*scratch, p); });
    EXPECT_TRUE(accepted.empty()) << accepted.size() << " of " << bytes.size() << " bytes, first " << accepted.front();
}

TEST_P(AllModelsWireTest, FullStateFormRoundTripsAndRefusesPrefixes) {
    CSiltaDataBuffer b;
    ASSERT_TRUE(source_->WriteDeviceState(b, true));
    const std::vector<uint8_t> bytes = test::BytesOf(b);

    auto target = Make(GetParam());
    CSiltaDataBuffer in = BufferOf(bytes);
    ASSERT_TRUE(ReadStateForm(*target, in));
    EXPECT_EQ(in.Remaining(), 0u);
    // The state form carries the settings the client shows, not the whole record.
    EXPECT_TRUE(test::DevicesEqual(*source_, *target, {.settings = false, .alertFlag = false}));
    EXPECT_EQ(target->firmwareRevision, source_->firmwareRevision);
    EXPECT_EQ(target->hardwareRevision, source_->hardwareRevision);
    EXPECT_EQ(target->modules, source_->modules);

    auto scratch = Make(GetParam());
    const auto accepted = AcceptedPrefixes(bytes, [&](CSiltaDataBuffer& p) { return ReadStateForm(*scratch, p); });
    EXPECT_TRUE(accepted.empty()) << accepted.size() << " of " << bytes.size() << " bytes, first " << accepted.front();
}

TEST_P(AllModelsWireTest, ShortStateFormCarriesAnalogVideoAndHealth) {
    // The client holds the device as the last full form left it.
    auto target = Make(GetParam());
    {
        CSiltaDataBuffer full;
        ASSERT_TRUE(source_->WriteDeviceState(full, true));
        CSiltaDataBuffer in = BufferOf(test::BytesOf(full));
        ASSERT_TRUE(ReadStateForm(*target, in));
    }
    // The server's view changes: analog values of the carried inputs, video, health.
    CSiltaDevice& s = *source_;
    for (int ch : AnalogChannels(s)) {
        s.SetGain(ch, std::clamp(int8_t(s.GetGain(ch) + 3), s.GetGainMin(ch), s.GetGainMax(ch)));
        s.SetPhantom(ch, s.GetPhantom(ch) ? 0 : 1);
        s.SetPad(ch, s.GetPad(ch) ? 0 : 1);
    }
    // Video changes inside the channels in use: a short form resets only kinds and names
    // outside the range it carries, so levels there keep whatever the client had.
    for (int ch = 0; ch < CSiltaVideoChannelSet::kChannelCount; ++ch) {
        CSiltaVideoChannelRecord rec;
        ASSERT_TRUE(s.Video().GetRecord(ch, rec));
        if (rec.kind == 255) continue;
        rec.level -= 1.5f;
        rec.statusValue = uint16_t(rec.statusValue + 1);
        rec.statusCode = uint8_t(rec.statusCode ^ 0x5A);
        ASSERT_TRUE(s.Video().SetRecord(ch, rec));
    }
    test::FillDeviceValues(s, 2000u + GetParam(),
                           {.names = false, .channels = false, .sources = false, .video = false, .health = true, .state = false});
    s.analogChanged = 1;
    s.videoChanged = 1;
    s.healthRead = 1;

    CSiltaDataBuffer b;
    ASSERT_TRUE(s.WriteDeviceState(b, false));
    const std::vector<uint8_t> bytes = test::BytesOf(b);
    CSiltaDataBuffer in = BufferOf(bytes);
    ASSERT_TRUE(ReadStateForm(*target, in));
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(target->settingsReread, 0);
    EXPECT_TRUE(test::DevicesEqual(s, *target, {.settings = false, .alertFlag = false}));

    auto scratch = Make(GetParam());
    const auto accepted = AcceptedPrefixes(bytes, [&](CSiltaDataBuffer& p) { return ReadStateForm(*scratch, p); });
    EXPECT_TRUE(accepted.empty()) << accepted.size() << " of " << bytes.size() << " bytes, first " << accepted.front();
}

INSTANTIATE_TEST_SUITE_P(EveryType, AllModelsWireTest, ::testing::ValuesIn(WireBuildableCodes()),
                         [](const ::testing::TestParamInfo<DeviceTypeCode>& info) {
                             return "Type" + std::to_string(info.param);
                         });

}  // namespace
}  // namespace silta
