/*
 * Checks the gain lists, the PAD arithmetic and the gain panel plan as plain return values. The
 * kind number drives everything here: it picks the dropdown list, the lever values and the
 * switches a channel has. The first tests compare those tables kind by kind; the later ones fill
 * device models and read the plan built from them. The kind 5 cases rest on one relation: with the
 * PAD on, a gain sits 15 dB lower, within a travel of -4 to 66.
 */
#include <gtest/gtest.h>

#include "client/core/pages/gain_lists.h"
#include "model/factory/device_factory.h"
#include "model/traits/device_type_traits.h"
#include "tests/support/device_helpers.h"
#include "tests/support/text.h"

namespace silta {
namespace {

// The gain and PAD masks below hold one bit per slot, so this slot is bit 3, value 8.
constexpr uint8_t kSlot = 3;

std::vector<int> Gains(const GainItems& items) {
    std::vector<int> gains;
    for (const GainItem& i : items) gains.push_back(i.gain);
    return gains;
}

// Counts inclusively in whichever direction leads to the end: Range(66, 0) falls through 67
// values, Range(-4, 66) climbs through 71. The end test comes after the push, so equal ends give
// one value.
std::vector<int> Range(int first, int last) {
    std::vector<int> r;
    for (int g = first;; g += first <= last ? 1 : -1) {
        r.push_back(g);
        if (g == last) break;
    }
    return r;
}

TEST(GainLists, EachKindsListInOrderWithItsText) {
    const CSiltaPageRightsContext offline{};
    const struct {
        int kind;
        std::vector<int> gains;
    } cases[] = {
        {1, {50, 40, 30, 20, 10, 0}}, {2, {0, -10}},          {3, Range(66, 0)},  {4, {10, 0}},
        {5, Range(66, -4)},           {6, {10, 0, -4, -9}},   {7, {-10, -6, 0, 4}}, {0, {}},
        {8, {}},                      {-1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // With an offline context kind 5 keeps its full list, 66 to -4, although the PAD is passed
        // as off.
        const GainItems items = FillGainCombo(c.kind, false, kSlot, offline);
        EXPECT_EQ(Gains(items), c.gains);
        for (const GainItem& item : items) EXPECT_EQ(test::Narrow(item.text), std::to_string(item.gain) + " dB");
    }
    EXPECT_EQ(FillGainCombo(3, false, kSlot, offline).size(), 67u);
}

// The full kind 5 list spans both PAD positions. Where the PAD is switched separately, only the
// gains of its present position remain: 66 to 11 with it off, and 15 lower, 51 to -4, with it on.
// Either way that is 66 - 11 + 1 = 56 entries instead of 71.
TEST(GainLists, KindFiveFollowsThePadWhereItIsSwitchedSeparately) {
    CSiltaPrivileges gainOnly;
    gainOnly.gainMask = 1u << kSlot;
    CSiltaPrivileges both = gainOnly;
    both.padMask = 1u << kSlot;
    const struct {
        const char* name;
        CSiltaPageRightsContext context;
        bool pad;
        int first;
        int last;
        size_t count;
    } cases[] = {
        {"offline, PAD off", {false, 0, {}}, false, 66, -4, 71},
        {"offline, PAD on", {false, 0, {}}, true, 66, -4, 71},
        {"PAD function, PAD off", {false, 0x20, {}}, false, 66, 11, 56},
        {"PAD function, PAD on", {false, 0x20, {}}, true, 51, -4, 56},
        {"online user lacking the PAD right, PAD off", {true, 0, gainOnly}, false, 66, 11, 56},
        {"online user lacking the PAD right, PAD on", {true, 0, gainOnly}, true, 51, -4, 56},
        {"online user with both rights", {true, 0, both}, true, 66, -4, 71},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GainItems items = FillGainComboType5(c.pad, kSlot, c.context);
        EXPECT_EQ(Gains(items), Range(c.first, c.last));
        EXPECT_EQ(items.size(), c.count);
        // The general function must give kind 5 the very same list as the specialised one.
        EXPECT_EQ(FillGainCombo(kConnectorKindPad, c.pad, kSlot, c.context), items);
    }
}

// Lever values rise from the bottom of the travel, so they are the dropdown lists reversed, except
// for kind 7, whose list already rises.
TEST(GainLists, LeverValuesOfEachKind) {
    const struct {
        int kind;
        std::vector<int> values;
        bool phantom;
        bool pad;
    } cases[] = {
        {1, {0, 10, 20, 30, 40, 50}, true, false}, {2, {-10, 0}, false, false},
        {3, Range(0, 66), true, false},            {4, {0, 10}, false, false},
        {5, Range(-4, 66), true, true},            {6, {-9, -4, 0, 10}, false, false},
        {7, {-10, -6, 0, 4}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(GetConnectorKindValues(c.kind), c.values);
        const auto lever = GetConnectorKindLever(c.kind);
        // Ends the test before an absent lever is dereferenced.
        ASSERT_TRUE(lever);
        EXPECT_EQ(lever->phantomSwitch, c.phantom);
        EXPECT_EQ(lever->padSwitch, c.pad);
    }
    EXPECT_FALSE(GetConnectorKindLever(0));
    EXPECT_TRUE(GetConnectorKindValues(9).empty());
}

// Switching the PAD on takes 15 from the gain and switching it off adds 15; the result is then
// held within -4 to 66. So 40 becomes 25, while 60 + 15 = 75 stops at 66.
TEST(GainLists, PadSwitchMovesTheGainWithinTheTravel) {
    const struct {
        int gain;
        bool padOn;
        int moved;
    } cases[] = {
        {40, true, 25}, {25, false, 40}, {11, true, -4}, {66, true, 51}, {51, false, 66},
        {5, true, -4},  // would be -10, off the lists and the lever
        {60, false, 66}, {-4, false, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.gain << (c.padOn ? " on" : " off"));
        EXPECT_EQ(GainAfterPadSwitch(c.gain, c.padOn), c.moved);
    }
    // The limit lies between these two: 11 is the lowest gain the PAD-off list offers, so 10 needs
    // the PAD.
    EXPECT_TRUE(AutomaticPadFor(10));
    EXPECT_FALSE(AutomaticPadFor(11));
    // 0x1F sets the five bits below the PAD function bit, 0x20 that bit alone; only the latter
    // takes the automatic PAD from kind 5.
    EXPECT_TRUE(HasAutomaticPad(5, 0x1F));
    EXPECT_FALSE(HasAutomaticPad(5, 0x20));
    EXPECT_FALSE(HasAutomaticPad(3, 0));
}

TEST(GainPanelPlan, SwitchRowsLeversAndKinds) {
    // Inputs 0, 2, ... are kind 5, odd ones kind 1, outputs kind 2.
    test::CTestDeviceModel device(5, 80, 4);
    device.SetGain(0, 40);
    device.SetPad(0, 1);
    device.SetPhantom(1, 1);
    device.SetGain(1, 30);

    const auto inputs = PlanGainPanel({{}, &device, true}, 0x20);
    ASSERT_TRUE(inputs);
    EXPECT_EQ(inputs->leverCount, 64);  // 80 inputs
    EXPECT_EQ(inputs->levers.size(), 64u);
    EXPECT_EQ(inputs->leverHeight, 6);
    EXPECT_TRUE(inputs->phantomRow);
    EXPECT_TRUE(inputs->padRow);
    const GainLeverPlan& pad = inputs->levers[0];
    EXPECT_EQ(pad.gain, 40);
    EXPECT_EQ(pad.pad, std::optional<bool>(true));
    // Follows from kind 5 together with the 0x20 mask; the same channel planned with mask 0 below
    // has no limits.
    EXPECT_TRUE(pad.padLimits);
    EXPECT_EQ(pad.lever->start, -4);
    const GainLeverPlan& mic = inputs->levers[1];
    EXPECT_EQ(mic.phantom, std::optional<bool>(true));
    EXPECT_FALSE(mic.padLimits);
    EXPECT_EQ(mic.gain, 30);

    EXPECT_FALSE(PlanGainPanel({{}, &device, true}, 0)->levers[0].padLimits);

    const auto outputs = PlanGainPanel({{}, &device, false}, 0x20);
    EXPECT_EQ(outputs->leverCount, 4);
    EXPECT_FALSE(outputs->phantomRow);
    EXPECT_FALSE(outputs->padRow);
    EXPECT_EQ(outputs->leverHeight, 4);

    // Without a device there is no plan at all, and a scope of no channels. Channel 64 is refused
    // because the scope ends at index 63.
    EXPECT_FALSE(PlanGainPanel({{}, nullptr, true}, 0));
    EXPECT_EQ(GetScopeChannelCount({{}, nullptr, true}), 0);
    EXPECT_EQ(GetScopeChannel({{}, &device, true}, 64), -1);
}

TEST(GainPanelPlan, PhantomTypesWithoutPadGetBothRowsButNoPadStates) {
    auto device = CreateDevice(51);  // phantom switches, no PAD; kinds 6 and 0
    ASSERT_TRUE(HasPhantomSwitch(51) && !HasPadSwitch(51));
    const auto plan = PlanGainPanel({{}, device.get(), true}, 0x7F);
    ASSERT_TRUE(plan && !plan->levers.empty());
    EXPECT_TRUE(plan->phantomRow);
    EXPECT_TRUE(plan->padRow);
    for (const GainLeverPlan& lever : plan->levers) {
        // Both checks ask whether the optional holds a state, not whether the switch is on.
        EXPECT_FALSE(lever.pad);
        EXPECT_TRUE(lever.phantom);
        const int kind = device->GetConnectorKind(lever.channel);
        // Kind 6 loses only its switches; kind 0 loses the whole lever.
        EXPECT_EQ(lever.switchesDisabled, kind == 6);
        EXPECT_EQ(lever.disabled, kind == 0);
    }
    auto disabled = CreateDevice(5);  // kind 0 inputs
    const auto disabledPlan = PlanGainPanel({{}, disabled.get(), true}, 0);
    ASSERT_TRUE(disabledPlan);
    for (const GainLeverPlan& lever : disabledPlan->levers) {
        EXPECT_TRUE(lever.disabled);
        // A kind 0 channel keeps its place in the plan but has no lever description, so readers
        // must test before dereferencing.
        EXPECT_FALSE(lever.lever);
    }
    EXPECT_EQ(GetLeverHeight(3, true), 2);
    EXPECT_EQ(GetLeverHeight(3, false), 2);
    EXPECT_EQ(GetLeverHeight(119, false), 4);
}

}  // namespace
}  // namespace silta
