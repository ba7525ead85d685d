// The generated switch strips and lever atlases: sizes, ball colours, knob rows and a track
// that tiles at every Unit height of the sizes sharing a column.
#include "controls/gainpanel/logic/gain_panel_size_table.h"
#include "controls/gainpanel/ui/gain_panel_art.h"
#include "controls/gainpanel/ui/gain_panel_colours.h"

#include <gtest/gtest.h>

namespace silta::gainpanel {
namespace {

class GainPanelArt : public testing::TestWithParam<bool> {};

TEST_P(GainPanelArt, StripsHoldFourBallsOfTheirSize) {
    const bool night = GetParam();
    const QColor balls[4] = {colours::PhantomOn(), colours::PhantomOff(night), colours::PadOn(),
                             colours::PadOff(night)};
    for (int index = 0; index < kGainPanelSizeCount; ++index) {
        const GainPanelSize& s = GainPanelSizeTable[static_cast<std::size_t>(index)];
        const QImage strip = SwitchStrip(index, night);
        ASSERT_EQ(strip.size(), QSize(4 * s.SwitchW, s.SwitchH)) << index;
        for (int ball = 0; ball < 4; ++ball) {
            EXPECT_EQ(strip.pixelColor(ball * s.SwitchW + s.SwitchW / 2, s.SwitchH / 2), balls[ball])
                << "size " << index << " ball " << ball;
        }
    }
    EXPECT_TRUE(SwitchStrip(13, night).isNull());
}

TEST_P(GainPanelArt, AtlasColumnsHoldSixKnobsAndATrackThatTiles) {
    const bool night = GetParam();
    const QImage atlas = LeverAtlas(night);
    ASSERT_EQ(atlas.size(), QSize(kLeverAtlasWidth, kLeverAtlasHeight));
    for (int index = 0; index < kGainPanelSizeCount; ++index) {
        const GainPanelSize& s = GainPanelSizeTable[static_cast<std::size_t>(index)];
        for (int row = 0; row < kKnobColourRows; ++row) {
            // First and last column of the knob, on a line clear of the grip.
            EXPECT_EQ(atlas.pixelColor(s.AtlasX, row * s.KnobH), colours::Knob(row)) << index;
            EXPECT_EQ(atlas.pixelColor(s.AtlasX + s.TrackW - 1, row * s.KnobH), colours::Knob(row)) << index;
        }
        // Every line of the tile is the same, so tiles of Unit lines join without a seam.
        const int tileTop = kLeverAtlasHeight - s.Unit;
        ASSERT_GE(tileTop, kKnobColourRows * s.KnobH) << "tile overlaps the knobs at size " << index;
        for (int y = tileTop + 1; y < kLeverAtlasHeight; ++y) {
            for (int x = s.AtlasX; x < s.AtlasX + s.TrackW; ++x) {
                ASSERT_EQ(atlas.pixelColor(x, y), atlas.pixelColor(x, tileTop)) << index << " " << x << "," << y;
            }
        }
        EXPECT_EQ(atlas.pixelColor(s.AtlasX + s.TrackW / 2, tileTop), colours::GrooveCentre(night)) << index;
    }
}

INSTANTIATE_TEST_SUITE_P(GainPanel, GainPanelArt, testing::Bool(),
                         [](const auto& info) { return info.param ? "Night" : "Day"; });

}  // namespace
}  // namespace silta::gainpanel
