// The card-port rules of the KW57R-FX family: layout tables per editor variant, the module
// kind lists per port and type, and the converter enabling of the SRC models.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/localsettings/logic/kw57rfx/fx_converters.h"
#include "client/localsettings/logic/kw57rfx/fx_port_rules.h"

namespace silta {
namespace {

// Checks the rules beneath the editors directly, without a model or a host. The layout test builds
// a single port row, rebuilds it against one of three tables and compares the offered layouts and
// the selection. The other tests call plain functions for the kind lists, the converter enabling
// and the group toggle, and compare complete results, order included. The value 255 stands for "no
// selection" in the layout cases, both as input and as result.
constexpr uint8_t kKw57FxTestNone = 255;

// One rebuild: the table, the port and kind, the layout selected before, and the list and
// selection expected after.
struct Kw57FxLayoutCase {
    const char* what;
    const CLsLayoutPolicy* table;
    // Counted from zero. For the KW57R-FX tables 0-3 are ports A-D and 4-7 the TP ports; for the
    // Z4R-FX table 0 is port FX and the others are TP ports.
    int port;
    uint8_t kind;
    uint8_t remembered;
    std::vector<uint8_t> layouts;
    uint8_t selected;
};

TEST(Kw57RFxPortRulesTest, LayoutTablesOfferAndSelectPerVariant) {
    const CLsLayoutPolicy* online = &Kw57RFxLayoutPolicy();
    // Differs from the online table on TP ports with "Generic" or "16AES": online the layout is
    // reset to 2, offline the one selected before stays.
    const CLsLayoutPolicy* offline = &Kw57RFxOfflineLayoutPolicy();
    const CLsLayoutPolicy* z4r = &Z4RFxLayoutPolicy();
    const std::vector<uint8_t> eight{0, 1, 2, 3, 4, 5, 6, 7};
    // As a rule a remembered layout stays if the kind offers it, and otherwise the table names a
    // replacement, which need not be the first in the list. For "Z4P" on port B, 3 is in {0, 2, 3}
    // and stays, while 1 is not and becomes 0. For "8Intercom" on port C, 0 is not in {2, 3} and
    // becomes 3. The reset kinds break the rule: 0 is offered for "Generic" on a TP port, yet 2 is
    // selected.
    const std::vector<Kw57FxLayoutCase> cases = {
        {"port A keeps a generic layout", online, 0, 0, 0, eight, 0},
        // None shown: the layout the port holds ("8/8 Standard", a row's own before Fill).
        {"port A generic without a layout shown takes the one it holds", online, 3, 0, kKw57FxTestNone, eight, 2},
        {"TP port resets generic to 8/8", online, 4, 0, 0, eight, 2},
        {"TP port resets 16AES to 8/8", online, 7, 3, 5, eight, 2},
        {"offline TP port keeps generic", offline, 5, 0, 0, eight, 0},
        {"offline TP port keeps 16AES", offline, 7, 3, 6, eight, 6},
        {"Z4P keeps 8/8 Reverse", online, 1, 2, 3, {0, 2, 3}, 3},
        {"Z4P drops 16 Out", online, 1, 2, 1, {0, 2, 3}, 0},
        {"8AES/8MicIn", online, 5, 4, 1, {0, 3, 5}, 0},
        {"8AES/8LineOut", online, 6, 6, kKw57FxTestNone, {1, 2, 6}, 1},
        {"8Intercom port A, layout gone", online, 2, 17, 0, {2, 3}, 3},
        {"8Intercom TP port", online, 6, 17, 3, {2}, 2},
        {"offline 8Intercom chosen again", offline, 6, 17, 2, {2}, 2},
        {"8MicIn port A", online, 0, 14, 7, {0, 2, 3, 4, 5}, 5},
        {"8MicIn TP port", online, 4, 14, 5, {4}, 4},
        {"8LineOut port B keeps", online, 1, 16, 6, {1, 2, 3, 6, 7}, 6},
        {"8LineOut TP port", online, 7, 16, 1, {7}, 7},
        {"unknown kind offers nothing", online, 0, 19, 0, {}, kKw57FxTestNone},
        {"Z4R-FX generic is fixed", z4r, 3, 0, 0, eight, 2},
        {"Z4R-FX 8MicIn", z4r, 2, 14, 0, {4}, 4},
        {"Z4R-FX back to generic", z4r, 2, 0, 4, eight, 2},
        {"Z4R-FX port FX 16AES", z4r, 0, 3, 0, {0, 1, 2, 3}, 2},
        {"Z4R-FX TP 16AES", z4r, 1, 3, 0, eight, 2},
        {"Z4R-FX port FX 8AES/8LineIn", z4r, 0, 5, 3, {0, 3}, 0},
        {"Z4R-FX TP 8AES/8LineIn", z4r, 4, 5, 3, {0, 3, 5}, 0},
        {"Z4R-FX port FX 8AES/8LineOut", z4r, 0, 6, 2, {1, 2}, 1},
        {"Z4R-FX Z4P", z4r, 1, 2, 1, {0, 2, 3, 4, 5, 6, 7}, 0},
        {"Z4R-FX 8LineOut", z4r, 7, 16, 1, {7}, 7},
    };
    for (const Kw57FxLayoutCase& c : cases) {
        // The row as the person left it: the kind just chosen, the layout selected before.
        CLsPortRow row(1, 2, c.port);
        row.module.Add(u"kind", c.kind);
        row.module.selected = 0;
        // The list starts with all eight layouts, so that every remembered value can be selected
        // before the rebuild narrows it. A remembered 255 matches none and leaves the row without
        // a selection.
        for (uint8_t l = 0; l < 8; ++l) row.layout.Add(u"layout", l);
        row.layout.SelectByData(c.remembered);
        row.Rebuild(*c.table);
        std::vector<uint8_t> layouts;
        for (const CLsItem& item : row.layout.items) layouts.push_back(item.data);
        // The label is needed because all cases share these two lines. A kind the table does not
        // know must give an empty list, and the selection then reads 255.
        EXPECT_EQ(layouts, c.layouts) << c.what;
        EXPECT_EQ(row.layout.SelectedData(), c.selected) << c.what;
    }
}

// Reduces the items to their texts, so that a whole list can be compared in one step, with order
// and duplicates.
std::vector<std::u16string> Kw57FxTexts(const std::vector<CLsModuleItem>& items) {
    std::vector<std::u16string> out;
    for (const CLsModuleItem& i : items) out.push_back(i.text);
    return out;
}
std::vector<int> Kw57FxData(const std::vector<CLsModuleItem>& items) {
    std::vector<int> out;
    for (const CLsModuleItem& i : items) out.push_back(i.kind);
    return out;
}

TEST(Kw57RFxPortRulesTest, ModuleKindListsPerPortAndType) {
    // Ports A-D offer kinds 1 and 2 but none of the AES kinds 3-6, nor 17 and 18. TP ports are the
    // reverse: no 1 or 2, but all the others.
    EXPECT_EQ(Kw57FxData(Kw57RFxModuleKinds(3)), (std::vector<int>{254, 0, 1, 2, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(Kw57FxData(Kw57RFxModuleKinds(4)),
              (std::vector<int>{254, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(Kw57FxTexts(Kw57RFxModuleKinds(4))[2], u"16AES");

    const auto tp = Z4RFxTpModuleKinds(true);
    EXPECT_EQ(Kw57FxData(tp), (std::vector<int>{254, 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(Kw57FxTexts(tp)[0], u"Disabled");
    // The flag changes only the wording here: with it the AES card is named "Z4R-16AES", without
    // it "16AES".
    EXPECT_EQ(Kw57FxTexts(tp)[2], u"Z4R-16AES");
    EXPECT_EQ(Kw57FxTexts(Z4RFxTpModuleKinds(false))[2], u"16AES");

    // An AES model offers its own card and the 16AES card; the others show the full list.
    EXPECT_EQ(Kw57FxTexts(Z4RFxPortFxKinds(40, true)), (std::vector<std::u16string>{u"8AES/8MicIn", u"16AES"}));
    // The own card of this type is the 16AES card itself, so the list has one entry and not the
    // same card twice.
    EXPECT_EQ(Kw57FxTexts(Z4RFxPortFxKinds(39, true)), (std::vector<std::u16string>{u"16AES"}));
    EXPECT_EQ(Kw57FxData(Z4RFxPortFxKinds(117, false)), (std::vector<int>{6, 3}));
    EXPECT_TRUE(Z4RFxPortFxKindEditable(40));
    // With a single card there is no kind to choose, but its layout can still be changed. Type 32
    // allows neither, although its list is the full one.
    EXPECT_FALSE(Z4RFxPortFxKindEditable(39));
    EXPECT_TRUE(Z4RFxPortFxLayoutEditable(39));
    EXPECT_FALSE(Z4RFxPortFxKindEditable(32));
    EXPECT_FALSE(Z4RFxPortFxLayoutEditable(32));
    const auto full = Z4RFxPortFxKinds(32, true);
    EXPECT_EQ(full.size(), 18u);
    EXPECT_EQ(Kw57FxTexts(full).back(), u"4Intercom");
    EXPECT_EQ(Kw57FxTexts(full)[2], u"Z4R-16AES");
}

// The expected mask has one bit per converter, bit 0 for the first; the two flags tell which
// toggle button is enabled.
struct Kw57FxConverterCase {
    uint8_t kind;
    uint8_t layout;
    CKw57FxConverterEnabling want;
};

TEST(Kw57RFxPortRulesTest, ConvertersFollowPortFx) {
    // For "16AES", layout 0 enables all eight, 2 and 4 the first four, 3 and 5 the last four, and
    // 1 none. The mixed cards 4-6 have only the first four to offer, with layouts 0, 2 and 4. An
    // undefined kind is treated like a mixed card, an undefined layout enables nothing.
    const std::vector<Kw57FxConverterCase> cases = {
        {3, 0, {0xFF, true, true}},   {3, 2, {0x0F, true, false}}, {3, 4, {0x0F, true, false}},
        {3, 3, {0xF0, false, true}},  {3, 5, {0xF0, false, true}}, {3, 1, {0, false, false}},
        {3, 255, {0, false, false}},  {4, 0, {0x0F, true, false}}, {5, 2, {0x0F, true, false}},
        {6, 4, {0x0F, true, false}},  {4, 3, {0, false, false}},   {6, 1, {0, false, false}},
        {255, 0, {0x0F, true, false}},
    };
    for (const Kw57FxConverterCase& c : cases) {
        const CKw57FxConverterEnabling got = Kw57FxConverterEnabling(c.kind, c.layout);
        // The casts make the label readable: a uint8_t would be streamed as a character and not as
        // a number.
        EXPECT_EQ(got.enabled, c.want.enabled) << int(c.kind) << "/" << int(c.layout);
        EXPECT_EQ(got.toggleLow, c.want.toggleLow) << int(c.kind) << "/" << int(c.layout);
        EXPECT_EQ(got.toggleHigh, c.want.toggleHigh) << int(c.kind) << "/" << int(c.layout);
    }
}

// The second argument picks the half of the mask. One box on is not enough to clear a group: 0x02
// fills up to 0x0F, while 0x06 with two on goes to 0x00.
TEST(Kw57RFxPortRulesTest, ToggleChecksAGroupUnlessTwoAreOn) {
    EXPECT_EQ(ToggleKw57FxConverterGroup(0x00, 0), 0x0F);
    EXPECT_EQ(ToggleKw57FxConverterGroup(0x02, 0), 0x0F);
    EXPECT_EQ(ToggleKw57FxConverterGroup(0x06, 0), 0x00);
    EXPECT_EQ(ToggleKw57FxConverterGroup(0xF3, 0), 0xF0);   // the other group stays
    // The high half of 0x1F has one bit on and is filled; that of 0x3F has two and is cleared. The
    // low F stays in both.
    EXPECT_EQ(ToggleKw57FxConverterGroup(0x1F, 1), 0xFF);
    EXPECT_EQ(ToggleKw57FxConverterGroup(0x3F, 1), 0x0F);
}

}  // namespace
}  // namespace silta
