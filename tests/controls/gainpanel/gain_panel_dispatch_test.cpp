// The dispatch contract of the gain panel model: results, what changes, and what the widget is
// asked to repaint or reload.
#include "controls/gainpanel/logic/gain_panel_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace silta::gainpanel {
namespace {

// Everything a dispatch call may change.
auto State(const GainPanelModel& m) {
    // make_tuple stores copies, so a snapshot taken before a call does not follow the model when
    // the call alters its vectors. Hover, drag, the panel-wide enable switches and the pending
    // flags are left out, so an "unchanged" case says nothing about them.
    return std::make_tuple(m.LeverCount(), m.LeverHeight(), m.HasPhantomRow(), m.HasPadRow(), m.iGetSize(),
                           m.Night(), m.Levers(), m.Phantoms(), m.Pads());
}

using Step = std::function<void(GainPanelModel&)>;

// One row of the table: `setup` runs first and its repaint requests are discarded, then `call` is
// judged by its result, the pending flags it raises and whether State moved.
struct DispatchCase {
    const char* name;
    Step setup;
    // A refused setter gives 0 and an accepted one 1. Lambdas that set and then read return -1
    // when the setter refuses, so a refusal cannot pass for a read value of 0.
    std::function<int(GainPanelModel&)> call;
    int result;
    // Compared for equality, not as a minimum: a call that asks for one reload too many fails as
    // surely as one that forgets a repaint.
    unsigned pending;  // what the widget must do afterwards
    // False demands a change; it does not mean "either way". A row such as
    // SliderSetSameShapeRepaints shows that repainting and changing are separate matters.
    bool unchanged;    // the call leaves the state as it found it
};

// Eight levers, six units high, without a phantom row but with a PAD row: this makes index 7 the
// last valid one and leaves phantom calls with nothing to act on.
void Eight(GainPanelModel& m) { ASSERT_TRUE(m.bSetSliderSet(8, 6, false, true)); }
// Leaves the default model: four levers of size 4 with both rows, so index 3 is the last valid one
// and index 4 the first refused.
void Nothing(GainPanelModel&) {}
// The range gives -4, -2, 0, 2, 4, 6; entry 2 then becomes 1. Repeating the identical bSetSlider
// call must keep this table, while another value or another colour step count drops it.
void TableOnLever0(GainPanelModel& m) {
    ASSERT_TRUE(m.bSetSlider(0, -4, 2, 5, 3, 0));
    ASSERT_TRUE(m.bSetSliderPositionValue(0, 2, 1));
}

// Short names for the flag sets in the table; further flags are joined to kPaint with |, as in the
// size and night rows.
constexpr unsigned kNone = kPendingNone;
constexpr unsigned kPaint = kPendingRepaint;

// The written-out sums show how a height is made: two margins, the lever area, then the rows. Size
// 4 gives 2 * 22 + 6 * 8 + 2 * 13 = 118, and size 12 with two units and one row gives 2 * 44 + 32
// + 26 = 146. iHeight works from its arguments alone and answers -1 for a size above 12 or a
// height outside 1 to 6. bSetSliderSet is wider: it takes height 9, and iGetHeight then yields 2 *
// 22 + 72 + 13 = 129.
const DispatchCase kCases[] = {
    {"SliderSetNegativeCount", Nothing, [](auto& m) { return m.bSetSliderSet(-1, 6, true, true); }, 0, kNone, true},
    {"SliderSetHeightZero", Nothing, [](auto& m) { return m.bSetSliderSet(4, 0, true, true); }, 0, kNone, true},
    {"SliderSetAcceptsHeightAboveSix", Nothing, [](auto& m) { return m.bSetSliderSet(4, 9, true, true); }, 1,
     kPaint, false},
    {"SliderSetSameShapeRepaints", Nothing, [](auto& m) { return m.bSetSliderSet(4, 6, true, true); }, 1, kPaint,
     true},
    {"PhantomWithoutRow", Eight, [](auto& m) { return m.bSetPhantom(0, true); }, 0, kNone, true},
    {"GetPhantomWithoutRow", Eight, [](auto& m) { return int{m.bGetPhantom(0)}; }, 0, kNone, true},
    {"PadOnLastLever", Eight, [](auto& m) { return m.bSetPAD(7, true); }, 1, kPaint, false},
    {"PadPastLastLever", Eight, [](auto& m) { return m.bSetPAD(8, true); }, 0, kNone, true},
    {"PadNegativeIndex", Eight, [](auto& m) { return m.bSetPAD(-1, true); }, 0, kNone, true},
    {"PadSameState", Eight, [](auto& m) { return m.bSetPAD(3, false); }, 1, kNone, true},
    {"GainBadIndex", Nothing, [](auto& m) { return m.bSetGain(4, 3); }, 0, kNone, true},
    {"GainSameValue", Nothing, [](auto& m) { return m.bSetGain(1, 0); }, 1, kNone, true},
    {"GainStoredWithoutRangeCheck", Nothing,
     [](auto& m) { return m.bSetGain(1, 100) ? m.shGetGain(1) : -1; }, 100, kPaint, false},
    {"GetGainBadIndex", [](auto& m) { ASSERT_TRUE(m.bSetGain(0, 7)); }, [](auto& m) { return m.shGetGain(-1); }, 0,
     kNone, true},
    {"PhantomSetAndGet", Nothing, [](auto& m) { return m.bSetPhantom(2, true) ? int{m.bGetPhantom(2)} : -1; }, 1,
     kPaint, false},
    {"PhantomEnabledBadIndex", Nothing, [](auto& m) { return m.bSetPhantomEnabled(4, false); }, 0, kNone, true},
    {"PhantomEnabledChanged", Nothing, [](auto& m) { return m.bSetPhantomEnabled(0, false); }, 1, kPaint, false},
    {"PadEnabledUnchanged", Nothing, [](auto& m) { return m.bSetPADEnabled(0, false); }, 1, kNone, true},
    {"LeverEnabledChanged", Nothing, [](auto& m) { return m.bSetGainLeverEnabled(3, false); }, 1, kPaint, false},
    {"LeverEnabledBadIndex", Nothing, [](auto& m) { return m.bSetGainLeverEnabled(-1, false); }, 0, kNone, true},
    {"ReadOnlyNoRepaint", Nothing, [](auto& m) { return m.bSetGainLeverReadOnly(0, true); }, 1, kNone, false},
    {"ReadOnlyBadIndex", Nothing, [](auto& m) { return m.bSetGainLeverReadOnly(9, true); }, 0, kNone, true},
    {"SizeTooLarge", Nothing, [](auto& m) { return m.bSetSize(13); }, 0, kNone, true},
    {"SizeNegative", Nothing, [](auto& m) { return m.bSetSize(-1); }, 0, kNone, true},
    {"SizeCurrentNoReload", Nothing, [](auto& m) { return m.bSetSize(4); }, 1, kNone, true},
    {"SizeNewReloadsStrip", Nothing, [](auto& m) { return m.bSetSize(12); }, 1, kPaint | kPendingStrip, false},
    {"NightSame", Nothing, [](auto& m) { m.vSetNightMode(false); return 0; }, 0, kNone, true},
    {"NightReloadsStripAndAtlas", Nothing, [](auto& m) { m.vSetNightMode(true); return 0; }, 0,
     kPaint | kPendingStrip | kPendingAtlas, false},
    {"HeightOfSizeFour", Nothing, [](auto& m) { return m.iHeight(4, 6, true, true); }, 118, kNone, true},
    {"HeightOfSizeThirteen", Nothing, [](auto& m) { return m.iHeight(13, 6, true, true); }, -1, kNone, true},
    {"HeightOfHeightZero", Nothing, [](auto& m) { return m.iHeight(4, 0, true, true); }, -1, kNone, true},
    {"HeightOfHeightSeven", Nothing, [](auto& m) { return m.iHeight(4, 7, true, true); }, -1, kNone, true},
    {"HeightWithoutRows", Nothing, [](auto& m) { return m.iHeight(0, 1, false, false); }, 2 * 17 + 6, kNone, true},
    {"HeightIgnoresState", Eight, [](auto& m) { return m.iHeight(12, 2, false, true); }, 2 * 44 + 32 + 26, kNone,
     true},
    {"PreferredWidth", Eight, [](auto& m) { return m.iGetWidth(); }, 8 * 10 + 2 * 80, kNone, true},
    {"PreferredHeightPadRowOnly", Eight, [](auto& m) { return m.iGetHeight(); }, 2 * 22 + 48 + 13, kNone, true},
    {"PreferredHeightOfTallLevers", [](auto& m) { ASSERT_TRUE(m.bSetSliderSet(2, 9, true, false)); },
     [](auto& m) { return m.iGetHeight(); }, 2 * 22 + 72 + 13, kNone, true},
    {"SliderStepZero", Nothing, [](auto& m) { return m.bSetSlider(0, 0, 0, 5, 5, 0); }, 0, kNone, true},
    {"SliderStepsNegative", Nothing, [](auto& m) { return m.bSetSlider(0, 0, 1, -2, 5, 0); }, 0, kNone, true},
    {"SliderColourStepsSix", Nothing, [](auto& m) { return m.bSetSlider(0, 0, 1, 5, 6, 0); }, 0, kNone, true},
    {"SliderColourStepsNegative", Nothing, [](auto& m) { return m.bSetSlider(0, 0, 1, 5, -1, 0); }, 0, kNone, true},
    {"SliderBadIndex", Nothing, [](auto& m) { return m.bSetSlider(4, 0, 1, 5, 5, 0); }, 0, kNone, true},
    {"SliderSameKeepsTable", TableOnLever0, [](auto& m) { return m.bSetSlider(0, -4, 2, 5, 3, 0); }, 1, kNone, true},
    {"SliderOtherValueDropsTable", TableOnLever0,
     [](auto& m) { return m.bSetSlider(0, -4, 2, 5, 3, 2) ? int(m.Levers()[0].positions.size()) : -1; }, 0, kPaint,
     false},
    {"SliderOtherColourStepsDropsTable", TableOnLever0,
     [](auto& m) { return m.bSetSlider(0, -4, 2, 5, 4, 0) ? int(m.Levers()[0].positions.size()) : -1; }, 0, kPaint,
     false},
    {"PositionZero", Nothing, [](auto& m) { return m.bSetSliderPositionValue(0, 0, 3); }, 0, kNone, true},
    {"PositionPastSteps", Nothing, [](auto& m) { return m.bSetSliderPositionValue(0, 6, 3); }, 0, kNone, true},
    {"PositionLast", Nothing, [](auto& m) { return m.bSetSliderPositionValue(0, 5, 3); }, 1, kPaint, false},
    {"PositionBadIndex", Nothing, [](auto& m) { return m.bSetSliderPositionValue(-1, 1, 3); }, 0, kNone, true},
    {"PadLimitsBadIndex", Eight, [](auto& m) { return m.bSetPADLimits(8, true, 1, 2); }, 0, kNone, true},
    {"PadLimitsWithoutRow", [](auto& m) { ASSERT_TRUE(m.bSetSliderSet(4, 6, true, false)); },
     [](auto& m) { return m.bSetPADLimits(0, true, 1, 2); }, 0, kNone, true},
    {"PadLimitsNoRepaint", Nothing, [](auto& m) { return m.bSetPADLimits(0, true, 1, 2); }, 1, kNone, false},
};

// Carries no state of its own; the model is built inside the test body, so no case can influence
// another.
class Dispatch : public testing::TestWithParam<DispatchCase> {};

// The order matters here: setup, clear the pending flags, snapshot, call, compare. Taking the
// snapshot before setup would count the setup's changes as the call's.
TEST_P(Dispatch, ResultStateAndRepaint) {
    const DispatchCase& c = GetParam();
    GainPanelModel model;
    // A failed ASSERT inside a setup function leaves only that function, so the body below still
    // runs and may report follow-on failures; read the first failure.
    c.setup(model);
    (void)model.TakePending();
    const auto before = State(model);
    EXPECT_EQ(c.call(model), c.result);
    // TakePending also clears what it returns, which is why the take after setup keeps the setup's
    // own repaint out of this comparison.
    EXPECT_EQ(model.TakePending(), c.pending);
    if (c.unchanged) {
        EXPECT_TRUE(State(model) == before) << "the call changed the control";
    } else {
        // Guards against a setter that reports success and asks for a repaint without storing
        // anything.
        EXPECT_FALSE(State(model) == before) << "the call changed nothing";
    }
}

// The case name becomes part of the test name, so a new row needs a unique name made of letters,
// digits or underscores; GoogleTest rejects others.
INSTANTIATE_TEST_SUITE_P(GainPanel, Dispatch, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DispatchCase>& info) { return info.param.name; });

// Pins the starting point that the table's Nothing rows lean on. If a default changes here, rows
// such as GainSameValue or SizeCurrentNoReload stop being "same value" cases.
TEST(GainPanelDispatch, StartsWithFourDefaultLeversAndBothRows) {
    const GainPanelModel model;
    EXPECT_EQ(model.LeverCount(), 4);
    EXPECT_EQ(model.LeverHeight(), 6);
    EXPECT_EQ(model.iGetSize(), 4);
    EXPECT_TRUE(model.Inputs());
    EXPECT_FALSE(model.Night());
    // -1 stands for no lever under the mouse.
    EXPECT_EQ(model.HoverLever(), -1);
    EXPECT_EQ(model.Levers(), std::vector<GainLever>(4));
    EXPECT_EQ(model.Phantoms(), std::vector<PhantomSwitch>(4));
    EXPECT_EQ(model.Pads(), std::vector<PadSwitch>(4));
    // The two kinds of switch start differently: PAD disabled, phantom enabled. That is why
    // PadEnabledUnchanged passes false and PhantomEnabledChanged also passes false, yet only the
    // latter repaints.
    EXPECT_FALSE(model.Pads()[0].enabled);
    EXPECT_TRUE(model.Phantoms()[0].enabled);
}

// A new set resizes the lever list instead of resetting it: range, value and switch states survive
// by index, while position tables are dropped.
TEST(GainPanelDispatch, SliderSetKeepsSurvivingLeversButDropsTheirTables) {
    GainPanelModel model;
    ASSERT_TRUE(model.bSetSlider(1, -10, 2, 20, 4, 6));
    ASSERT_TRUE(model.bSetSliderPositionValue(1, 3, 1));
    // The PAD switch is still disabled at this point. The setter takes the state anyway; being
    // disabled stops the operator's clicks, not the program's calls.
    ASSERT_TRUE(model.bSetPAD(1, true));
    ASSERT_TRUE(model.bSetPhantom(1, true));

    ASSERT_TRUE(model.bSetSliderSet(6, 4, true, true));
    // The reference is taken after the resize on purpose: growing from four to six levers may move
    // the vector's storage and leave an earlier reference dangling.
    const GainLever& kept = model.Levers()[1];
    EXPECT_EQ(std::tie(kept.start, kept.step, kept.steps, kept.colourSteps, kept.value),
              std::make_tuple(int16_t{-10}, int16_t{2}, int16_t{20}, int16_t{4}, int16_t{6}));
    EXPECT_TRUE(kept.positions.empty());
    EXPECT_TRUE(model.bGetPAD(1));
    EXPECT_TRUE(model.bGetPhantom(1));
    // Levers beyond the old count start from the defaults; indices 4 and 5 are the new ones here.
    EXPECT_EQ(model.Levers()[5], GainLever{});
    EXPECT_EQ(model.Phantoms().size(), 6u);
    EXPECT_EQ(model.Pads().size(), 6u);

    // A row switched off and on again comes back with default switches.
    ASSERT_TRUE(model.bSetSliderSet(6, 4, false, true));
    // Switching a row off empties its list, so the switch states are lost rather than hidden.
    EXPECT_TRUE(model.Phantoms().empty());
    ASSERT_TRUE(model.bSetSliderSet(6, 4, true, true));
    EXPECT_FALSE(model.bGetPhantom(1));
}

// A lever has no table until the first position value is set; that call fills all entries from
// start and step, then overwrites the one asked for.
TEST(GainPanelDispatch, FirstPositionValueBuildsTheTableFromTheRange) {
    GainPanelModel model;
    ASSERT_TRUE(model.bSetSlider(2, -4, 2, 5, 5, 0));
    // Entry 3 would be -4 + 3 * 2 = 2 and becomes 7. The table is now out of ascending order (7
    // before 4), which the setter accepts.
    ASSERT_TRUE(model.bSetSliderPositionValue(2, 3, 7));
    EXPECT_EQ(model.Levers()[2].positions, (std::vector<int16_t>{-4, -2, 0, 7, 4, 6}));
    // The second call edits the existing table: entry 5 goes from 6 to 9 and the earlier 7 stays.
    // Rebuilding from the range would bring back 2.
    ASSERT_TRUE(model.bSetSliderPositionValue(2, 5, 9));
    EXPECT_EQ(model.Levers()[2].positions, (std::vector<int16_t>{-4, -2, 0, 7, 4, 9}));
}

// Turning limits off stores 10 and 52 and ignores the numbers passed in.
TEST(GainPanelDispatch, PadLimitsWithoutLimitsResetWhateverTheArguments) {
    GainPanelModel model;
    ASSERT_TRUE(model.bSetPADLimits(0, true, -3, 30));
    EXPECT_EQ(std::tie(model.Pads()[0].limits, model.Pads()[0].lowerLimit, model.Pads()[0].upperLimit),
              std::make_tuple(true, int16_t{-3}, int16_t{30}));
    // Passing 1 and 2 distinguishes a reset from both other outcomes: storing the arguments, or
    // keeping the previous -3 and 30.
    ASSERT_TRUE(model.bSetPADLimits(0, false, 1, 2));
    EXPECT_EQ(std::tie(model.Pads()[0].limits, model.Pads()[0].lowerLimit, model.Pads()[0].upperLimit),
              std::make_tuple(false, int16_t{10}, int16_t{52}));
}

}  // namespace
}  // namespace silta::gainpanel
