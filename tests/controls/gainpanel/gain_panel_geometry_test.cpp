// Layout, value from height, hit tests and knob placement of the gain panel.
#include "controls/gainpanel/logic/gain_panel_hit_test.h"
#include "controls/gainpanel/logic/gain_panel_knob.h"
#include "controls/gainpanel/logic/gain_panel_layout.h"

#include <gtest/gtest.h>

#include <limits>

namespace silta::gainpanel {
namespace {

// Size 4, six units high: the lever area runs from y 22 to 70 (Unit 8), levers 10 apart from x 80.
GainPanelLayout SizeFour(int levers = 4, bool phantoms = true, bool pads = true) {
    // Size and height stay fixed so that the pixel numbers below hold; tests vary just the lever
    // count and the two rows.
    return GainPanelLayout(4, levers, 6, phantoms, pads);
}

// Takes plain ints to spare the tests a cast per number; a value outside 16 bits would be narrowed
// silently. The colour steps keep GainLever's default unless Coloured replaces them.
GainLever Lever(int start, int step, int steps, int value = 0, std::vector<int16_t> table = {}) {
    GainLever lever;
    lever.start = static_cast<int16_t>(start);
    lever.step = static_cast<int16_t>(step);
    lever.steps = static_cast<int16_t>(steps);
    lever.value = static_cast<int16_t>(value);
    lever.positions = std::move(table);
    return lever;
}

// The rows stack without gaps for missing ones: PAD starts 5 below the area at 75 and phantom 13
// further down at 88. Without PAD the phantom row moves up to 75, and the numbers rise by the same
// 13.
TEST(GainPanelLayout, RowsLieUnderTheLeversPadFirst) {
    const GainPanelLayout both = SizeFour();
    EXPECT_EQ(both.AreaBottom(), 70);
    EXPECT_EQ(both.PadRowTop(), 75);
    EXPECT_EQ(both.PhantomRowTop(), 88);
    EXPECT_EQ(both.NumbersTop(), 70 + 3 + 26);
    EXPECT_EQ(both.PreferredHeight(), 118);
    const GainPanelLayout phantomOnly = SizeFour(4, true, false);
    EXPECT_EQ(phantomOnly.PhantomRowTop(), 75);
    EXPECT_EQ(phantomOnly.NumbersTop(), 70 + 3 + 13);
}

struct FromY {
    const char* name;
    GainLever lever;
    // In panel pixels, growing downwards, so a larger y means a smaller value.
    int y;
    int value;
};

// Without a table: start 0, step 1, steps 5 over 48 pixels.
const FromY kFromY[] = {
    {"OneBelowTop", Lever(0, 1, 5), 23, 5},
    {"TopEdge", Lever(0, 1, 5), 22, 5},
    {"LastPixel", Lever(0, 1, 5), 22 + 47, 0},
    {"LastPixelOfTopPosition", Lever(0, 1, 5), 22 + 7, 5},
    {"FirstPixelOfNextPosition", Lever(0, 1, 5), 22 + 8, 4},
    {"AboveTheAreaKeepsTop", Lever(0, 1, 5), -40, 5},
    {"BelowTheAreaKeepsBottom", Lever(0, 1, 5), 400, 0},
    {"StepAndStart", Lever(-20, 4, 10), 22 + 47, -20},
    {"StepAndStartTop", Lever(-20, 4, 10), 22, 20},
    // A drag far above a wide lever must not wrap around 16 bits.
    {"WideRangeAboveClampsToMax", Lever(32000, 700, 100), -100000, 32767},
    {"WideRangeBelowStaysAtStart", Lever(-32768, 32767, 2), 100000, -32768},
};

// Empty fixture: the layout and lever are built from the parameter alone.
class ValueFromY : public testing::TestWithParam<FromY> {};

// Five steps make six positions, so each takes 48 / 6 = 8 pixels: y 22 to 29 gives 5 and y 30
// already gives 4. A y outside the area is held at the nearer end. The wide lever would reach
// 32000 + 700 * 100 = 102000, so the result must be limited to 32767 before it is narrowed.
TEST_P(ValueFromY, Linear) {
    // A null PAD switch means that no limits apply.
    EXPECT_EQ(LeverValueFromY(SizeFour(), GetParam().lever, nullptr, GetParam().y), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(GainPanel, ValueFromY, testing::ValuesIn(kFromY),
                         [](const auto& info) { return info.param.name; });

TEST(GainPanelPositions, NearestEntryTiesGoUp) {
    // The range alone would reach 50, but the table ends at 40, so raw 90 must give 40: once there
    // is a table, it decides which values exist.
    const GainLever lever = Lever(0, 10, 5, 0, {0, 10, 20, 26, 30, 40});
    // Raw 5 is equally far from 0 and 10 and gives 10; 23 lies between 20 and 26 and gives 26; 28
    // lies between 26 and 30 and gives 30. Raw values beyond either end take the end entry.
    const std::pair<int, int> rawToValue[] = {{-5, 0}, {0, 0}, {4, 0}, {5, 10}, {22, 20}, {23, 26},
                                              {28, 30}, {29, 30}, {35, 40}, {90, 40}};
    for (const auto& [raw, value] : rawToValue) {
        EXPECT_EQ(NearestPosition(lever, raw), value) << "raw " << raw;
    }
}

TEST(GainPanelPositions, ValueFromYUsesTheTableSpan) {
    // 41 values over 48 pixels: y 70 - 23 = 47 -> 47 * 41 / 48 = 40.
    const GainLever lever = Lever(0, 10, 5, 0, {0, 10, 20, 26, 30, 40});
    // Here the raw 40 is itself an entry; the later checks need the nearest-entry step as well.
    EXPECT_EQ(LeverValueFromY(SizeFour(), lever, nullptr, 23), 40);
    // One pixel above the bottom edge: 1 * 41 / 48 is 0 in integer division.
    EXPECT_EQ(LeverValueFromY(SizeFour(), lever, nullptr, 69), 0);
    // raw = 25 * 41 / 48 = 21 -> 20; raw = 27 * 41 / 48 = 23 -> 26 (tie goes up).
    EXPECT_EQ(LeverValueFromY(SizeFour(), lever, nullptr, 70 - 25), 20);
    EXPECT_EQ(LeverValueFromY(SizeFour(), lever, nullptr, 70 - 27), 26);
}

// The span counts both ends, last - first + 1, which is 4 - 5 + 1 = 0 for this table. The answer
// is then the first entry, whatever the height.
TEST(GainPanelPositions, TableWithoutSpanGivesTheBottomInsteadOfDividingByZero) {
    // Last entry one below the first: the raw formula's span is zero.
    const GainLever lever = Lever(5, 1, 2, 5, {5, 9, 4});
    EXPECT_EQ(LeverValueFromY(SizeFour(), lever, nullptr, 30), 5);
}

// `pad` is handed to the conversion by address, and the lever is the same for all rows, so the
// differences come from the switch and the y alone.
struct Limit {
    const char* name;
    PadSwitch pad;
    int y;
    int value;
};

// The limits 10 and 30 are filled in even when `limits` is false, so the NoLimitsFlag case proves
// that the flag is what counts, not the numbers.
PadSwitch Pad(bool state, bool enabled, bool limits) {
    PadSwitch pad;
    pad.state = state;
    pad.enabled = enabled;
    pad.limits = limits;
    pad.lowerLimit = 10;
    pad.upperLimit = 30;
    return pad;
}

// A lever from 0 to 50, dragged to the top (y 0) or the bottom (y 200).
const Limit kLimits[] = {
    {"OnHoldsUpper", Pad(true, true, true), 0, 30},
    {"OnLeavesLower", Pad(true, true, true), 200, 0},
    {"OffHoldsLower", Pad(false, true, true), 200, 10},
    {"OffLeavesUpper", Pad(false, true, true), 0, 50},
    {"DisabledSwitchNoLimit", Pad(true, false, true), 0, 50},
    {"NoLimitsFlag", Pad(true, true, false), 0, 50},
};

class PadLimits : public testing::TestWithParam<Limit> {};

// The switch state picks which single limit applies. On, the top value 50 is cut to 30 but 0
// passes; off, the bottom value 0 is raised to 10 but 50 passes. A disabled switch applies
// neither.
TEST_P(PadLimits, HoldTheValue) {
    EXPECT_EQ(LeverValueFromY(SizeFour(), Lever(0, 1, 50), &GetParam().pad, GetParam().y), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(GainPanel, PadLimits, testing::ValuesIn(kLimits),
                         [](const auto& info) { return info.param.name; });

// The left and top edges belong to the area, the right and bottom ones do not: x 80 to 119 and y
// 22 to 69 hit. So x 90 belongs to lever 1 alone and neighbours never overlap.
TEST(GainPanelHitTest, LeverAreaIsHalfOpen) {
    const GainPanelLayout layout = SizeFour();
    const struct {
        int x, y, lever;
    } cases[] = {{80, 22, 0}, {89, 69, 0}, {90, 40, 1}, {119, 40, 3}, {120, 40, -1},
                 {79, 40, -1}, {85, 21, -1}, {85, 70, -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(HitTestLever(layout, c.x, c.y), c.lever) << c.x << "," << c.y;
    }
}

TEST(GainPanelHitTest, SwitchRowsOnlyWhileTheyExist) {
    const GainPanelLayout both = SizeFour();
    EXPECT_EQ(HitTestPADRow(both, 95, 75), 1);
    // A row is 8 pixels high, so 75 to 82 hit and 83 falls in the gap above the phantom row.
    EXPECT_EQ(HitTestPADRow(both, 95, 83), -1);
    EXPECT_EQ(HitTestPhantomRow(both, 95, 75), -1);
    EXPECT_EQ(HitTestPhantomRow(both, 119, 95), 3);
    EXPECT_EQ(HitTestPhantomRow(both, 120, 95), -1);
    const GainPanelLayout noPads = SizeFour(4, true, false);
    EXPECT_EQ(HitTestPADRow(noPads, 95, 75), -1);
    // The same point that hit PAD switch 1 above now hits phantom switch 1, because hit tests
    // follow the layout and not fixed coordinates.
    EXPECT_EQ(HitTestPhantomRow(noPads, 95, 75), 1);
}

struct Knob {
    const char* name;
    GainLever lever;
    // Row 0 goes with the top of the range and row 5 with its start; a lever without colour steps
    // stays on row 5 even at the top.
    int colourRow;
    int top;
};

// Works on its own copy of the lever, so it can wrap a Lever(...) call inside the table.
GainLever Coloured(GainLever lever, int colourSteps) {
    lever.colourSteps = static_cast<int16_t>(colourSteps);
    return lever;
}

// Size 4: knob 9 high, so it travels 48 - 9 = 39 pixels.
const Knob kKnobs[] = {
    {"TopOfFiveSteps", Lever(0, 1, 5, 5), 0, 22},
    {"BottomOfFiveSteps", Lever(0, 1, 5, 0), 5, 61},
    {"MiddleStep", Lever(0, 1, 5, 2), 3, 61 - 15},
    {"OneColourStaysGrey", Coloured(Lever(0, 1, 5, 5), 0), 5, 22},
    {"TableSpan", Lever(0, 10, 5, 20, {0, 10, 20, 26, 30, 40}), 3, 61 - 19},
    // A table reaching past start + steps * step would ask for row -3.
    {"ColourRowHeldAtZero", Lever(0, 1, 5, 40, {0, 1, 2, 3, 4, 40}), 0, 22},
    // A table ending on its start has no span: the knob stays at the bottom.
    {"TableWithoutSpan", Lever(7, 1, 2, 7, {7, 9, 7}), 5, 61},
};

class KnobPlacement : public testing::TestWithParam<Knob> {};

// The knob rises from 61 by 39 * (value - start) / span, rounded down: value 2 of 5 gives 78 / 5 =
// 15, so top 46. With the table the span is 40 and value 20 gives 780 / 40 = 19. Here the span is
// last - first without the extra one, so a table that ends on its start is the zero case.
TEST_P(KnobPlacement, RowAndTop) {
    // A value outside the lever's range has no place for a knob. The row with value 40 passes
    // because its table, not start and step, sets the range.
    ASSERT_TRUE(GetParam().lever.InRange());
    const KnobPlace place = PlaceKnob(SizeFour(), GetParam().lever);
    EXPECT_EQ(place.colourRow, GetParam().colourRow);
    EXPECT_EQ(place.top, GetParam().top);
}

INSTANTIATE_TEST_SUITE_P(GainPanel, KnobPlacement, testing::ValuesIn(kKnobs),
                         [](const auto& info) { return info.param.name; });

// A value the lever cannot hold prints as "?" instead of a number: 6 lies beyond the top of 0 to
// 5. Zero carries no sign.
TEST(GainPanelTexts, ValuesAndHoverLines) {
    EXPECT_EQ(SignedText(0), "0");
    EXPECT_EQ(SignedText(7), "+7");
    EXPECT_EQ(SignedText(-12), "-12");
    EXPECT_EQ(LeverValueText(Lever(0, 1, 5, 6)), "?");
    EXPECT_EQ(LeverValueText(Lever(-4, 2, 5, -4)), "-4");

    const struct {
        GainLever lever;
        int hover;
        bool inputs;
        const char *hoverText, *current, *level;
    } cases[] = {
        {Lever(0, 1, 60, 20), 33, true, "+33", "+20", "-2"},
        {Lever(-20, 1, 40, -6), 0, false, "0", "-6", "+12"},
        {Lever(0, 1, 60, 18), 18, true, "+18", "+18", "0"},
        {Lever(0, 1, 5, 9), 3, true, "+3", "?", "?"},
    };
    // The level follows the stored value, not the hovered one: on an input, 20 gives 18 - 20 = -2
    // although the mouse is at 33. Outputs use another rule, since -6 gives +12 and not +24. An
    // out-of-range value blanks both lines but leaves the hover text.
    for (const auto& c : cases) {
        const HoverLines lines = HoverText(c.lever, c.hover, c.inputs);
        EXPECT_EQ(lines.hover, c.hoverText);
        EXPECT_EQ(lines.current, c.current);
        EXPECT_EQ(lines.level, c.level);
    }
    // The leading space is part of the unit text.
    EXPECT_STREQ(kHoverUnits[0], " dB");
    EXPECT_STREQ(kHoverUnits[2], " dBu");
}

}  // namespace
}  // namespace silta::gainpanel
