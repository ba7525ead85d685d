// Mouse input of the patch panel, headless: hit tests, the gates of a drag, the selection a
// drag builds and the events its release fires, capture loss and handlers that call back.
#include "controls/patchpanel/logic/patch_mouse.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace silta::patchpanel {
namespace {

using Event = std::tuple<std::int32_t, std::int32_t, std::int32_t>;

struct Point {
    std::int32_t x;
    std::int32_t y;
};

// The centre of a cell's ball, horizontal coordinates.
Point Centre(const PatchPanelModel& m, std::int32_t row, std::int32_t field, std::int32_t column) {
    // ColumnLeft wants a column counted across the whole panel, so the field's own number is
    // converted first. In Panel(), column 3 of field 2 becomes 2 + 0 + 3 = 5.
    const PatchGeometry g = m.Geometry();
    const std::int32_t half = m.Size().Ball / 2;
    return {static_cast<std::int32_t>(g.ColumnLeft(field, m.GetGlobalColumn(field, column))) + half,
            static_cast<std::int32_t>(g.RowTop(row)) + half};
}

// Size 4, 16 rows; field 0 of 2 columns, field 1 empty, field 2 of 8 columns.
PatchPanelModel Panel() {
    PatchPanelModel m;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(m.SetDimensions(16, 3));
    EXPECT_TRUE(m.SetFieldColumns(0, 2));
    EXPECT_TRUE(m.SetFieldColumns(2, 8));
    return m;
}

// Presses on one cell and moves to another, leaving the button down.
void Press(PatchPanelModel& m, PatchCell from, PatchCell to) {
    const Point a = Centre(m, from.row, from.field, from.column);
    const Point b = Centre(m, to.row, to.field, to.column);
    EXPECT_TRUE(ButtonDown(m, a.x, a.y, false));
    // For a click both cells are the same, and the move must still report true.
    EXPECT_TRUE(MouseMove(m, b.x, b.y));
}

std::vector<Event> Drag(PatchPanelModel& m, PatchCell from, PatchCell to) {
    std::vector<Event> events;
    Press(m, from, to);
    // Events are logged in firing order and compared as a vector, so their order is tested too.
    EXPECT_TRUE(ButtonUp(m, [&](std::int32_t r, std::int32_t f, std::int32_t c) { events.emplace_back(r, f, c); }));
    return events;
}

// The tuples hold row, field and column. In the events, a field and column of -1 mean that the row
// was disconnected.
struct DragCase {
    const char* name;
    std::vector<Event> targets;   // set before the drag
    std::vector<Event> disabled;  // cells disabled before the drag
    PatchCell from;
    PatchCell to;
    std::vector<Event> events;
};

TEST(PatchPanelDrag, ReleaseFiresOneEventPerChangedRow) {
    // A run disconnects only if its enabled cells are all connected already; otherwise it connects
    // them and skips rows that need no change, as row 3 in the third case. A diagonal takes one
    // column per row, counted across fields: from global column 0 to 3 over rows 0 to 3 gives
    // field 0 columns 0 and 1, then field 2 columns 0 and 1. Vertical runs fire in increasing
    // rows, diagonals from the start cell onwards.
    const DragCase cases[] = {
        {"click an unconnected cell", {}, {}, {0, 2, 3}, {0, 2, 3}, {{0, 2, 3}}},
        {"click the row's target disconnects", {{0, 2, 3}}, {}, {0, 2, 3}, {0, 2, 3}, {{0, -1, -1}}},
        {"run down five rows, one already there", {{3, 2, 4}}, {}, {1, 2, 4}, {5, 2, 4},
         {{1, 2, 4}, {2, 2, 4}, {4, 2, 4}, {5, 2, 4}}},
        {"run up gives increasing rows", {}, {}, {5, 2, 4}, {3, 2, 4}, {{3, 2, 4}, {4, 2, 4}, {5, 2, 4}}},
        {"run of rows all connected disconnects all",
         {{1, 2, 4}, {2, 2, 4}, {3, 2, 4}, {4, 2, 4}, {5, 2, 4}}, {}, {1, 2, 4}, {5, 2, 4},
         {{1, -1, -1}, {2, -1, -1}, {3, -1, -1}, {4, -1, -1}, {5, -1, -1}}},
        {"four right one down: the start row takes the end's source", {}, {}, {0, 2, 1}, {1, 2, 5}, {{0, 2, 5}}},
        {"run along columns into another field", {}, {}, {4, 2, 7}, {4, 0, 0}, {{4, 0, 0}}},
        {"diagonal across a field boundary skips the empty field", {}, {}, {0, 0, 0}, {3, 2, 1},
         {{0, 0, 0}, {1, 0, 1}, {2, 2, 0}, {3, 2, 1}}},
        {"two columns one row is a diagonal", {}, {}, {0, 2, 0}, {1, 2, 2}, {{0, 2, 0}, {1, 2, 1}}},
        {"diagonal up and left", {}, {}, {9, 2, 3}, {7, 2, 1}, {{9, 2, 3}, {8, 2, 2}, {7, 2, 1}}},
        {"diagonal through a disabled cell skips its row", {}, {{2, 2, 2}}, {0, 2, 0}, {3, 2, 3},
         {{0, 2, 0}, {1, 2, 1}, {3, 2, 3}}},
        {"disabled cells do not count as connected", {{0, 2, 0}, {1, 2, 1}}, {{2, 2, 2}}, {0, 2, 0}, {2, 2, 2},
         {{0, -1, -1}, {1, -1, -1}}},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        PatchPanelModel m = Panel();
        for (const auto& [r, f, col] : c.targets) ASSERT_TRUE(m.SetTarget(r, f, col));
        for (const auto& [r, f, col] : c.disabled) ASSERT_TRUE(m.SetTargetDisabled(r, f, col));
        EXPECT_EQ(Drag(m, c.from, c.to), c.events);
        // Each event tells the row's target as the model now holds it.
        for (const auto& [r, f, col] : c.events) {
            EXPECT_EQ(m.Rows()[r].targetField, f);
            EXPECT_EQ(m.Rows()[r].targetColumn, col);
            EXPECT_EQ(m.Rows()[r].implicit, f == -1 ? 1 : 0);
            if (f == -1) {
                EXPECT_EQ(m.Rows()[r].implicitText, u"None");
            }
        }
        EXPECT_FALSE(m.Drag().active);
        EXPECT_EQ(m.Hover().row, -1);
    }
}

struct GateCase {
    const char* name;
    bool enabled;
    bool protection;
    bool alt;
    // A function rather than fixed coordinates, since Centre needs the geometry of the model built
    // for the case.
    std::function<Point(const PatchPanelModel&)> point;
    bool starts;
};

TEST(PatchPanelDrag, PressStartsOnlyOnAnAllowedCell) {
    const auto cell = [](const PatchPanelModel& m) { return Centre(m, 2, 2, 2); };
    // The fixed coordinates follow from the layout at size 4: rows start at y = 33 with a pitch of
    // 10, so eight rows end at 112 and 33 + 80 = 113 is the first pixel of the gap. Columns start
    // at x = 127, which puts 126 just outside.
    const GateCase cases[] = {
        {"plain press", true, false, false, cell, true},
        {"control disabled", false, false, false, cell, false},
        {"protected without ALT", true, true, false, cell, false},
        {"protected with ALT", true, true, true, cell, true},
        {"group gap between rows 7 and 8",
         true, false, false, [](const auto& m) { return Point{Centre(m, 0, 2, 2).x, 33 + 80}; }, false},
        {"field gap", true, false, false, [](const auto& m) { return Point{150, Centre(m, 0, 2, 2).y}; }, false},
        {"left of the grid", true, false, false, [](const auto& m) { return Point{126, Centre(m, 0, 0, 0).y}; },
         false},
        {"disabled cell", true, false, false, [](const auto& m) { return Centre(m, 1, 2, 2); }, false},
    };
    for (const GateCase& c : cases) {
        SCOPED_TRACE(c.name);
        PatchPanelModel m = Panel();
        // The other cases press in rows 0 and 2 or off the cells, so this cell affects the last
        // case alone.
        ASSERT_TRUE(m.SetTargetDisabled(1, 2, 2));
        m.SetEnabled(c.enabled);
        m.SetProtection(c.protection);
        const Point p = c.point(m);
        EXPECT_EQ(ButtonDown(m, p.x, p.y, c.alt), c.starts);
        EXPECT_EQ(m.Drag().active, c.starts ? 1 : 0);
        EXPECT_EQ(m.Hover().row, -1);  // a press leaves the hover alone
    }
}

struct HitCase {
    const char* name;
    std::int32_t x;
    std::int32_t y;
    bool found;
    PatchCell cell;
};

TEST(PatchPanelHitTest, WholePitchBoxesAndNothingInGaps) {
    // The first box spans x 127 to 136 and y 33 to 42, ten pixels each way. A miss must leave -1
    // in row, field and column but 1 in enable. A disabled cell is still found, with enable 0;
    // refusing it is left to the button press.
    const HitCase cases[] = {
        {"top-left corner of the first cell", 127, 33, true, {0, 0, 0, 1}},
        {"last pixel of its pitch box", 136, 42, true, {0, 0, 0, 1}},
        {"next column", 137, 33, true, {0, 0, 1, 1}},
        {"row group gap", 130, 113, false, {-1, -1, -1, 1}},
        {"first row after the gap", 130, 119, true, {8, 0, 0, 1}},
        {"between the fields", 150, 40, false, {-1, -1, -1, 1}},
        {"first column of field 2", 179, 40, true, {0, 2, 0, 1}},
        {"above the grid", 130, 32, false, {-1, -1, -1, 1}},
        {"disabled cell reports its bit", 180, 44, true, {1, 2, 0, 0}},
    };
    for (const bool vertical : {false, true}) {
        PatchPanelModel m = Panel();
        ASSERT_TRUE(m.SetTargetDisabled(1, 2, 0));
        (void)m.SetVertical(vertical);
        for (const HitCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (vertical ? " vertical" : ""));
            PatchCell cell;
            // Vertical mode swaps the axes, so exchanging x and y must give the same cells from
            // the one table.
            const bool found = vertical ? HitTest(m, c.y, c.x, cell) : HitTest(m, c.x, c.y, cell);
            EXPECT_EQ(found, c.found);
            EXPECT_EQ(std::tie(cell.row, cell.field, cell.column, cell.enable),
                      std::tie(c.cell.row, c.cell.field, c.cell.column, c.cell.enable));
        }
    }
}

TEST(PatchPanelHitTest, LastPartialGroupHitsOverItsWholeBall) {
    PatchPanelModel m;
    ASSERT_TRUE(m.SetDimensions(5, 2));
    ASSERT_TRUE(m.SetFieldColumns(0, 4));
    ASSERT_TRUE(m.SetFieldColumns(1, 3));
    const PatchGeometry g = m.Geometry();
    PatchCell cell;
    // The bottom-right pixel of the last cell's ball, below and right of the grid rectangle.
    const auto x = static_cast<std::int32_t>(g.ColumnLeft(1, 6)) + 7;
    const auto y = static_cast<std::int32_t>(g.RowTop(4)) + 7;
    // These two make sure the point really lies outside the grid rectangle. If the geometry
    // changed, the test would stop here rather than pass without trying the case.
    ASSERT_GE(y, g.GridRect().bottom);
    ASSERT_GE(x, g.GridRect().right);
    ASSERT_TRUE(HitTest(m, x, y, cell));
    EXPECT_EQ(std::tie(cell.row, cell.field, cell.column), std::make_tuple(4, 1, 2));
    // The last column of a four-column field, past the field's span in the layout.
    ASSERT_TRUE(HitTest(m, static_cast<std::int32_t>(g.ColumnLeft(0, 3)) + 7, y, cell));
    EXPECT_EQ(cell.column, 3);
}

TEST(PatchPanelHover, FollowsTheMouseAndTheDragEnd) {
    PatchPanelModel m = Panel();
    // Hovering must work on a disabled control, although a press is refused there.
    m.SetEnabled(false);
    const Point a = Centre(m, 3, 2, 5);
    EXPECT_TRUE(MouseMove(m, a.x, a.y));
    EXPECT_EQ(std::tie(m.Hover().row, m.Hover().field, m.Hover().column), std::make_tuple(3, 2, 5));
    EXPECT_EQ(m.Mouse().x, a.x);
    // Same cell: the box follows the mouse.
    EXPECT_TRUE(MouseMove(m, a.x + 1, a.y));
    EXPECT_EQ(m.Mouse().x, a.x + 1);
    // Off the grid: the hover goes, and a further miss does nothing.
    EXPECT_TRUE(MouseMove(m, 2, 2));
    EXPECT_EQ(m.Hover().row, -1);
    EXPECT_FALSE(MouseMove(m, 3, 3));
    // The ignored miss must not store its position either: x stays at 2 from the move that cleared
    // the hover.
    EXPECT_EQ(m.Mouse().x, 2);

    m.SetEnabled(true);
    const Point s = Centre(m, 0, 2, 0);
    ASSERT_TRUE(ButtonDown(m, s.x, s.y, false));
    const Point e = Centre(m, 4, 2, 0);
    ASSERT_TRUE(MouseMove(m, e.x, e.y));
    // One entry for each row from 0 to 4.
    ASSERT_EQ(m.Drag().selection.size(), 5u);
    // A gap during a drag keeps the end and the selection.
    EXPECT_TRUE(MouseMove(m, e.x, 33 + 80));
    EXPECT_EQ(m.Drag().end.row, 4);
    EXPECT_EQ(m.Drag().selection.size(), 5u);
    EXPECT_EQ(m.Hover().row, 4);
}

TEST(PatchPanelDrag, LosingTheMouseDropsTheDragWithoutEvents) {
    PatchPanelModel m = Panel();
    Press(m, {0, 2, 0}, {2, 2, 0});
    // True because a drag was there to drop; the second call below finds none and returns false.
    EXPECT_TRUE(DropDrag(m));
    EXPECT_EQ(m.Hover().row, -1);
    int fired = 0;
    EXPECT_FALSE(ButtonUp(m, [&](auto, auto, auto) { ++fired; }));
    EXPECT_EQ(fired, 0);
    // Moving only builds the selection. Targets change on release, so a dropped drag leaves the
    // row unconnected.
    EXPECT_EQ(m.Rows()[0].targetField, -1);
    EXPECT_FALSE(DropDrag(m));
    // The next drag works.
    EXPECT_EQ(Drag(m, {1, 2, 1}, {1, 2, 1}), (std::vector<Event>{{1, 2, 1}}));
}

TEST(PatchPanelDrag, HandlerThatShrinksThePanelStopsTheRelease) {
    PatchPanelModel m = Panel();
    std::vector<Event> events;
    Press(m, {0, 2, 3}, {6, 2, 3});
    // Seven rows are selected, but the first event's handler removes them all. The release has to
    // test each entry against the model as it is after the callback; the other six then fire
    // nothing, and the release still returns true.
    EXPECT_TRUE(ButtonUp(m, [&](std::int32_t r, std::int32_t f, std::int32_t c) {
        events.emplace_back(r, f, c);
        EXPECT_TRUE(m.SetDimensions(0, 0));
    }));
    EXPECT_EQ(events, (std::vector<Event>{{0, 2, 3}}));
    EXPECT_EQ(m.RowCount(), 0);
}

TEST(PatchPanelDrag, HandlerChangesAreSeenByTheLaterEntries) {
    PatchPanelModel m = Panel();
    std::vector<Event> events;
    Press(m, {0, 2, 3}, {4, 2, 3});
    // Entries are applied one at a time, each just before its event. After row 0 the handler has
    // already given row 2 the dragged target, so it brings no change, and row 4 no longer exists.
    // Rows 1 and 3 are left to fire.
    EXPECT_TRUE(ButtonUp(m, [&](std::int32_t r, std::int32_t f, std::int32_t c) {
        events.emplace_back(r, f, c);
        if (r == 0) {
            // The container routes row 2 itself and cuts the panel to four rows.
            EXPECT_TRUE(m.SetTarget(2, 2, 3));
            EXPECT_TRUE(m.SetDimensions(4, 3));
        }
    }));
    EXPECT_EQ(events, (std::vector<Event>{{0, 2, 3}, {1, 2, 3}, {3, 2, 3}}));
}

TEST(PatchPanelDrag, SelectionOfCellsRemovedMidDragIsDropped) {
    PatchPanelModel m = Panel();
    Press(m, {0, 2, 6}, {3, 2, 6});
    // Cuts field 2 to columns 0 to 3, so the drag's start in column 6 is gone while the button is
    // still down.
    ASSERT_TRUE(m.SetFieldColumns(2, 4));
    // A move over a remaining cell rebuilds from a start that no longer exists.
    const Point f = Centre(m, 5, 2, 1);
    EXPECT_TRUE(MouseMove(m, f.x, f.y));
    EXPECT_TRUE(m.Drag().selection.empty());
    int fired = 0;
    // The drag itself is still active, so the release returns true even though its empty selection
    // fires no event.
    EXPECT_TRUE(ButtonUp(m, [&](auto, auto, auto) { ++fired; }));
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace silta::patchpanel
