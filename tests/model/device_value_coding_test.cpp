// Values as a device holds them once written: what the device link can send of them and how
// the device reads them back.

#include <gtest/gtest.h>

#include "model/settings/device_value_coding.h"

namespace silta {
namespace {

TEST(DeviceValueCoding, MadiRowsAreHeldAsTheirCountCodeCarriesThem) {
    struct Case {
        uint8_t rate;
        CSiltaStreamEntry written, held;
    };
    const Case cases[] = {
        {0, {255, 255}, {255, 64}},  // a row first read as undefined goes as the fallback code
        {3, {255, 255}, {255, 32}},  // ... which counts half at the half rates
        {0, {1, 24}, {1, 24}},
        {3, {0, 64}, {0, 64}},
        {0, {1, 12}, {1, 64}},   // no multiple of 8
        {0, {7, 32}, {255, 32}},  // a mode the device does not know
    };
    for (const Case& c : cases)
        EXPECT_EQ(StreamEntryAsKept(c.rate, c.written), c.held)
            << int(c.rate) << ": " << int(c.written.standard) << "/" << int(c.written.channels);
}

TEST(DeviceValueCoding, ADisabledRs485PortKeepsNoMode) {
    EXPECT_EQ(Rs485PortAsKept({255, 1}), (CSiltaRs485Port{255, 0}));
    EXPECT_EQ(Rs485PortAsKept({200, 1}), (CSiltaRs485Port{255, 0}));
    EXPECT_EQ(Rs485PortAsKept({5, 1}), (CSiltaRs485Port{5, 1}));
    EXPECT_EQ(Rs485PortAsKept({5, 0}), (CSiltaRs485Port{5, 0}));
}

TEST(DeviceValueCoding, PortPairsWithoutACardAreHeldAsNoCard) {
    EXPECT_EQ(ModuleCodeAsKept({0, 254}), (CSiltaModuleCode{254, 254}));
    EXPECT_EQ(ModuleCodeAsKept({254, 2}), (CSiltaModuleCode{254, 2}));
    EXPECT_EQ(ModuleCodeAsKept({15, 0}), (CSiltaModuleCode{15, 0}));
    EXPECT_EQ(ModuleCodeAsKept({17, 1}), (CSiltaModuleCode{17, 1}));
}

// The HJ6-TP's port setup fills its ports block, so its port pairs read as that setup.
TEST(DeviceValueCoding, AnHj6PortSetupIsWhatItsPortPairsRead) {
    const CSiltaAuxPortSetup aux{.tovaInCount = 15, .tovaInStart = 0, .tovaOutCount = 15, .tovaOutStart = 0x55,
                                 .tovaOperation = 0};
    const auto block = Hj6PortBlock(aux);
    EXPECT_EQ(PortPairOf(block, 0), (CSiltaModuleCode{0, 254}));
    EXPECT_EQ(PortPairOf(block, 1), (CSiltaModuleCode{14, 0}));
    EXPECT_EQ(PortPairOf(block, 2), (CSiltaModuleCode{14, 1}));
    EXPECT_EQ(PortPairOf(block, 3), (CSiltaModuleCode{254, 254}));
    EXPECT_EQ(PortPairOf(std::span(block).first(3), 1), (CSiltaModuleCode{14, 0}));  // beyond the data: 0
}

}  // namespace
}  // namespace silta
