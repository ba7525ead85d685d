#include <gtest/gtest.h>

#include "client/core/pages/derived_colour.h"

namespace silta {
namespace {

TEST(DerivedColour, FaceAndItsGradientEnds) {
    EXPECT_EQ(DerivedFaceChannel(0), 35);
    EXPECT_EQ(DerivedFaceChannel(255), 242);
    EXPECT_EQ(DerivedFaceChannel(128), 35 + 128 * 207 / 255);
    EXPECT_EQ(DerivedFaceColour(0x000000), 0x232323u);
    EXPECT_EQ(DerivedFaceColour(0xFFFFFF), 0xF2F2F2u);
    // Channels stay in place: red is the low byte.
    EXPECT_EQ(DerivedFaceColour(MakeColour(255, 0, 0)), MakeColour(242, 35, 35));

    // The light end of white reaches 255, the dark end of black reaches 0.
    EXPECT_EQ(LightFaceVariant(DerivedFaceColour(0xFFFFFF)), 0xFFFFFFu);
    EXPECT_EQ(DarkFaceVariant(DerivedFaceColour(0x000000)), 0x000000u);
    const uint32_t red = DerivedFaceColour(MakeColour(255, 0, 0));
    EXPECT_EQ(LightFaceVariant(red), MakeColour(255, 36, 36));
    EXPECT_EQ(DarkFaceVariant(red), MakeColour(207, 29, 29));
}

}  // namespace
}  // namespace silta
