/*
 * Checks the level meter in two halves: how a level becomes the stored meter value, and how a
 * stored value becomes a list of coloured fills. The first test sends one LevelMeterState through
 * a run of SetLevel calls, so each expected result depends on the steps before it. The second
 * plans a meter for a fixed size and asks for the colour of single pixels on both sides of each
 * boundary.
 */
#include <gtest/gtest.h>

#include "client/core/pages/level_meter_rules.h"

namespace silta {
namespace {

const auto MeterColourAt = ColourAtPixel;

TEST(LevelMeterRules, SetLevelClampsAndReportsRepaints) {
    LevelMeterState s;
    const struct {
        bool over;
        int value;
        bool ok;
        bool repaint;
        int stored;
    } steps[] = {
        {false, 75, false, true, 60}, {false, 60, true, false, 60}, {false, -3, false, true, 0},
        {false, 0, true, false, 0},   {true, 0, true, true, 0},     {true, 30, true, true, 30},
    };
    // 75 is stored as 60 and repainted although ok is false, so the next 60 is accepted without a
    // repaint. The fifth step leaves the value at 0 and only turns over on, and that alone asks
    // for a repaint.
    for (const auto& step : steps) {
        const SetLevelResult r = SetLevel(s, step.over, step.value);
        EXPECT_EQ(r.ok, step.ok);
        EXPECT_EQ(r.repaint, step.repaint);
        EXPECT_EQ(s.value, step.stored);
    }
    // The meter scale is 60 above the level: -12 reads as 60 - 12 = 48. With the first argument
    // false, the same level reads 0 and the over flag is dropped.
    EXPECT_EQ(GetMeterReading(true, -12, 1).value, 48);
    EXPECT_TRUE(GetMeterReading(true, -12, 1).over);
    EXPECT_EQ(GetMeterReading(false, -12, 1).value, 0);
    EXPECT_FALSE(GetMeterReading(false, -12, 1).over);
    EXPECT_EQ(ClampWarningLevel(75), 60);
    EXPECT_EQ(ClampWarningLevel(-1), 0);
}

// 100 pixels: inner width 96 from x 2, parts of 13, a seventh part of 17.
TEST(LevelMeterRules, HundredPixelMeter) {
    constexpr int w = 100, h = 12, y = 5;
    // At a warning level of 50, green covers five parts, 5 * 13 = 65 pixels (offsets 0 to 64), and
    // yellow the sixth (65 to 77).
    const PaintPlan full = PlanLevelMeter(w, h, {60, false, 50});
    EXPECT_EQ(MeterColourAt(full, 2, y), PaintColour::Green);
    EXPECT_EQ(MeterColourAt(full, 2 + 64, y), PaintColour::Green);
    EXPECT_EQ(MeterColourAt(full, 2 + 65, y), PaintColour::Yellow);
    EXPECT_EQ(MeterColourAt(full, 2 + 77, y), PaintColour::Yellow);
    EXPECT_EQ(MeterColourAt(full, 2 + 78, y), PaintColour::ButtonFace);
    EXPECT_EQ(MeterColourAt(full, 2 + 95, y), PaintColour::ButtonFace);  // no over-range

    const PaintPlan below = PlanLevelMeter(w, h, {49, false, 50});
    // 13 * 49 * 6 / 60 is 63 in integer arithmetic, so x runs from 2 to 64.
    for (int x = 2; x < 2 + 13 * 49 * 6 / 60; ++x) EXPECT_EQ(MeterColourAt(below, x, 2), PaintColour::Green) << x;

    const PaintPlan over = PlanLevelMeter(w, h, {0, true, 50});
    EXPECT_EQ(MeterColourAt(over, 2, 2), PaintColour::ButtonFace);
    EXPECT_EQ(MeterColourAt(over, 2 + 96 - 17 - 1, 2), PaintColour::ButtonFace);
    // The red part is the last 17 of the 96 inner pixels, offsets 79 to 95, so offset 78 belongs
    // to neither the sixth part nor the red one.
    EXPECT_EQ(MeterColourAt(over, 2 + 96 - 17, 2), PaintColour::Red);
    EXPECT_EQ(MeterColourAt(over, 2 + 95, 2), PaintColour::Red);
    EXPECT_EQ(MeterColourAt(over, 2 + 96, 2), PaintColour::ButtonFace);

    // Ticks at inner left + 11/12, 24/25, ..., 76/77, over the lower third.
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE(k);
        // For k = 1 the tick is the pixel pair x 13 and 14. With h = 12 it spans h / 3 = 4 rows, 7
        // to 10, so row 6 still shows the background.
        EXPECT_EQ(MeterColourAt(over, 2 + 13 * k - 2, h - 2), PaintColour::ButtonHighlight);
        EXPECT_EQ(MeterColourAt(over, 2 + 13 * k - 1, h - 2), PaintColour::ButtonShadow);
        EXPECT_EQ(MeterColourAt(over, 2 + 13 * k - 2, h - 2 - h / 3 + 1), PaintColour::ButtonHighlight);
        EXPECT_EQ(MeterColourAt(over, 2 + 13 * k - 2, h - 2 - h / 3), PaintColour::ButtonFace);
    }
    // Sunken border.
    EXPECT_EQ(MeterColourAt(full, 0, 5), PaintColour::ButtonShadow);
    EXPECT_EQ(MeterColourAt(full, 50, 0), PaintColour::ButtonShadow);
    EXPECT_EQ(MeterColourAt(full, w - 1, 5), PaintColour::ButtonHighlight);
    EXPECT_EQ(MeterColourAt(full, 50, h - 1), PaintColour::ButtonHighlight);
    // A meter too small for an inner area draws only its box.
    EXPECT_EQ(PlanLevelMeter(3, 3, {60, true, 50}).fills.size(), 1u);
}

}  // namespace
}  // namespace silta
