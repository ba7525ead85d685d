// The patch panel's dispatch contract, headless: results, effects, and that a refused call
// changes nothing.
#include "controls/patchpanel/logic/patch_panel_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <sstream>
#include <string>

namespace silta::patchpanel {
namespace {

// Everything the container can set, as one comparable text.
std::string Snapshot(const PatchPanelModel& m) {
    // Refused calls are judged by comparing this text before and after, so a settable value that
    // is not written here could change unnoticed. Hover and drag state are not part of it.
    std::ostringstream out;
    // Writes UTF-16 units as numbers, since a narrow stream has no character output for char16_t.
    // The quotes and commas keep neighbouring texts apart: u"12" becomes "49,50," and an empty
    // text is two bare quotes.
    auto text = [&](const std::u16string& s) {
        out << '"';
        for (char16_t c : s) out << static_cast<int>(c) << ',';
        out << '"';
    };
    // The four flags print as adjacent 0 or 1 digits. For Configured() the line begins 4 2 12 1000
    // 4: rows, fields, 8 + 4 columns, enabled but not protected, night or vertical, and size index
    // 4.
    out << m.RowCount() << ' ' << m.FieldCount() << ' ' << m.ColumnCount() << ' ' << m.Enabled() << m.Protected()
        << m.Night() << m.Vertical() << ' ' << m.SizeIndex() << ' ';
    text(m.TTText());
    for (std::int32_t r = 0; r < m.RowCount(); ++r) {
        const PatchRow& row = m.Rows()[r];
        out << "\nrow " << row.targetField << ' ' << row.targetColumn << ' ' << row.implicit << ' ';
        text(row.implicitText);
        text(m.RowLabels()[r]);
    }
    for (const PatchField& f : m.Fields()) {
        out << "\nfield " << f.columns << ' ' << f.data << ' ';
        text(f.label);
        text(f.hoverText);
        for (const auto& label : f.columnLabels) text(label);
        for (const auto& stripe : f.stripes) {
            out << " s" << stripe.width;
            text(stripe.text);
        }
        for (auto length : f.splitters) out << " p" << length;
    }
    // The bits run on without separators. That stays unambiguous because the row count and the
    // column count of every field are already in the text above.
    out << "\nbits ";
    for (std::int32_t r = 0; r < m.RowCount(); ++r)
        for (std::int32_t f = 0; f < m.FieldCount(); ++f)
            for (std::int32_t c = 0; c < m.Fields()[f].columns; ++c) out << m.CellEnabled(r, f, c);
    return out.str();
}

// 4 rows; field 0 of 8 columns, field 1 of 4; row 1 targets (1, 2); row 2 has an implicit text.
PatchPanelModel Configured() {
    // The order matters: SetFieldColumns refuses a field that does not exist yet, and SetTarget(1,
    // 1, 2) would leave row 1 unconnected if field 1 did not already have more than two columns.
    PatchPanelModel m;
    EXPECT_TRUE(m.SetDimensions(4, 2));
    EXPECT_TRUE(m.SetFieldColumns(0, 8));
    EXPECT_TRUE(m.SetFieldColumns(1, 4));
    EXPECT_TRUE(m.SetTarget(1, 1, 2));
    EXPECT_TRUE(m.SetTargetImplicit(2, u"Internal"));
    return m;
}

// One call on a fresh Configured() model. An effect that is an empty lambda differs from a null
// one: it marks a call whose effect is not checked, while null demands an identical snapshot.
struct ContractCase {
    const char* name;
    // The wide return type takes bool results as 0 or 1 as well as counts and field data, so one
    // table can hold setters and getters.
    std::function<std::int64_t(PatchPanelModel&)> call;
    std::int64_t result;
    // Checks the effect; null for a refused call, which must change nothing.
    std::function<void(const PatchPanelModel&)> effect;
};

// A null text is not the same as an empty one: SetColumnLabel accepts u"" and refuses this, while
// SetTargetImplicit and SetFieldStripe take it as an empty text.
const PatchText kNull = std::nullopt;

TEST(PatchPanelContract, EveryMethodAsTheTableGivesIt) {
    // With Configured() the valid indexes are rows 0 to 3, fields 0 and 1, columns 0 to 7 in field
    // 0 and 0 to 3 in field 1. The refused cases mostly sit one step outside these ranges.
    const ContractCase cases[] = {
        {"dimensions negative rows clamp and apply", [](auto& m) { return m.SetDimensions(-1, 3); }, 0,
         [](const auto& m) {
             // The result is 0 although the call took effect: -1 rows became 0, and the three
             // fields were still applied. A caller cannot read a 0 from SetDimensions as "nothing
             // changed".
             EXPECT_EQ(m.RowCount(), 0);
             EXPECT_EQ(m.FieldCount(), 3);
             // 8 + 4 + 0: the two old fields keep their columns and the added third one starts
             // without any.
             EXPECT_EQ(m.ColumnCount(), 12);
         }},
        {"dimensions negative fields", [](auto& m) { return m.SetDimensions(2, -5); }, 0,
         [](const auto& m) {
             EXPECT_EQ(m.RowCount(), 2);
             EXPECT_EQ(m.FieldCount(), 0);
             EXPECT_EQ(m.ColumnCount(), 0);
         }},
        {"dimensions keep surviving rows", [](auto& m) { return m.SetDimensions(6, 2); }, 1,
         [](const auto& m) {
             // Growing from 4 to 6 rows keeps the target (1, 2) of row 1 and the implicit text of
             // row 2, while the new row 5 starts unconnected, which is stored as -1.
             EXPECT_EQ(m.Rows()[1].targetField, 1);
             EXPECT_EQ(m.Rows()[2].implicitText, u"Internal");
             EXPECT_EQ(m.Rows()[5].targetField, -1);
             EXPECT_EQ(m.Fields()[1].columns, 4);
         }},
        {"field data of a bad field", [](auto& m) { return m.GetFieldData(2); }, -1, [](const auto&) {}},
        {"field data default", [](auto& m) { return m.GetFieldData(0); }, -1, [](const auto&) {}},
        {"target to field 99 unconnects", [](auto& m) { return m.SetTarget(1, 99, 0); }, 1,
         [](const auto& m) {
             // A target outside the fields is no refusal. The call succeeds and clears both halves
             // of the old target (1, 2), which makes it a way to unconnect a row without giving it
             // an implicit text.
             EXPECT_EQ(m.Rows()[1].targetField, -1);
             EXPECT_EQ(m.Rows()[1].targetColumn, -1);
             EXPECT_TRUE(m.Rows()[1].implicitText.empty());
         }},
        {"target column past its field unconnects", [](auto& m) { return m.SetTarget(1, 1, 4); }, 1,
         [](const auto& m) { EXPECT_EQ(m.Rows()[1].targetField, -1); }},
        {"target removes an implicit text", [](auto& m) { return m.SetTarget(2, 0, 7); }, 1,
         [](const auto& m) {
             // Column 7 is the last of the 8 in field 0. A row holds either a target or an
             // implicit text, so connecting row 2 has to clear both the flag and the text
             // "Internal".
             EXPECT_EQ(m.Rows()[2].targetColumn, 7);
             EXPECT_EQ(m.Rows()[2].implicit, 0);
             EXPECT_TRUE(m.Rows()[2].implicitText.empty());
         }},
        {"target of a bad row", [](auto& m) { return m.SetTarget(4, 0, 0); }, 0, nullptr},
        {"target of row -1", [](auto& m) { return m.SetTarget(-1, 0, 0); }, 0, nullptr},
        {"column label", [](auto& m) { return m.SetColumnLabel(1, 3, u"Mic"); }, 1,
         [](const auto& m) { EXPECT_EQ(m.Fields()[1].columnLabels[3], u"Mic"); }},
        {"column label empty text", [](auto& m) { return m.SetColumnLabel(1, 3, u""); }, 1, [](const auto&) {}},
        {"column label null text", [](auto& m) { return m.SetColumnLabel(1, 3, kNull); }, 0, nullptr},
        {"column label past the field", [](auto& m) { return m.SetColumnLabel(1, 4, u"x"); }, 0, nullptr},
        {"field label", [](auto& m) { return m.SetFieldLabel(0, u"Stage"); }, 1,
         [](const auto& m) { EXPECT_EQ(m.Fields()[0].label, u"Stage"); }},
        {"field label null text", [](auto& m) { return m.SetFieldLabel(0, kNull); }, 0, nullptr},
        {"field label bad field", [](auto& m) { return m.SetFieldLabel(2, u"x"); }, 0, nullptr},
        {"size 13", [](auto& m) { return m.SetSize(13); }, 0, nullptr},
        {"size -1", [](auto& m) { return m.SetSize(-1); }, 0, nullptr},
        {"size 12", [](auto& m) { return m.SetSize(12); }, 1, [](const auto& m) { EXPECT_EQ(m.SizeIndex(), 12); }},
        {"size unchanged still succeeds", [](auto& m) { return m.SetSize(4); }, 1, [](const auto&) {}},
        {"field data", [](auto& m) { return m.SetFieldData(1, 77); }, 1,
         [](const auto& m) { EXPECT_EQ(m.GetFieldData(1), 77); }},
        {"field data bad field", [](auto& m) { return m.SetFieldData(-1, 77); }, 0, nullptr},
        {"field columns negative", [](auto& m) { return m.SetFieldColumns(0, -1); }, 0, nullptr},
        {"field columns bad field", [](auto& m) { return m.SetFieldColumns(2, 1); }, 0, nullptr},
        {"field columns shrink drops labels", [](auto& m) { return m.SetFieldColumns(0, 3); }, 1,
         [](const auto& m) {
             // Field 0 goes from 8 to 3 columns, so the total is 3 + 4 = 7 and the first column of
             // field 1 moves from global column 8 to 3.
             EXPECT_EQ(m.Fields()[0].columnLabels.size(), 3u);
             EXPECT_EQ(m.ColumnCount(), 7);
             EXPECT_EQ(m.GetGlobalColumn(1, 0), 3);
         }},
        {"fields count", [](auto& m) { return m.GetFields(); }, 2, [](const auto&) {}},
        {"row label", [](auto& m) { return m.SetRowLabel(3, u"Out"); }, 1,
         [](const auto& m) { EXPECT_EQ(m.RowLabels()[3], u"Out"); }},
        {"row label null text", [](auto& m) { return m.SetRowLabel(3, kNull); }, 0, nullptr},
        {"row label bad row", [](auto& m) { return m.SetRowLabel(4, u"x"); }, 0, nullptr},
        {"implicit with null text is empty", [](auto& m) { return m.SetTargetImplicit(1, kNull); }, 1,
         [](const auto& m) {
             // The implicit text replaces the target (1, 2). The flag is 1 even though the text is
             // empty, so code that asks whether a row is implicit has to look at the flag and not
             // at the text.
             EXPECT_EQ(m.Rows()[1].targetField, -1);
             EXPECT_EQ(m.Rows()[1].implicit, 1);
             EXPECT_TRUE(m.Rows()[1].implicitText.empty());
         }},
        {"implicit bad row", [](auto& m) { return m.SetTargetImplicit(9, u"x"); }, 0, nullptr},
        {"field hover text", [](auto& m) { return m.SetFieldTTText(1, u"Rack"); }, 1,
         [](const auto& m) { EXPECT_EQ(m.Fields()[1].hoverText, u"Rack"); }},
        {"field hover text null", [](auto& m) { return m.SetFieldTTText(1, kNull); }, 0, nullptr},
        {"splitter", [](auto& m) { return m.SetFieldSplitter(0, 100); }, 1,
         [](const auto& m) { EXPECT_EQ(m.Fields()[0].splitters, std::vector<std::int32_t>{100}); }},
        {"splitter of 0", [](auto& m) { return m.SetFieldSplitter(0, 0); }, 0, nullptr},
        {"splitter negative", [](auto& m) { return m.SetFieldSplitter(0, -3); }, 0, nullptr},
        {"splitter bad field", [](auto& m) { return m.SetFieldSplitter(5, 2); }, 0, nullptr},
        {"stripe with null text", [](auto& m) { return m.SetFieldStripe(0, 8, kNull); }, 1,
         [](const auto& m) {
             // A stripe of width 8 just fits the 8 columns. The size is asserted first because the
             // next line indexes the vector, which would be undefined on an empty one.
             ASSERT_EQ(m.Fields()[0].stripes.size(), 1u);
             EXPECT_TRUE(m.Fields()[0].stripes[0].text.empty());
         }},
        {"stripe wider than the field", [](auto& m) { return m.SetFieldStripe(1, 5, u"x"); }, 0, nullptr},
        {"stripe of width 0", [](auto& m) { return m.SetFieldStripe(1, 0, u"x"); }, 0, nullptr},
        {"disable a cell", [](auto& m) { return m.SetTargetDisabled(3, 1, 3); }, 1,
         [](const auto& m) { EXPECT_FALSE(m.CellEnabled(3, 1, 3)); }},
        {"disable past the field", [](auto& m) { return m.SetTargetDisabled(3, 1, 4); }, 0, nullptr},
        {"disable a bad row", [](auto& m) { return m.SetTargetDisabled(4, 0, 0); }, 0, nullptr},
        {"disable a bad field", [](auto& m) { return m.SetTargetDisabled(0, -1, 0); }, 0, nullptr},
    };
    // A new model for each case keeps the cases independent, so they can be reordered or extended
    // without one seeing the changes of another.
    for (const ContractCase& c : cases) {
        SCOPED_TRACE(c.name);
        PatchPanelModel m = Configured();
        const std::string before = Snapshot(m);
        EXPECT_EQ(c.call(m), c.result);
        // An empty std::function converts to false. That is how the nullptr entries of the table
        // select the comparison with the snapshot taken before the call.
        if (c.effect) {
            c.effect(m);
        } else {
            EXPECT_EQ(Snapshot(m), before);
        }
    }
}

// SetNightMode and SetVertical return whether the value changed, unlike SetSize, which also
// returns true for the size already in use. Passing false first therefore proves that both modes
// start switched off.
TEST(PatchPanelContract, FlagsStartAtTheirDefaultsAndModeSettersReportChange) {
    PatchPanelModel m;
    EXPECT_TRUE(m.Enabled());
    EXPECT_FALSE(m.Protected());
    EXPECT_EQ(m.SizeIndex(), 4);
    EXPECT_FALSE(m.SetNightMode(false));
    EXPECT_TRUE(m.SetNightMode(true));
    EXPECT_FALSE(m.SetNightMode(true));
    EXPECT_FALSE(m.SetVertical(false));
    EXPECT_TRUE(m.SetVertical(true));
    // There is no refusal here, unlike for the label setters: a null text leaves the panel's text
    // empty.
    m.SetTTText(std::nullopt);
    EXPECT_TRUE(m.TTText().empty());
}

// Stripe widths add up against the columns of the field: 4 + 4 fills the 8 columns, and a third
// stripe of 4 would reach 12 and is refused. A width of 0 is refused too, although it would need
// no room.
TEST(PatchPanelContract, StripesFillAFieldExactly) {
    PatchPanelModel m = Configured();
    EXPECT_TRUE(m.SetFieldStripe(0, 4, u"A"));
    EXPECT_TRUE(m.SetFieldStripe(0, 4, u"B"));
    EXPECT_FALSE(m.SetFieldStripe(0, 4, u"C"));
    EXPECT_FALSE(m.SetFieldStripe(0, 0, u"D"));
    // Column changes keep stripes and splitters, even past the columns; dimensions clear them.
    EXPECT_TRUE(m.SetFieldSplitter(0, 4));
    // Two columns are fewer than the stripe total of 8 and the splitter at 4. The limit is checked
    // when a stripe is added and not again when the columns change.
    EXPECT_TRUE(m.SetFieldColumns(0, 2));
    EXPECT_EQ(m.Fields()[0].stripes.size(), 2u);
    EXPECT_EQ(m.Fields()[0].splitters.size(), 1u);
    // The counts are the same as before, yet the call still resets stripes and splitters. The
    // column count of 2 survives it.
    EXPECT_TRUE(m.SetDimensions(4, 2));
    EXPECT_TRUE(m.Fields()[0].stripes.empty());
    EXPECT_TRUE(m.Fields()[0].splitters.empty());
    EXPECT_EQ(m.Fields()[0].columns, 2);
}

// The cell is global column 8 + 1 = 9. Growing field 1 from 4 to 40 columns takes the total from
// 12 to 48, past one 32-bit word per row, so the rows are laid out anew and the disabled bit has
// to move along.
TEST(PatchPanelContract, DisabledCellSurvivesGrowthOfItsFieldAndDimensionsReenableIt) {
    PatchPanelModel m = Configured();
    ASSERT_TRUE(m.SetTargetDisabled(2, 1, 1));
    ASSERT_TRUE(m.SetFieldColumns(1, 40));
    EXPECT_FALSE(m.CellEnabled(2, 1, 1));
    EXPECT_TRUE(m.CellEnabled(2, 1, 39));
    // Unchanged counts are enough to enable all cells again, so a caller that wants cells disabled
    // has to disable them after its last SetDimensions.
    ASSERT_TRUE(m.SetDimensions(4, 2));
    EXPECT_TRUE(m.CellEnabled(2, 1, 1));
}

// Row 1 targets (1, 2). HasTarget and TargetLabel judge the stored pair against the present
// counts, so with two columns in field 1, column 2 counts as unconnected while the row itself is
// untouched.
TEST(PatchPanelContract, TargetLeftByAShrinkStaysStoredAndShowsUnconnected) {
    PatchPanelModel m = Configured();
    ASSERT_TRUE(m.SetFieldColumns(1, 2));
    EXPECT_EQ(m.Rows()[1].targetColumn, 2);
    EXPECT_FALSE(m.HasTarget(1));
    EXPECT_TRUE(m.TargetLabel(1).empty());
    // Now the whole field 1 is gone, and the stored field index 1 still stays. Code that uses
    // targetField as an index has to ask HasTarget first.
    ASSERT_TRUE(m.SetDimensions(4, 1));
    EXPECT_EQ(m.Rows()[1].targetField, 1);
    EXPECT_FALSE(m.HasTarget(1));
    // Growing back brings the stored target back.
    ASSERT_TRUE(m.SetDimensions(4, 2));
    ASSERT_TRUE(m.SetFieldColumns(1, 4));
    EXPECT_TRUE(m.HasTarget(1));
}

TEST(PatchPanelContract, ColumnTotalsBeyond32BitsAreRefused) {
    PatchPanelModel m;
    ASSERT_TRUE(m.SetDimensions(0, 2));
    // No rows: the enable matrix is empty however wide, so only the count can fail.
    ASSERT_TRUE(m.SetFieldColumns(0, 1 << 20));
    const std::string before = Snapshot(m);
    // 2^20 + (2^31 - 1) = 2,148,532,223 exceeds the largest 32-bit signed value, although both
    // counts fit on their own.
    EXPECT_FALSE(m.SetFieldColumns(1, std::numeric_limits<std::int32_t>::max()));
    EXPECT_EQ(Snapshot(m), before);
}

TEST(PatchPanelContract, UnallocatableMatrixLeavesTheControlUnchanged) {
    PatchPanelModel m;
    ASSERT_TRUE(m.SetDimensions(1 << 16, 1));
    // 32 columns fill exactly one word per row, so this much is still small: 65,536 words.
    ASSERT_TRUE(m.SetFieldColumns(0, 32));
    // A disabled cell makes the snapshot sensitive to the bits: if the failed resize had cleared
    // or moved them, the text would differ.
    ASSERT_TRUE(m.SetTargetDisabled(5, 0, 3));
    const std::string before = Snapshot(m);
    // 65,536 rows of 2^24 words each: far past what the matrix takes on.
    EXPECT_FALSE(m.SetFieldColumns(0, 1 << 29));
    EXPECT_EQ(Snapshot(m), before);
}

// The vector has one column count per field, so its length is also the field count. Width and
// height are those of the control as shown, after vertical mode has exchanged them.
struct GeometryCase {
    const char* name;
    std::int32_t size;
    std::int32_t rows;
    std::vector<std::int32_t> columns;
    bool vertical;
    std::int32_t width;
    std::int32_t height;
};

TEST(PatchPanelGeometry, PreferredSizes) {
    // Without columns the size is fixed: 32 rows and 3 rows both give 414 by 87. Vertical mode
    // swaps the pair, as 442 by 410 becomes 410 by 442.
    const GeometryCase cases[] = {
        {"no columns at size 4", 4, 32, {}, false, 414, 87},
        {"no columns, fields without columns", 4, 3, {0, 0}, false, 414, 87},
        {"32 rows, one field of 16", 4, 32, {16}, false, 442, 410},
        {"the same vertical", 4, 32, {16}, true, 410, 442},
        {"no columns vertical", 4, 0, {}, true, 87, 414},
        {"two fields of 8 at size 0", 0, 8, {8, 8}, false, 2 * 83 + 80 + 22 + 0, 26 + 40 + 0 + 20},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        PatchPanelModel m;
        // The fields have to exist before they can be given columns.
        ASSERT_TRUE(m.SetDimensions(c.rows, static_cast<std::int32_t>(c.columns.size())));
        for (std::size_t f = 0; f < c.columns.size(); ++f)
            ASSERT_TRUE(m.SetFieldColumns(static_cast<std::int32_t>(f), c.columns[f]));
        ASSERT_TRUE(m.SetSize(c.size));
        (void)m.SetVertical(c.vertical);
        EXPECT_EQ(m.GetWidth(), c.width);
        EXPECT_EQ(m.GetHeight(), c.height);
    }
}

// At the default size 4 the cells are 10 apart in both directions, the first one starts at (127,
// 33), and a gap of 6 follows eight cells within a field.
TEST(PatchPanelGeometry, CellPositionsFollowGroupAndFieldGaps) {
    PatchPanelModel m;
    ASSERT_TRUE(m.SetDimensions(16, 2));
    ASSERT_TRUE(m.SetFieldColumns(0, 16));
    ASSERT_TRUE(m.SetFieldColumns(1, 8));
    const PatchGeometry g = m.Geometry();
    EXPECT_EQ(g.ColumnLeft(0, 0), 127);
    // Eight columns of 10 and one group gap lie before column 8. The second argument is the global
    // column, not the one within the field.
    EXPECT_EQ(g.ColumnLeft(0, 8), 127 + 80 + 6);
    // The field boundary replaces the group gap by a field gap.
    EXPECT_EQ(g.ColumnLeft(1, 16), 127 + 160 + 22 + 6);
    EXPECT_EQ(g.RowTop(8), 33 + 80 + 6);
    const PatchRect grid = g.GridRect();
    // All 24 columns take 240. Field 0 has one group gap between its two groups, and field 1 with
    // its single group of 8 adds none.
    EXPECT_EQ(grid.right, 127 + 240 + 22 + 6);
    EXPECT_EQ(grid.bottom, 33 + 160 + 6);
    // With multiples of eight the hit rectangle is the grid itself.
    EXPECT_EQ(g.HitRect().right, grid.right);
    EXPECT_EQ(g.HitRect().bottom, grid.bottom);
}

TEST(PatchPanelGeometry, HitRectangleHoldsTheLastPartialGroup) {
    PatchPanelModel m;
    ASSERT_TRUE(m.SetDimensions(5, 2));
    ASSERT_TRUE(m.SetFieldColumns(0, 4));
    ASSERT_TRUE(m.SetFieldColumns(1, 3));
    const PatchGeometry g = m.Geometry();
    // Row 4 is the last of five, so the rectangle ends one pitch of 10 below its top and takes in
    // the group that has not reached eight rows.
    EXPECT_EQ(g.HitRect().bottom, g.RowTop(4) + 10);
    // Fields of 4 and 3 columns make global column 6 the last one. The grid rectangle ends further
    // left, so a hit test on it would miss cells at the right end.
    EXPECT_EQ(g.HitRect().right, g.ColumnLeft(1, 6) + 10);
    EXPECT_LT(g.GridRect().right, g.HitRect().right);
}

}  // namespace
}  // namespace silta::patchpanel
