/*
 * Checks the rules behind the inputs page without the page itself: which controls a device type
 * gets, when the rows must be rebuilt, what a typed gain selects, where the focus goes and which
 * outputs an input feeds. Most rules are pure functions tested from tables. The layout cache, PAD
 * cache and focus memory keep state between calls, so in their tests the order of the calls
 * matters. A channel group of four indexes, -1 meaning unset, selects the part of the device that
 * is shown.
 */
#include <gtest/gtest.h>

#include "client/core/pages/inputs_page_rules.h"
#include "model/factory/device_factory.h"
#include "model/network/network.h"

namespace silta {
namespace {

// The empty context is an offline one, which gives kind 5 its full list from 66 to -4.
GainItems Kind(int kind, bool pad = false) { return FillGainCombo(kind, pad, 0, {}); }

TEST(InputsPageTables, VariantsRowsCaptionsAndPanelByType) {
    const struct {
        int type;
        int variant;
        // Row controls and captions are separate answers and can differ: type 22 has the phantom
        // control in its rows but no caption for it, while type 12 has both.
        InputsRowControls row;  // destination, gain, phantom
        InputsCaptions captions;  // output, gain, ph
        // Unchanged is a third answer beside Show and Hide, given for types such as 16 and the
        // unknown 200.
        PanelVisibility panel;
    } cases[] = {
        {0, 0, {true, true, true}, {true, true, true}, PanelVisibility::Show},
        {7, 0, {true, true, true}, {false, true, true}, PanelVisibility::Show},
        {3, 1, {true, true, false}, {true, true, false}, PanelVisibility::Show},
        {9, 2, {true, false, false}, {true, false, false}, PanelVisibility::Hide},
        {65, 2, {true, false, false}, {true, false, false}, PanelVisibility::Hide},
        {12, 3, {false, true, true}, {false, true, true}, PanelVisibility::Show},
        {22, 3, {false, true, true}, {false, true, false}, PanelVisibility::Show},
        {31, 3, {false, true, true}, {false, true, false}, PanelVisibility::Show},
        {8, 0, {false, false, false}, {false, false, false}, PanelVisibility::Show},
        {16, 0, {false, false, false}, {false, false, false}, PanelVisibility::Unchanged},
        {67, 0, {false, false, false}, {false, false, false}, PanelVisibility::Unchanged},
        {119, 0, {true, true, true}, {true, true, true}, PanelVisibility::Show},
        {200, 0, {false, false, false}, {false, false, false}, PanelVisibility::Unchanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const auto type = DeviceTypeCode(c.type);
        EXPECT_EQ(GetInputsLayoutVariant(type), c.variant);
        EXPECT_EQ(GetInputsRowControls(type), c.row);
        EXPECT_EQ(GetInputsCaptions(type), c.captions);
        EXPECT_EQ(GetInputsGainPanelVisibility(type, 8), c.panel);
    }
    // Type 0 shows the panel in the table, where the count is 8; a count of 0 hides it.
    EXPECT_EQ(GetInputsGainPanelVisibility(0, 0), PanelVisibility::Hide);
    // The figures fit columns of 16 rounded up, with at most four: 40 / 16 = 2.5 gives 3, and 80
    // would need 5 but gets 4.
    EXPECT_EQ(GetInputsColumnCount(40), 3);
    EXPECT_EQ(GetInputsColumnCount(48), 3);
    EXPECT_EQ(GetInputsColumnCount(64), 4);
    EXPECT_EQ(GetInputsColumnCount(0), 0);
    EXPECT_EQ(GetInputsColumnCount(80), 4);
}

TEST(InputsPageLayout, RebuildsOnlyWhenTypeCountGroupOrModuleKindChanged) {
    auto fx = CreateDevice(32);
    auto other = CreateDevice(33);  // another type with the same inputs
    InputsLayoutCache cache;
    // Each call compares the device and group with what the cache holds and stores the new state,
    // so a repeated call returns false.
    EXPECT_TRUE(UpdateInputsLayoutCache(cache, *fx, {}));
    EXPECT_FALSE(UpdateInputsLayoutCache(cache, *fx, {}));
    EXPECT_TRUE(UpdateInputsLayoutCache(cache, *other, {}));
    // The cache remembers only the last layout, so going back to an earlier device counts as a
    // change.
    EXPECT_TRUE(UpdateInputsLayoutCache(cache, *fx, {}));

    // Settings are edited in a copy and take effect only once applied to the device.
    CSiltaLocalSettings settings = fx->Settings();
    settings.modules[2].kind = CSiltaModuleCode::kNoCard;
    fx->ApplyLocalSettings(settings);
    EXPECT_TRUE(UpdateInputsLayoutCache(cache, *fx, {}));  // a module kind (and the count)
    EXPECT_FALSE(UpdateInputsLayoutCache(cache, *fx, {}));

    EXPECT_TRUE(UpdateInputsLayoutCache(cache, *fx, {1, -1, -1, -1}));
    EXPECT_FALSE(UpdateInputsLayoutCache(cache, *fx, {1, -1, -1, -1}));
    EXPECT_TRUE(UpdateInputsLayoutCache(cache, *fx, {-1, -1, 1, -1}));
    // A port group index beyond the module slots reads no module.
    EXPECT_TRUE(UpdateInputsLayoutCache(cache, *fx, {40, -1, -1, -1}));
    // A group that leads to no module still counts as a layout, one without rows.
    EXPECT_EQ(cache.rowCount, 0);
}

// Valid indexes run from 0 to 1279. Entries not yet set and indexes outside the range both read as
// 1, so the test stores 0 to tell a kept value from the default.
TEST(InputsPagePadCache, BoundsChecked) {
    CSiltaPadCache cache;
    EXPECT_EQ(cache.Get(0), 1);
    EXPECT_TRUE(cache.Set(1279, 0));
    EXPECT_EQ(cache.Get(1279), 0);
    EXPECT_FALSE(cache.Set(1280, 0));
    EXPECT_FALSE(cache.Set(-1, 0));
    EXPECT_EQ(cache.Get(1280), 1);
    EXPECT_EQ(cache.Get(-1), 1);
}

// The text is compared with the start of each item, from index 1 to the end and then index 0. The
// inputs rule first adds a blank to a single character: "5" becomes "5 " and finds "5 dB" at index
// 66 - 5 = 61, where the outputs rule stops at "59 dB", index 7. An empty text would match any
// item as a prefix, so it restores the saved item instead.
TEST(InputsPageTypedGain, PrefixSearchFromTheSecondItemRoundToTheFirst) {
    const GainItems kind1 = Kind(1);     // 50 .. 0 by 10
    const GainItems kind3 = Kind(3);     // 66 .. 0
    const GainItems kind5 = Kind(5);     // 66 .. -4
    const GainItems kind7 = Kind(7);     // -10, -6, 0, 4
    constexpr TypedGainRule kIn = TypedGainRule::Inputs;
    constexpr TypedGainRule kOut = TypedGainRule::Outputs;
    const struct {
        const char* name;
        // The empty list in the table is a temporary; brace initialization of this reference keeps
        // it alive as long as the table.
        const GainItems& items;
        const char16_t* text;
        // The index to fall back on when nothing matches, -1 if there was none.
        int saved;
        TypedGainRule rule;
        // The resulting index, and whether it differs from the saved one; finding the saved item
        // again is no change.
        TypedGainCommit commit;
    } cases[] = {
        {"one digit gets a blank", kind3, u"5", 0, kIn, {61, true}},          // "5 dB", not "50 dB"
        {"the first item is tried last", kind3, u"66", 10, kIn, {0, true}},
        {"a prefix", kind3, u"4", 3, kIn, {62, true}},
        {"two digits", kind3, u"50", 3, kIn, {16, true}},
        {"case ignored", kind3, u"12 DB", 3, kIn, {54, true}},
        {"the saved item again", kind3, u"66 dB", 0, kIn, {0, false}},
        {"a letter restores", kind3, u"x", 7, kIn, {7, false}},
        {"an emptied field restores", kind3, u"", 7, kIn, {7, false}},
        {"minus", kind5, u"-4", 0, kIn, {70, true}},
        {"a one-character minus", kind7, u"-", 2, kIn, {2, false}},  // "- " begins no item
        {"upward list", kind7, u"0", 0, kIn, {2, true}},
        {"empty list", GainItems{}, u"5", -1, kIn, {-1, false}},
        {"inputs: no '1 ' on 50..0", kind1, u"1", 0, kIn, {0, false}},
        // The outputs page searches the text as typed.
        {"outputs: '1' on 50..0 is 10 dB", kind1, u"1", 0, kOut, {4, true}},
        {"outputs: '6' on 66..0 is 65 dB", kind3, u"6", 10, kOut, {1, true}},
        {"outputs: '5' on 66..0 is 59 dB", kind3, u"5", 0, kOut, {7, true}},
        {"outputs: a one-character minus", kind7, u"-", 2, kOut, {1, true}},  // "-6 dB" after item 0
        {"outputs: an emptied field restores", kind3, u"", 7, kOut, {7, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommitTypedGain(c.text, c.items, c.saved, c.rule), c.commit);
    }
}

TEST(InputsPageGainList, SelectByDataAndStep) {
    const GainItems kind1 = Kind(1);
    EXPECT_EQ(SelectComboItemByData(kind1, 30), 2);
    // Only an exact gain matches; 35 is not moved to its neighbour 40 or 30.
    EXPECT_EQ(SelectComboItemByData(kind1, 35), -1);
    EXPECT_EQ(SelectComboItemByData({}, 0), -1);
    // Up means a lower index, towards the higher gains of a falling list. The selection does not
    // wrap, and -1 says there is no step to take, also when nothing was selected.
    EXPECT_EQ(StepGainSelection(0, 6, true), -1);  // Ctrl+Up on the first item
    EXPECT_EQ(StepGainSelection(2, 6, true), 1);
    EXPECT_EQ(StepGainSelection(5, 6, false), -1);
    EXPECT_EQ(StepGainSelection(4, 6, false), 5);
    EXPECT_EQ(StepGainSelection(-1, 6, false), -1);
}

// Rights govern the name, the gain combo and the phantom box. The lever and the two switches stay
// enabled without rights, but go when the row has no gain. An extra value of 1 makes the gain
// read-only, which turns off the combo and leaves the lever.
TEST(InputsPageRows, RightsOfOneRow) {
    const CSiltaPageRights all{true, true, true, true, true, true};
    const CSiltaPageRights none{};
    const struct {
        const char* name;
        CSiltaPageRights rights;
        bool hasGain;
        uint8_t extra;
        int kind;
        InputsRowEnable row;  // name, combo, lever, read-only, phantom sw, PAD sw, phantom box
    } cases[] = {
        {"kind 5", all, true, 0, 5, {true, true, true, false, true, true, true}},
        {"read-only gain", all, true, 1, 5, {true, false, true, true, true, true, true}},
        {"kind 6 has no phantom", all, true, 0, 6, {true, true, true, false, false, false, false}},
        {"no gain", all, false, 0, 1, {true, false, false, false, false, false, false}},
        {"no rights", none, true, 0, 5, {false, false, true, false, true, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GetInputsRowEnable(c.rights, c.hasGain, c.extra, c.kind), c.row);
    }
}

// Groups share one numbering: 0 for no group, then 1 to 16 for the first index, 17 to 24 for the
// second, 25 and 26 for the third and 27 to 34 for the fourth. So {-1, 7, -1, -1} is 17 + 7 = 24.
// If several are set, the first one decides: {2, -1, -1, 3} gives 3.
TEST(InputsPageFocus, MemoryEntriesAndRowMoves) {
    const struct {
        ChannelGroup group;
        int entry;
    } entries[] = {
        {{}, 0},           {{0, -1, -1, -1}, 1},  {{15, -1, -1, -1}, 16}, {{16, -1, -1, -1}, -1},
        {{-1, 7, -1, -1}, 24}, {{-1, 8, -1, -1}, -1}, {{-1, -1, 1, -1}, 26},  {{-1, -1, 2, -1}, -1},
        {{-1, -1, -1, 0}, 27}, {{-1, -1, -1, 7}, 34}, {{2, -1, -1, 3}, 3},
    };
    for (const auto& e : entries) EXPECT_EQ(CSiltaFocusMemory::EntryOf(e.group), e.entry);
    CSiltaFocusMemory memory;
    memory.Set(3, {-1, 2, -1, -1}, 9);
    EXPECT_EQ(memory.Get(3, {-1, 2, -1, -1}), 9);
    // Another group in the same slot has its own entry, still at the default 0.
    EXPECT_EQ(memory.Get(3, {}), 0);
    memory.Set(24, {}, 5);              // no such slot: nothing stored
    memory.Set(3, {-1, 9, -1, -1}, 5);  // no such MADI port
    EXPECT_EQ(memory.Get(24, {}), 0);

    // Next and Previous wrap round the rows but need a current row, so -1 stays -1. First and Last
    // work without one and fail only when there are no rows.
    EXPECT_EQ(MoveInputsFocus(InputsRowMove::Next, 39, 40), 0);
    EXPECT_EQ(MoveInputsFocus(InputsRowMove::Previous, 0, 40), 39);
    EXPECT_EQ(MoveInputsFocus(InputsRowMove::Next, 3, 40), 4);
    EXPECT_EQ(MoveInputsFocus(InputsRowMove::Next, -1, 40), -1);
    EXPECT_EQ(MoveInputsFocus(InputsRowMove::First, -1, 40), 0);
    EXPECT_EQ(MoveInputsFocus(InputsRowMove::Last, -1, 40), 39);
    EXPECT_EQ(MoveInputsFocus(InputsRowMove::Last, -1, 0), -1);
}

TEST(InputsPageDestinations, OutputsRoutedFromTheShownGroupsInputs) {
    CSiltaNetwork network;
    ASSERT_TRUE(network.SetDevice(32, 1));  // the shown device
    ASSERT_TRUE(network.SetDevice(32, 4));
    ASSERT_TRUE(network.SetDevice(0, 7));
    CSiltaDevice& shown = *network.GetDevice(1);
    CSiltaDevice& a = *network.GetDevice(4);
    CSiltaDevice& b = *network.GetDevice(7);
    // Points one output at an input of the device in the given slot and names it. The casts are
    // needed because narrowing an int inside braces does not compile.
    const auto route = [](CSiltaDevice& d, int output, uint8_t slot, int input, const char16_t* name) {
        const int ch = d.OutputToChannel(output);
        d.SetSource(ch, {slot, uint16_t(input)});
        d.SetName(ch, name);
    };
    const int firstOfGroup2 = shown.PortInputToInput(0, 2);
    // Routed first but expected last, so the result cannot simply follow the order of routing.
    route(b, 3, 1, firstOfGroup2 + 1, u"Mon L");
    route(a, 0, 1, firstOfGroup2, u"Rec 1");
    route(a, 1, 1, firstOfGroup2 - 1, u"elsewhere");  // port group 1
    route(a, 2, 2, firstOfGroup2, u"other slot");
    route(shown, 5, 1, firstOfGroup2, u"Loop");

    const CSiltaChannelGroupView group2(shown, {2, -1, -1, -1}, true);
    // "Mon L" is fed by the group's second input, so the group must have at least two.
    ASSERT_GT(group2.Count(), 1);
    // Each entry holds the row within the view, the output, the output's slot and its name. They
    // are sorted by row and then by slot: both row 0 entries come first, slot 1 before slot 4
    // although its output number is higher.
    const std::vector<InputDestination> expected = {
        {0, 5, 1, u"Loop"}, {0, 0, 4, u"Rec 1"}, {1, 3, 7, u"Mon L"}};
    EXPECT_EQ(CollectInputDestinations(network, 1, group2), expected);
    const CSiltaChannelGroupView whole(shown, {}, true);
    // The whole device adds "elsewhere" from port group 1. The route from slot 2 stays out, so
    // four of the five remain.
    EXPECT_EQ(CollectInputDestinations(network, 1, whole).size(), 4u);
}

}  // namespace
}  // namespace silta
