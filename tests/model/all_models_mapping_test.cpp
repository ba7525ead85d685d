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

constexpr DeviceTypeCode kKw1ne = 8;

using Reconfigure = std::function<void(CSiltaLocalSettings&)>;

struct Configuration {
    const char* name;
    Reconfigure apply;
};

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
         static const CSiltaModuleCode kCodes[] = {{1, 0}, {254, 254}, {1, 3}, {14, 4},
                                                   {16, 7}, {10, 2},    {3, 2}, {16, 6}};
         EveryPort(s, [](int i) { return kCodes[i]; });
     }},
    {"OutputPorts", [](CSiltaLocalSettings& s) { EveryPort(s, [](int i) { return CSiltaModuleCode{13, uint8_t(i % 2 ? 1 : 7)}; }); }},
    {"AllPortsDisabled", [](CSiltaLocalSettings& s) { EveryPort(s, [](int) { return CSiltaModuleCode{254, 254}; }); }},
    {"MadiWithDisabledMiddleAndShortCounts",
     [](CSiltaLocalSettings& s) {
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

std::vector<DeviceTypeCode> BuildableCodes() {
    std::vector<DeviceTypeCode> codes;
    for (int code = 0; code < kDeviceFactoryCodeCount; ++code) {
        if (code != 16 && code != 66 && code != 67) codes.push_back(DeviceTypeCode(code));
    }
    return codes;
}

using Param = std::tuple<DeviceTypeCode, int>;

class AllModelsMappingTest : public ::testing::TestWithParam<Param> {};

TEST_P(AllModelsMappingTest, KeepsTheInvariants) {
    const auto [type, configuration] = GetParam();
    std::unique_ptr<CSiltaDevice> device = CreateDevice(type);
    ASSERT_NE(device, nullptr);
    device->SetDeviceId(3);
    CSiltaLocalSettings settings = device->Settings();
    kConfigurations[configuration].apply(settings);
    device->ApplyLocalSettings(settings);
    device->OnNetworkSetupChanged();
    if (type == kKw1ne) {
        // No channels; its GetSource answers "no source" for every index by design, where
        // the out-of-range check wants the caller's record left alone.
        EXPECT_TRUE(test::CheckChannelMapping(*device));
        EXPECT_EQ(device->GetChannelCount(kAllChannelsKind), 0u);
    } else {
        EXPECT_TRUE(test::CheckChannelInvariants(*device));
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryType, AllModelsMappingTest,
    ::testing::Combine(::testing::ValuesIn(BuildableCodes()), ::testing::Range(0, int(std::size(kConfigurations)))),
    [](const ::testing::TestParamInfo<Param>& info) {
        return "Type" + std::to_string(std::get<0>(info.param)) + "_" + kConfigurations[std::get<1>(info.param)].name;
    });

TEST(AllModelsFactoryTest, EveryBuiltDeviceCarriesItsCode) {
    for (DeviceTypeCode type : BuildableCodes()) {
        std::unique_ptr<CSiltaDevice> device = CreateDevice(type);
        ASSERT_NE(device, nullptr) << int(type);
        EXPECT_EQ(device->typeCode, type);
        EXPECT_EQ(device->id, 255);
        EXPECT_NE(device->valid, 0) << int(type);
    }
}

}  // namespace
}  // namespace silta
