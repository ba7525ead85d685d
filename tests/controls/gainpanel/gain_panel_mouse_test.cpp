// The operator's mouse on the gain panel model: presses, drags, switch clicks and hover.
#include "controls/gainpanel/logic/gain_panel_model.h"

#include <gtest/gtest.h>

namespace silta::gainpanel {
namespace {

using Kind = GainPanelEventKind;

// Size 4 with default levers (0 to 5): lever area x 80..120, y 22..70; PAD row y 75..83,
// phantom row y 88..96.
constexpr int kTop = 22;
// The middle of a lever's 10-pixel column, for example 105 for lever 2, which keeps clicks away
// from the edges shared with neighbours.
int LeverX(int lever) { return 80 + 10 * lever + 5; }

// Builds the expected event; the casts are needed because brace initialisation refuses to narrow
// an int variable.
GainPanelEvent Gain(int lever, int value) {
    return {Kind::Gain, static_cast<int16_t>(lever), static_cast<int16_t>(value)};
}

// A press jumps the lever to the value under the mouse and opens a drag tied to that lever until
// the button is released.
TEST(GainPanelMouse, PressSetsTheValueAndDragFiresOncePerChange) {
    GainPanelModel model;
    EXPECT_EQ(model.OnLButtonDown({LeverX(1), kTop + 1}), GainPanelEvents{Gain(1, 5)});
    EXPECT_TRUE(model.Dragging());
    EXPECT_EQ(model.shGetGain(1), 5);

    GainPanelEvents all;
    // The 24 moves cross six bands of 8 pixels. The first band repeats the current 5 and stays
    // silent, so five events remain, one for each new value.
    for (int y = kTop; y < kTop + 48; y += 2) {
        const GainPanelEvents events = model.OnMouseMove({LeverX(3), y});  // x no longer matters
        all.insert(all.end(), events.begin(), events.end());
    }
    EXPECT_EQ(all, (GainPanelEvents{Gain(1, 4), Gain(1, 3), Gain(1, 2), Gain(1, 1), Gain(1, 0)}));
    // Outside the area the drag goes on with the value held at the end, so leaving and returning
    // needs no new press.
    EXPECT_TRUE(model.OnMouseMove({0, 500}).empty()) << "below the area keeps 0";
    EXPECT_EQ(model.OnMouseMove({0, -50}), GainPanelEvents{Gain(1, 5)});

    model.OnLButtonUp();
    EXPECT_FALSE(model.Dragging());
    EXPECT_TRUE(model.OnMouseMove({LeverX(1), kTop + 47}).empty()) << "a hover is no drag";
    EXPECT_EQ(model.shGetGain(1), 5);
    // After the release the same move only updates the hover value to 0, while the stored gain
    // stays at 5.
    EXPECT_EQ(model.HoverValue(), 0);
}

// y 69 stands for 0, the default value, so nothing has changed to report or repaint; the drag must
// still open for the moves that follow.
TEST(GainPanelMouse, PressOnTheCurrentValueStartsADragWithoutEvent) {
    GainPanelModel model;
    (void)model.TakePending();
    EXPECT_TRUE(model.OnLButtonDown({LeverX(0), kTop + 47}).empty());
    EXPECT_TRUE(model.Dragging());
    EXPECT_EQ(model.TakePending(), kPendingNone);
}

// Three independent locks, one for the whole panel and two on the lever, each enough to refuse a
// press that would otherwise set lever 2 to 5. No drag may start either, or the next move would
// get past the lock.
TEST(GainPanelMouse, RefusedPressesChangeNothing) {
    const struct {
        const char* name;
        void (*setup)(GainPanelModel&);
    } cases[] = {
        {"gain disabled", [](GainPanelModel& m) { m.vSetGainEnabled(false); }},
        {"lever disabled", [](GainPanelModel& m) { ASSERT_TRUE(m.bSetGainLeverEnabled(2, false)); }},
        {"lever read-only", [](GainPanelModel& m) { ASSERT_TRUE(m.bSetGainLeverReadOnly(2, true)); }},
    };
    for (const auto& c : cases) {
        GainPanelModel model;
        c.setup(model);
        EXPECT_TRUE(model.OnLButtonDown({LeverX(2), kTop + 1}).empty()) << c.name;
        EXPECT_FALSE(model.Dragging()) << c.name;
        EXPECT_EQ(model.shGetGain(2), 0) << c.name;
    }
}

TEST(GainPanelMouse, SwitchClicksToggleEnabledSwitchesOnly) {
    GainPanelModel model;
    // PAD switches start disabled, so a click on this one would be ignored without this call.
    ASSERT_TRUE(model.bSetPADEnabled(2, true));
    (void)model.TakePending();
    EXPECT_EQ(model.OnLButtonDown({LeverX(2), 90}), (GainPanelEvents{{Kind::Phantom, 2, 1}}));
    EXPECT_EQ(model.TakePending(), kPendingRepaint);
    // The event carries the new state: 1 on the first click, 0 on the second.
    EXPECT_EQ(model.OnLButtonDown({LeverX(2), 90}), (GainPanelEvents{{Kind::Phantom, 2, 0}}));
    EXPECT_EQ(model.OnLButtonDown({LeverX(2), 76}), (GainPanelEvents{{Kind::Pad, 2, 1}}));
    EXPECT_TRUE(model.bGetPAD(2));
    EXPECT_FALSE(model.Dragging());

    (void)model.TakePending();
    EXPECT_TRUE(model.OnLButtonDown({LeverX(1), 76}).empty()) << "PAD switches start disabled";
    EXPECT_EQ(model.TakePending(), kPendingNone);
    // Set on first and then disabled, so a click that wrongly toggled it would show as off.
    ASSERT_TRUE(model.bSetPhantom(3, true));
    ASSERT_TRUE(model.bSetPhantomEnabled(3, false));
    EXPECT_TRUE(model.OnLButtonDown({LeverX(3), 90}).empty());
    EXPECT_TRUE(model.bGetPhantom(3));

    // The panel-wide switches override the individual ones: both switches of lever 2 are still
    // enabled themselves, yet clicks no longer reach them.
    model.vSetPhantomEnabled(false);
    model.vSetPADEnabled(false);
    EXPECT_TRUE(model.OnLButtonDown({LeverX(2), 90}).empty());
    EXPECT_TRUE(model.OnLButtonDown({LeverX(2), 76}).empty());
    EXPECT_TRUE(model.bGetPAD(2));
}

// Limits act on a drag, not on the stored value: switching PAD on with an upper limit of 30 leaves
// the lever at 45 and sends no gain event.
TEST(GainPanelMouse, PadToggleLeavesTheLeverWhereItIs) {
    GainPanelModel model;
    ASSERT_TRUE(model.bSetSlider(0, 0, 1, 50, 5, 45));
    ASSERT_TRUE(model.bSetPADEnabled(0, true));
    ASSERT_TRUE(model.bSetPADLimits(0, true, 10, 30));
    EXPECT_EQ(model.OnLButtonDown({LeverX(0), 76}), (GainPanelEvents{{Kind::Pad, 0, 1}}));
    EXPECT_EQ(model.shGetGain(0), 45);
    // The next drag is held at the upper limit.
    EXPECT_EQ(model.OnLButtonDown({LeverX(0), kTop}), GainPanelEvents{Gain(0, 30)});
}

// Hovering changes no gain but asks for a repaint while the hover box is up, and once more when it
// goes.
TEST(GainPanelMouse, HoverFollowsTheMouseAndRepaintsOnLeaving) {
    GainPanelModel model;
    (void)model.TakePending();
    EXPECT_TRUE(model.OnMouseMove({LeverX(3), kTop + 20}).empty());
    EXPECT_EQ(model.HoverLever(), 3);
    // y 42 is 20 pixels into the area, the third band of 8 from the top, so 5 - 2 = 3.
    EXPECT_EQ(model.HoverValue(), 3);
    EXPECT_EQ(model.LastMouse().y, kTop + 20);
    EXPECT_EQ(model.TakePending(), kPendingRepaint);

    (void)model.OnMouseMove({10, 10});
    EXPECT_EQ(model.HoverLever(), -1);
    EXPECT_EQ(model.TakePending(), kPendingRepaint) << "the box disappears";
    (void)model.OnMouseMove({12, 10});
    // Moving about outside the levers with no box on show must not cause repaints.
    EXPECT_EQ(model.TakePending(), kPendingNone);
}

// The drag remembers a lever index, so shrinking the set to two must end a drag on index 3;
// otherwise the next move would write past the list.
TEST(GainPanelMouse, RemovingTheDraggedLeverEndsTheDrag) {
    GainPanelModel model;
    (void)model.OnLButtonDown({LeverX(3), kTop + 1});
    ASSERT_TRUE(model.Dragging());
    ASSERT_TRUE(model.bSetSliderSet(2, 6, true, true));
    EXPECT_FALSE(model.Dragging());
    EXPECT_TRUE(model.OnMouseMove({LeverX(3), kTop + 40}).empty());
    // x 115 lay on lever 3 before, but two levers end at x 100, so the mouse is over nothing.
    EXPECT_EQ(model.HoverLever(), -1);

    // A surviving lever keeps its drag.
    (void)model.OnLButtonDown({LeverX(1), kTop + 1});
    // Setting the set again, even with the same shape, must not cut off an operator who is in the
    // middle of a drag.
    ASSERT_TRUE(model.bSetSliderSet(2, 6, true, true));
    EXPECT_EQ(model.OnMouseMove({0, kTop + 47}), GainPanelEvents{Gain(1, 0)});
}

// EndDrag closes the drag without a button release. It keeps the value reached so far, 5, and does
// not restore the one from before the press.
TEST(GainPanelMouse, EndDragStopsFurtherMovesFromSettingTheLever) {
    GainPanelModel model;
    (void)model.OnLButtonDown({LeverX(0), kTop + 1});
    model.EndDrag();
    EXPECT_TRUE(model.OnMouseMove({0, kTop + 47}).empty());
    EXPECT_EQ(model.shGetGain(0), 5);
}

}  // namespace
}  // namespace silta::gainpanel
