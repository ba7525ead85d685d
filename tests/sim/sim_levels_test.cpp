#include "tests/sim/lib/sim_levels.h"

#include <gtest/gtest.h>

#include "tests/sim/lib/sim_device.h"
#include "tests/sim/lib/sim_ring_file.h"

namespace silta::sim {
namespace {

TEST(SimLevels, HeldGainByTheAnalogCodec) {
    EXPECT_EQ(SimHeldInputGain(18, 0x4B), 20);   // PAD off: 11 - 6 + 15
    EXPECT_EQ(SimHeldInputGain(18, 0x0B), 5);    // PAD on
    EXPECT_EQ(SimHeldInputGain(18, 0x00), -9);
    EXPECT_EQ(SimHeldInputGain(18, 0xFF), -127);
    EXPECT_EQ(SimHeldInputGain(5, 0x4B), std::nullopt);  // inputs the simulator does not know
}

TEST(SimLevels, CodesOfTheLevelTable) {
    EXPECT_EQ(SimLevelCode(-60), 0);
    EXPECT_EQ(SimLevelCode(-70), 0);
    EXPECT_EQ(SimLevelCode(-31), 6);  // between runs: the lower one
    EXPECT_EQ(SimLevelCode(-10), 74);
    EXPECT_EQ(SimLevelCode(0), 230);
    EXPECT_EQ(SimLevelCode(1), 254);
}

TEST(SimLevels, ASourceLevelFollowsTheHeldGain) {
    SimRingDescription ring;
    std::string error;
    ASSERT_TRUE(ParseRing("1 18 auto 0010 00DD A01-0006 source@2=E2-F6\n", ring, error)) << error;
    SimDevice d = ring.devices.at(0);
    EXPECT_EQ(d.source_levels.at(2), -30);
    EXPECT_EQ(d.source_levels.at(3), -10);
    d.analog[2] = 0x4B;  // 20 dB
    EXPECT_EQ(SimMainLevel(d, 2), SimLevelCode(-10));
    d.levels[0][7] = 99;  // a channel without a source keeps its stored code
    EXPECT_EQ(SimMainLevel(d, 7), 99);
}

}  // namespace
}  // namespace silta::sim
