/*
 * Translates mouse presses, moves and releases into connections between rows and columns.
 * ButtonDown starts a drag at the hit cell, MouseMove shifts its end and has the selection
 * rebuilt, and ButtonUp applies the selection or DropDrag abandons it. Hover, drag and mouse point
 * live in the model, so the functions here keep no state of their own. Selected cells are checked
 * again on release, because the model may have changed since.
 */
#include "controls/patchpanel/logic/patch_mouse.h"

#include "controls/patchpanel/logic/no_throw.h"

#include <cstdlib>
#include <utility>

namespace silta::patchpanel {

namespace {

constexpr char16_t kDisconnectedText[] = u"None";

PatchCell CellAt(const PatchPanelModel& model, std::int32_t row, std::int32_t field, std::int32_t column) {
    return PatchCell{row, field, column, model.CellEnabled(row, field, column) ? 1 : 0};
}

void BuildSelection(PatchPanelModel& model);

// The three -1 values match a miss, so the next move over a cell counts as a new place and sets
// the hover again. The enable bit is left as it was.
void ClearHover(PatchPanelModel& model) {
    PatchCell& hover = model.Hover();
    hover.row = -1;
    hover.field = -1;
    hover.column = -1;
}

}  // namespace

bool HitTest(const PatchPanelModel& model, std::int32_t x, std::int32_t y, PatchCell& cell) {
    cell = PatchCell{};
    std::int64_t hx = x;
    std::int64_t hy = y;
    if (model.Vertical()) {
        std::swap(hx, hy);
    }
    const PatchGeometry geometry = model.Geometry();
    const PatchRect grid = geometry.HitRect();
    if (hx < grid.left || hx >= grid.right || hy < grid.top || hy >= grid.bottom) {
        return false;
    }
    const auto row = geometry.RowAt(hy);
    if (!row) {
        return false;
    }
    for (std::int32_t field = 0; field < model.FieldCount(); ++field) {
        if (const auto column = geometry.ColumnAt(field, hx)) {
            const auto local = static_cast<std::int32_t>(*column - geometry.FieldStart(field));
            cell = CellAt(model, static_cast<std::int32_t>(*row), field, local);
            return true;
        }
    }
    return false;
}

bool ButtonDown(PatchPanelModel& model, std::int32_t x, std::int32_t y, bool alt) {
    PatchCell hit;
    const bool found = HitTest(model, x, y, hit);
    if (!model.Enabled() || !found || hit.enable != 1 || (model.Protected() && !alt)) {
        return false;
    }
    return NoThrow(false, [&] {
        model.Drag().Start(hit);
        return true;
    });
}

bool MouseMove(PatchPanelModel& model, std::int32_t x, std::int32_t y) {
    PatchCell hit;
    const bool found = HitTest(model, x, y, hit);
    PatchDragState& drag = model.Drag();
    if (!hit.SamePlace(model.Hover())) {
        // Without a drag, a miss clears the hover. During one, a miss leaves the hover and the
        // drag's end on the last cell.
        if (!drag.active) {
            model.Hover() = hit;
        } else if (found) {
            model.Hover() = hit;
            if (!hit.SamePlace(drag.end)) {
                drag.end = hit;
                UpdateDragSelection(model);
            }
        }
    } else if (!found) {
        // A miss with no hover to clear needs no repaint, and the stored point stays as it was.
        return false;
    }
    model.Mouse() = PatchPoint{x, y};
    return true;
}

bool Applicable(const PatchPanelModel& model, const PatchCell& entry) {
    // IsCell has to come before CellEnabled, which gives true for an unknown field and does not
    // check the column. The entry's own bit dates from its selection.
    return entry.enable == 1 && model.IsCell(entry) && model.CellEnabled(entry.row, entry.field, entry.column);
}

bool AllConnected(const PatchPanelModel& model, const std::vector<PatchCell>& selection) {
    for (const PatchCell& entry : selection) {
        if (Applicable(model, entry) && !model.IsTarget(entry)) {
            return false;
        }
    }
    // A selection with nothing applicable also gives true; ButtonUp then skips its entries and
    // fires nothing.
    return true;
}

bool ButtonUp(PatchPanelModel& model, const ConnectionEvent& fire) {
    PatchDragState& drag = model.Drag();
    if (!drag.active) {
        return false;
    }
    // Giving the mouse back clears the hover; the selection is still applied.
    ClearHover(model);
    drag.active = 0;
    // Decided once for the whole selection: with two of three cells connected, only the third row
    // changes; with all three connected, all three rows are cleared. Asked again per entry, the
    // answer would flip after the first row is cleared.
    const bool allConnected = AllConnected(model, drag.selection);
    // By index and by value: a handler may change the model between two entries.
    for (std::size_t k = 0; k < drag.selection.size(); ++k) {
        const PatchCell entry = drag.selection[k];
        if (!Applicable(model, entry)) {
            continue;
        }
        if (allConnected) {
            model.DisconnectRow(entry.row, kDisconnectedText);
            fire(entry.row, -1, -1);
        } else if (!model.IsTarget(entry)) {
            model.ConnectRow(entry.row, entry.field, entry.column);
            fire(entry.row, entry.field, entry.column);
        }
    }
    return true;
}

bool DropDrag(PatchPanelModel& model) {
    if (!model.Drag().active) {
        return false;
    }
    model.Drag().active = 0;
    ClearHover(model);
    return true;
}

void UpdateDragSelection(PatchPanelModel& model) {
    const bool built = NoThrow(false, [&] {
        BuildSelection(model);
        return true;
    });
    if (!built) {
        model.Drag().selection.clear();  // a selection that cannot be held selects nothing
    }
}

namespace {

void BuildSelection(PatchPanelModel& model) {
    PatchDragState& drag = model.Drag();
    const PatchCell S = drag.start;
    const PatchCell E = drag.end;
    drag.selection.clear();
    // A dispatch call may have removed either end since it was hit.
    if (!model.IsCell(S) || !model.IsCell(E)) {
        return;
    }
    const std::int64_t dr = std::int64_t{E.row} - S.row;
    const std::int64_t dc = model.GetGlobalColumn(E.field, E.column) - model.GetGlobalColumn(S.field, S.column);
    const std::int64_t e = std::llabs(dr);
    const std::int64_t m = std::llabs(dc);
    // A straight run needs more than twice as many rows as columns: 5 down and 2 across gives six
    // cells, all in the start column.
    if (e > 2 * m) {
        for (std::int32_t r = std::min(S.row, E.row); r <= std::max(S.row, E.row); ++r) {
            drag.selection.push_back(CellAt(model, r, S.field, S.column));
        }
    } else if (m > 2 * e) {
        // The sideways case selects a single cell, as a row holds one target: 1 down and 3 across
        // picks the end column on the start row.
        drag.selection.push_back(CellAt(model, S.row, E.field, E.column));
    } else {
        drag.selection.push_back(S);
        std::int32_t row = S.row;
        std::int64_t global = model.GetGlobalColumn(S.field, S.column);
        // In between, the selection is a diagonal from the start: 3 down and 2 across gives three
        // cells, ending one row short of the end cell. Equal ends select just the start.
        for (std::int64_t step = 0; step < std::min(m, e); ++step) {
            row += dr >= 0 ? 1 : -1;
            global += dc >= 0 ? 1 : -1;
            // Global order skips fields without columns.
            const std::int32_t field = model.FieldOfGlobalColumn(global);
            const auto column = static_cast<std::int32_t>(global - model.GetGlobalColumn(field, 0));
            drag.selection.push_back(CellAt(model, row, field, column));
        }
    }
}

}  // namespace

}  // namespace silta::patchpanel
