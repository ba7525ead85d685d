// Held values read back in a user's terms: the analog byte by connector kind, the output
// map's word through the input map, and a swapped card in the port block.

#include <gtest/gtest.h>

#include "tests/sim/lib/sim_held.h"

namespace silta::sim {
namespace {

TEST(SimHeld, AnalogBytesReadAsGainPhantomAndPadByConnectorKind) {
    const struct {
        uint8_t byte;
        int kind;
        bool input;
        SimHeldAnalog held;
    } cases[] = {
        {0x1A, 0, true, {20, false, true}},    // plain input: value - 6
        {0x00, 0, true, {-9, false, true}},    // plain input at its lowest
        {0x0C, 2, false, {-6, false, true}},   // output: 6 - value
        {0x47, 1, true, {12, false, true}},    // gain step: +11 over value - 6
        {0x90, 3, true, {10, true, true}},     // phantom, no step
        {0x1A, 5, true, {20, false, true}},    // PAD on
        {0x5A, 5, true, {35, false, false}},   // PAD off: +15
        {0xFF, 5, true, {-127, false, true}},  // no value
    };
    for (const auto& c : cases) EXPECT_EQ(ReadHeldAnalog(c.byte, c.kind, c.input), c.held) << int(c.byte) << " kind " << c.kind;
}

TEST(SimHeld, MapWordsCountThroughTheInputMapAndACardSwapWritesThePortBlock) {
    std::array<uint8_t, 24> inputMap{};
    inputMap[1] = 1;
    inputMap[3] = 2;
    EXPECT_EQ(ReadRingChannel(inputMap, 5), (SimRingChannel{1, 5}));
    EXPECT_EQ(ReadRingChannel(inputMap, 8), (SimRingChannel{3, 0}));
    EXPECT_EQ(ReadRingChannel(inputMap, 24), std::nullopt);
    EXPECT_EQ(ReadRingChannel(inputMap, 0xFFFF), std::nullopt);

    SimDevice d = SimDevice::Blank();
    SetCard(d, 1, 0x0D, 0x55);
    EXPECT_EQ(d.ports[2], 0x0D);
    EXPECT_EQ(d.ports[3], 0x55);
    EXPECT_EQ(d.ports[0], 0xFF);
    EXPECT_EQ(HeldAnalogByte(d, 3), SimDevice::kDefaultAnalog);
    EXPECT_EQ(HeldMapWord(d, 3), SimDevice::kDefaultSource);
}

}  // namespace
}  // namespace silta::sim
