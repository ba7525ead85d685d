/*
 * Lists the device types the factory can build, provides a test device with a chosen channel
 * layout, fills devices with seeded values and compares two devices. The filler asks the device
 * for its counts, gain ranges and output mapping, so it is not tied to one model, and it takes its
 * values from a single generator. The comparison stops at the first difference and names it.
 */
#include "tests/support/device_helpers.h"

#include <bit>
#include <random>
#include <sstream>
#include <string>

#include "model/factory/device_factory.h"
#include "model/settings/settings_wire.h"
#include "model/traits/device_type_traits.h"
#include "tests/support/text.h"

namespace silta::test {

std::vector<DeviceTypeCode> BuildableDeviceTypes() {
    std::vector<DeviceTypeCode> types;
    for (int t = 0; t < kDeviceFactoryCodeCount; ++t)
        if (CreateDevice(DeviceTypeCode(t))) types.push_back(DeviceTypeCode(t));
    return types;
}

namespace {

// Each draw moves the one engine on, so adding, dropping or reordering a draw changes the values
// that follow it for the same seed.
class Rng {
public:
    explicit Rng(uint32_t seed) : engine_(seed) {}
    int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    // Between includes both ends, so 0 to 99 gives 100 outcomes: Chance(20) holds for 0 to 19,
    // Chance(0) never and Chance(100) always.
    bool Chance(int percent) { return Between(0, 99) < percent; }
    uint8_t Byte() { return uint8_t(Between(0, 255)); }

    std::u16string Name() {
        // The pool holds a quote, a backslash and two non-ASCII characters, so names put escaping
        // and encoding to work.
        static constexpr char16_t kUnits[] = u"abcXYZ019 -_\"\\\u00e9\u4e2d";
        const int length = Chance(20) ? 0 : Between(1, 12);
        std::u16string s;
        // std::size counts the terminating null: 16 characters give a size of 17, and 17 - 2 = 15
        // is the last index that still picks a real character.
        for (int i = 0; i < length; ++i) s += kUnits[Between(0, int(std::size(kUnits)) - 2)];
        return s;
    }

private:
    std::mt19937 engine_;
};

std::vector<uint8_t> SettingsBytes(const CSiltaLocalSettings& s) {
    CSiltaDataBuffer b;
    if (!WriteLocalSettings(b, s)) return {};
    return {b.Bytes().begin(), b.Bytes().end()};
}

}  // namespace

CTestDeviceModel::CTestDeviceModel(DeviceTypeCode type, int inputs, int outputs, bool pairedInputs)
    : CSiltaDeviceChannelSet(type), inputs_(inputs), paired_(pairedInputs) {
    valid = ChannelSet().Allocate(uint32_t(inputs + outputs)) ? 1 : 0;
    ChannelSet().SetCounts(uint32_t(inputs), uint32_t(outputs));
}

// Inputs alternate between 5 and 1, and the channels after them give 2. With 4 inputs and 2
// outputs the kinds are 5, 1, 5, 1, 2, 2.
int CTestDeviceModel::GetConnectorKind(int ch) const {
    if (ch < 0 || ch >= int(GetChannelCount(kAllChannelsKind))) return -1;
    if (ch >= inputs_) return 2;
    return ch % 2 == 0 ? 5 : 1;
}

uint8_t CTestDeviceModel::GetPartnerFlags(int ch) const {
    if (!paired_ || ch < 0 || ch >= inputs_) return 0;
    // Flipping the lowest bit pairs 0 with 1, 2 with 3 and so on. With 5 inputs, channel 4 would
    // pair with 5, which is not an input, so it gets 0.
    const int partner = ch ^ 1;
    return partner < inputs_ ? GetFlags(partner) : 0;
}

int CTestDeviceModel::GetPortCount() const { return GetPortSlotCount(typeCode); }

// Only group 0 of the listed type codes has inputs: half of the device's, rounded down, so 7
// inputs give 3.
int CTestDeviceModel::GetGroupInputCount(int g) const {
    const bool grouped = typeCode == 61 || typeCode == 62 || typeCode == 71 || typeCode == 72 ||
                         typeCode == 103 || typeCode == 113 || typeCode == 118 || typeCode == 119;
    return g == 0 && grouped ? inputs_ / 2 : 0;
}

// Group 0 holds odd-numbered inputs: with 16 inputs it has 8 members, and n = 3 becomes input 7.
// An n outside the group, or another g, comes back unchanged.
int CTestDeviceModel::GroupInputToInput(int n, int g) const {
    return g == 0 && n >= 0 && n < GetGroupInputCount(0) ? 2 * n + 1 : n;
}

// Counted before the base call, so the tally grows whatever the base does with the value. The
// three overrides below work the same way.
void CTestDeviceModel::SetPortModule(int i, CSiltaModuleCode code) {
    ++portModuleCalls;
    CSiltaDeviceChannelSet::SetPortModule(i, code);
}

void CTestDeviceModel::SetMadiStream(int i, CSiltaStreamEntry entry) {
    ++madiStreamCalls;
    CSiltaDeviceChannelSet::SetMadiStream(i, entry);
}

void CTestDeviceModel::SetMadiCatStream(int i, CSiltaStreamEntry entry) {
    ++madiCatStreamCalls;
    CSiltaDeviceChannelSet::SetMadiCatStream(i, entry);
}

void CTestDeviceModel::SetConsoleCard(CSiltaConsoleCard card) {
    ++consoleCardCalls;
    CSiltaDeviceChannelSet::SetConsoleCard(card);
}

// The same seed gives the same values only for the same options and layout, since a part that is
// switched off makes no draws and so shifts those after it.
void FillDeviceValues(CSiltaDevice& device, uint32_t seed, const DeviceFillOptions& options) {
    Rng rng(seed);
    if (options.names) device.SetName(rng.Name());
    if (options.state) {
        device.linkState = uint8_t(rng.Between(0, 2));
        device.onlineFlag = uint8_t(rng.Between(0, 1));
        device.alertFlag = uint8_t(rng.Between(0, 1));
        device.firmwareRevision = uint16_t(rng.Between(0, 0xFFFF));
        device.hardwareRevision = uint16_t(rng.Between(0, 0xFFFF));
        device.serialNumber.letter = uint8_t('A' + rng.Between(0, 25));
        device.serialNumber.number = uint8_t(rng.Between(0, 99));
    }

    const int count = int(device.GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < count; ++ch) {
        if (options.names) device.SetName(ch, rng.Name());
        if (!options.channels) continue;
        if (device.HasGain(ch)) {
            device.SetGain(ch, int8_t(rng.Between(device.GetGainMin(ch), device.GetGainMax(ch))));
        }
        device.SetPhantom(ch, uint8_t(rng.Between(0, 1)));
        device.SetPad(ch, uint8_t(rng.Between(0, 1)));
    }
    if (options.sources) {
        const int outputs = int(device.GetOutputCount(kAllChannelsKind));
        for (int n = 0; n < outputs; ++n) {
            CSiltaChannelSource source;
            if (!rng.Chance(25)) {
                source.device = uint8_t(rng.Between(0, 23));
                source.channel = uint16_t(rng.Between(0, 300));
            }
            // n counts outputs from 0, while SetSource takes a channel number, hence the mapping.
            device.SetSource(device.OutputToChannel(n), source);
        }
    }

    if (options.video) {
        CSiltaVideoChannelSet& video = device.Video();
        const int videoCount = GetVideoChannelCount(device.typeCode);
        for (int ch = 0; ch < videoCount; ++ch) {
            CSiltaVideoChannelRecord rec;  // absent channels keep every default
            const int kind = rng.Between(0, 3);
            if (kind < 3) {
                rec.kind = uint8_t(kind);
                // Tenths from 0 down to -100, so a draw of 375 gives -37.5. A draw of 0 gives
                // negative zero, whose bits differ from plain zero, and DevicesEqual compares
                // bits.
                rec.level = -float(rng.Between(0, 1000)) / 10.0f;
                rec.statusValue = uint16_t(rng.Between(0, 0xFFFF));
                rec.statusCode = rng.Byte();
                rec.statusFlag = uint8_t(rng.Between(0, 1));
                // Kind 0 gets no source and, through the short circuit, makes no draw here. Inside
                // this loop videoCount is at least 1, so the upper bound is not negative.
                rec.source = kind == 0 || rng.Chance(30) ? -1 : rng.Between(0, videoCount - 1);
                if (options.names) rec.name = rng.Name();
            }
            (void)video.SetRecord(ch, rec);
        }
    }

    if (options.health) {
        CSiltaHealth& health = device.Health();
        for (auto& link : health.links) {
            link.transceiver = uint8_t(rng.Between(0, 5));
            link.txPower = -float(rng.Between(0, 400)) / 10.0f;
            link.rxPower = -float(rng.Between(0, 400)) / 10.0f;
            link.partner = rng.Chance(20) ? 255 : uint8_t(rng.Between(0, 23));
        }
        for (auto& reading : health.readings) reading = rng.Byte();
    }
}

::testing::AssertionResult DevicesEqual(const CSiltaDevice& a, const CSiltaDevice& b,
                                        const DeviceCompareOptions& options) {
    // The unary plus turns a uint8_t into an int, so 65 is printed as 65 and not as the letter A.
    auto differ = [](const std::string& what, auto x, auto y) {
        std::ostringstream s;
        s << what << ": " << +x << " vs " << +y;
        return ::testing::AssertionFailure() << s.str();
    };
// Returns from DevicesEqual itself at the first mismatch. The label is built only then, but x and
// y are evaluated a second time, so they must have no side effects.
#define SILTA_COMPARE(what, x, y) \
    if ((x) != (y)) return differ(what, x, y)

    SILTA_COMPARE("type code", a.typeCode, b.typeCode);
    SILTA_COMPARE("ID", a.id, b.id);
    if (a.name != b.name) {
        return ::testing::AssertionFailure() << "device name: \"" << Narrow(a.name) << "\" vs \"" << Narrow(b.name) << "\"";
    }
    SILTA_COMPARE("link state", a.linkState, b.linkState);
    SILTA_COMPARE("online flag", a.onlineFlag, b.onlineFlag);
    if (options.alertFlag) SILTA_COMPARE("alert flag", a.alertFlag, b.alertFlag);
    SILTA_COMPARE("firmware revision", a.firmwareRevision, b.firmwareRevision);
    SILTA_COMPARE("hardware revision", a.hardwareRevision, b.hardwareRevision);
    if (options.settings && SettingsBytes(a) != SettingsBytes(b)) {
        return ::testing::AssertionFailure() << "local settings differ";
    }

    // Equal counts are settled first, so the loop below can use the count of a for both devices.
    SILTA_COMPARE("channel count", a.GetChannelCount(kAllChannelsKind), b.GetChannelCount(kAllChannelsKind));
    SILTA_COMPARE("input count", a.GetInputCount(kAllChannelsKind), b.GetInputCount(kAllChannelsKind));
    SILTA_COMPARE("output count", a.GetOutputCount(kAllChannelsKind), b.GetOutputCount(kAllChannelsKind));
    const int count = int(a.GetChannelCount(kAllChannelsKind));
    for (int ch = 0; ch < count; ++ch) {
        const std::string at = " of channel " + std::to_string(ch);
        if (a.GetName(ch) != b.GetName(ch)) {
            return ::testing::AssertionFailure() << "name" << at << ": \"" << Narrow(a.GetName(ch)) << "\" vs \""
                                                 << Narrow(b.GetName(ch)) << "\"";
        }
        SILTA_COMPARE("gain" + at, a.GetGain(ch), b.GetGain(ch));
        SILTA_COMPARE("phantom" + at, a.GetPhantom(ch), b.GetPhantom(ch));
        SILTA_COMPARE("PAD" + at, a.GetPad(ch), b.GetPad(ch));
        CSiltaChannelSource sa;
        CSiltaChannelSource sb;
        a.GetSource(ch, sa);
        b.GetSource(ch, sb);
        SILTA_COMPARE("source device" + at, sa.device, sb.device);
        SILTA_COMPARE("source channel" + at, sa.channel, sb.channel);
        if (options.channelFlags) SILTA_COMPARE("flags" + at, a.GetFlags(ch), b.GetFlags(ch));
        if (options.levels) SILTA_COMPARE("level" + at, a.GetLevel(ch), b.GetLevel(ch));
    }

    for (int ch = 0; ch < CSiltaVideoChannelSet::kChannelCount; ++ch) {
        CSiltaVideoChannelRecord ra;
        CSiltaVideoChannelRecord rb;
        (void)a.Video().GetRecord(ch, ra);
        (void)b.Video().GetRecord(ch, rb);
        const std::string at = " of video channel " + std::to_string(ch);
        SILTA_COMPARE("kind" + at, ra.kind, rb.kind);
        if (ra.name != rb.name) {
            return ::testing::AssertionFailure() << "name" << at << ": \"" << Narrow(ra.name) << "\" vs \""
                                                 << Narrow(rb.name) << "\"";
        }
        // Both kinds are equal by now, so one test covers both records. The name has already been
        // compared, even for an absent channel.
        if (ra.kind == kVideoKindAbsent && !options.absentVideoDetails) continue;
        // Comparing bits lets identical NaNs match and tells 0.0 from -0.0, which == on floats
        // would not.
        SILTA_COMPARE("level bits" + at, std::bit_cast<uint32_t>(ra.level), std::bit_cast<uint32_t>(rb.level));
        SILTA_COMPARE("source" + at, ra.source, rb.source);
        SILTA_COMPARE("status value" + at, ra.statusValue, rb.statusValue);
        SILTA_COMPARE("status code" + at, ra.statusCode, rb.statusCode);
        SILTA_COMPARE("status flag" + at, ra.statusFlag, rb.statusFlag);
        if (options.videoFlags) SILTA_COMPARE("flags" + at, ra.flags, rb.flags);
    }

    for (int i = 0; i < CSiltaHealth::kLinkCount; ++i) {
        const auto& la = a.Health().links[size_t(i)];
        const auto& lb = b.Health().links[size_t(i)];
        const std::string at = " of link " + std::to_string(i + 1);
        SILTA_COMPARE("transceiver" + at, la.transceiver, lb.transceiver);
        SILTA_COMPARE("TX power bits" + at, std::bit_cast<uint32_t>(la.txPower), std::bit_cast<uint32_t>(lb.txPower));
        SILTA_COMPARE("RX power bits" + at, std::bit_cast<uint32_t>(la.rxPower), std::bit_cast<uint32_t>(lb.rxPower));
        SILTA_COMPARE("partner" + at, la.partner, lb.partner);
    }
    for (int i = 0; i < CSiltaHealth::kReadingCount; ++i) {
        SILTA_COMPARE("health reading " + std::to_string(i), a.Health().readings[size_t(i)],
                      b.Health().readings[size_t(i)]);
    }
#undef SILTA_COMPARE
    return ::testing::AssertionSuccess();
}

std::string ModelLines(const CSiltaDevice& device) {
    std::u16string all, common;
    device.WriteDeviceScript(all);
    // The qualified name calls the base version without virtual dispatch, which gives the common
    // lines to cut from the front of the full script.
    device.CSiltaDevice::WriteDeviceScript(common);
    // EXPECT records a failure and carries on, so the cut below still runs.
    EXPECT_EQ(all.compare(0, common.size(), common), 0) << "the common lines come first";
    return Narrow(all.substr(common.size()));
}

}  // namespace silta::test
