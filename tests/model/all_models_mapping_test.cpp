// Every model the factory builds keeps the channel-mapping promises, as built and after
// its card ports, MADI streams, MADI CAT streams, console card or sample rate change.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "model/factory/device_factory.h"
#include "model/traits/device_type_traits.h"
#include "tests/support/channel_invariants.h"

namespace silta {
namespace {

// The one type held to have no channels at all: the mapping test expects a count of zero for it,
// and the dirty-word test leaves it out.
constexpr DeviceTypeCode kKw1ne = 8;

using Reconfigure = std::function<void(CSiltaLocalSettings&)>;

// One change to a device's settings. The name becomes part of a generated test name, so it must be
// unique and hold only letters, digits and underscores.
struct Configuration {
    const char* name;
    Reconfigure apply;
};

// Replaces the code of each settable port with what the callback returns for its index, so nothing
// of the factory's port setup remains in that range.
void EveryPort(CSiltaLocalSettings& s, const std::function<CSiltaModuleCode(int)>& code) {
    for (int i = 0; i < CSiltaLocalSettings::kSettablePorts; ++i) s.modules[size_t(i)] = code(i);
}

void EveryStream(CSiltaStreamTable& t, const std::function<CSiltaStreamEntry(int)>& entry) {
    for (int i = 0; i < CSiltaStreamTable::kEntryCount; ++i) t.entries[size_t(i)] = entry(i);
}

const Configuration kConfigurations[] = {
    {"AsBuilt", [](CSiltaLocalSettings&) {}},
    {"MixedPortsWithAGap",
     [](CSiltaLocalSettings& s) {
         // Static storage lets the inner lambda use the table without capturing it. The table is
         // indexed by port and holds eight codes, so kSettablePorts must not grow past eight
         // without more entries here.
         static const CSiltaModuleCode kCodes[] = {{1, 0}, {254, 254}, {1, 3}, {14, 4},
                                                   {16, 7}, {10, 2},    {3, 2}, {16, 6}};
         EveryPort(s, [](int i) { return kCodes[i]; });
     }},
    {"OutputPorts", [](CSiltaLocalSettings& s) { EveryPort(s, [](int i) { return CSiltaModuleCode{13, uint8_t(i % 2 ? 1 : 7)}; }); }},
    {"AllPortsDisabled", [](CSiltaLocalSettings& s) { EveryPort(s, [](int) { return CSiltaModuleCode{254, 254}; }); }},
    {"MadiWithDisabledMiddleAndShortCounts",
     [](CSiltaLocalSettings& s) {
         // Streams 4 and 5 are left at the default entry, which makes a hole in the middle. Around
         // it the counts cycle by index: stream 0 gets {0, 56}, stream 1 {1, 64}, stream 2 {0,
         // 32}, stream 3 {1, 56}.
         EveryStream(s.madiStreams, [](int i) {
             if (i == 4 || i == 5) return CSiltaStreamEntry{};
             return CSiltaStreamEntry{uint8_t(i % 2), uint8_t(i % 3 == 0 ? 56 : i % 3 == 1 ? 64 : 32)};
         });
     }},
    {"MadiAllOn", [](CSiltaLocalSettings& s) { EveryStream(s.madiStreams, [](int) { return CSiltaStreamEntry{1, 64}; }); }},
    {"MadiCatOn",
     [](CSiltaLocalSettings& s) {
         EveryStream(s.madiCatStreams, [](int i) { return CSiltaStreamEntry{1, uint8_t(i == 1 ? 56 : 64)}; });
     }},
    {"MadiCountsOutOfRange",
     [](CSiltaLocalSettings& s) {
         // Counts far above the 64 that the other configurations use at most, once with a first
         // value of 0 and once with 1. The device still has to keep the invariants with them.
         EveryStream(s.madiStreams, [](int) { return CSiltaStreamEntry{0, 255}; });
         EveryStream(s.madiCatStreams, [](int) { return CSiltaStreamEntry{1, 200}; });
     }},
    {"QuadRate", [](CSiltaLocalSettings& s) { s.globalSetup.system.sampleRate = 5; }},
    {"DoubleRateWithCards",
     [](CSiltaLocalSettings& s) {
         s.globalSetup.system.sampleRate = 3;
         s.consoleCard = {2, 3};
     }},
    {"ConsoleCardKinds", [](CSiltaLocalSettings& s) { s.consoleCard = {4, 255}; }},
    {"ConsoleCardUnknownKind", [](CSiltaLocalSettings& s) { s.consoleCard = {9, 1}; }},
};

// The codes from 0 up to the factory's count, without 16, 66 and 67. The tests assert that each
// one builds, so a new code below the count is covered at once, and one the factory cannot build
// must be excluded here.
std::vector<DeviceTypeCode> BuildableCodes() {
    std::vector<DeviceTypeCode> codes;
    for (int code = 0; code < kDeviceFactoryCodeCount; ++code) {
        if (code != 16 && code != 66 && code != 67) codes.push_back(DeviceTypeCode(code));
    }
    return codes;
}

using Param = std::tuple<DeviceTypeCode, int>;

// The second parameter is an index into kConfigurations, which keeps the std::function out of the
// test parameter.
class AllModelsMappingTest : public ::testing::TestWithParam<Param> {};

TEST_P(AllModelsMappingTest, KeepsTheInvariants) {
    const auto [type, configuration] = GetParam();
    std::unique_ptr<CSiltaDevice> device = CreateDevice(type);
    ASSERT_NE(device, nullptr);
    device->SetDeviceId(3);
    // A copy: the change is made to it and reaches the device only through ApplyLocalSettings, so
    // the mapping is rebuilt from a complete record.
    CSiltaLocalSettings settings = device->Settings();
    kConfigurations[configuration].apply(settings);
    device->ApplyLocalSettings(settings);
    device->OnNetworkSetupChanged();
    EXPECT_TRUE(test::CheckChannelInvariants(*device));
    // The expected count is zero under each configuration, even those that turn on ports or
    // streams this type would have to ignore.
    if (type == kKw1ne) {
        EXPECT_EQ(device->GetChannelCount(kAllChannelsKind), 0u);
    }
}

// Pairs each buildable type with each configuration. Range leaves out its end value, so the last
// index is the size less one, and a new table entry is picked up without a change here.
INSTANTIATE_TEST_SUITE_P(
    EveryType, AllModelsMappingTest,
    ::testing::Combine(::testing::ValuesIn(BuildableCodes()), ::testing::Range(0, int(std::size(kConfigurations)))),
    [](const ::testing::TestParamInfo<Param>& info) {
        // Type 9 with configuration 0 becomes "Type9_AsBuilt".
        return "Type" + std::to_string(std::get<0>(info.param)) + "_" + kConfigurations[std::get<1>(info.param)].name;
    });

// A channel in no stream or port, inside the count or past it, has no source, whatever
// the caller's record held: the session's routing echo reads it back.
TEST(AllModelsNoSourceTest, AChannelInNoStreamOrPortHasNone) {
    // Channels count from zero. With stream 0 cut to 8 channels, 0 to 7 lie inside it and channel
    // 8 is the first one past it.
    const struct {
        const char* what;
        DeviceTypeCode type;
        Reconfigure apply;
        int channel;
    } cases[] = {
        {"FX channel 140, MADI CAT streams unassigned", 46, [](CSiltaLocalSettings&) {}, 140},
        {"FX past MADI CAT 2 IN", 46, [](CSiltaLocalSettings& s) { s.madiCatStreams.entries[2] = {0, 8}; }, 136},
        {"KW57 past its ports", 5, [](CSiltaLocalSettings&) {}, 64},
        {"KW8ME past its streams", 9, [](CSiltaLocalSettings& s) { s.madiStreams.entries[0] = {0, 8}; }, 8},
        {"KW8ME MADI CAT channel (counted, no storage)", 9,
         [](CSiltaLocalSettings& s) {
             s.madiStreams.entries[0] = {0, 8};
             s.madiCatStreams.entries[2] = {0, 16};
         },
         8},
        {"KW8MR-FX past the Tova ports, MADI CAT unassigned", 61,
         [](CSiltaLocalSettings& s) {
             // The streams are cleared and every port but the first is set to 254, so that only
             // port 0 can supply channels and channel 20 falls outside it.
             EveryStream(s.madiStreams, [](int) { return CSiltaStreamEntry{}; });
             EveryPort(s, [](int i) { return i == 0 ? CSiltaModuleCode{0, 2} : CSiltaModuleCode{254, 2}; });
         },
         20},
        {"Rax55 MADI past everything", 103, [](CSiltaLocalSettings&) {}, 4000},
        {"Z4 past its channels", 10, [](CSiltaLocalSettings&) {}, 16},
        {"UB5 a negative channel", 15, [](CSiltaLocalSettings&) {}, -1},
        {"KW1NE, no channels at all", kKw1ne, [](CSiltaLocalSettings&) {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<CSiltaDevice> device = CreateDevice(c.type);
        ASSERT_NE(device, nullptr);
        CSiltaLocalSettings settings = device->Settings();
        c.apply(settings);
        device->ApplyLocalSettings(settings);
        // Tried first, so that a device which wrongly accepts the channel would give {1, 2} back
        // below.
        device->SetSource(c.channel, {1, 2});  // stores nothing
        // Differs both from the default and from the value just set. If GetSource returned without
        // writing its result, 6 and 77 would survive and the comparison would fail.
        CSiltaChannelSource source{6, 77};     // what the caller held
        device->GetSource(c.channel, source);
        EXPECT_EQ(source, CSiltaChannelSource{});
    }
}

TEST(AllModelsFactoryTest, EveryBuiltDeviceCarriesItsCode) {
    for (DeviceTypeCode type : BuildableCodes()) {
        std::unique_ptr<CSiltaDevice> device = CreateDevice(type);
        ASSERT_NE(device, nullptr) << int(type);
        EXPECT_EQ(device->typeCode, type);
        // A newly built device holds 255 until SetDeviceId gives it a slot.
        EXPECT_EQ(device->id, 255);
        EXPECT_NE(device->valid, 0) << int(type);
    }
}

// The session's writer finds a whole-device write only through the combined flags: every
// model with channels carries the dirty word in them.
TEST(AllModelsFactoryTest, CombinedFlagsCarryTheDirtyWord) {
    // Four flags at once: the comparison below needs all of them in the combined value, so a model
    // that passes on only some fails.
    constexpr uint16_t kDirty = kDirtyAnalog | kDirtyOutputMaps | kDirtyAnalog2 | kDirtyVideoMap;
    for (DeviceTypeCode type : BuildableCodes()) {
        if (type == kKw1ne) continue;  // no channels: nothing to write
        std::unique_ptr<CSiltaDevice> device = CreateDevice(type);
        ASSERT_NE(device, nullptr) << int(type);
        device->dirtyWord = kDirty;
        EXPECT_EQ(device->GetAllFlags() & kDirty, kDirty) << int(type);
    }
}

}  // namespace
}  // namespace silta
