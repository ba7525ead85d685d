#pragma once
// Mouse input of the patch panel: hit test, hover tracking, drag selection and the release
// that applies it. Pixel positions are the control's client coordinates.

#include "controls/patchpanel/logic/patch_panel_model.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace silta::patchpanel {

// Fired once per row that a release changed: the row's new target, (-1, -1) when cleared.
using ConnectionEvent = std::function<void(std::int32_t row, std::int32_t field, std::int32_t column)>;

// The cell whose pitch box holds (x, y); a miss gives (-1, -1, -1) with enable bit 1.
[[nodiscard]] bool HitTest(const PatchPanelModel& model, std::int32_t x, std::int32_t y, PatchCell& cell);

// Starts a drag when allowed; true when one started (the panel repaints).
[[nodiscard]] bool ButtonDown(PatchPanelModel& model, std::int32_t x, std::int32_t y, bool alt);

// Moves the hover cell and the drag's end; true when the panel should repaint.
[[nodiscard]] bool MouseMove(PatchPanelModel& model, std::int32_t x, std::int32_t y);

// Ends the drag and applies its selection, firing one event per changed row after the row
// holds its new value. The handler may call back into the model: every entry is checked
// against the model as it then is. False when no drag was active.
bool ButtonUp(PatchPanelModel& model, const ConnectionEvent& fire);

// Drops a drag without applying it (the mouse was taken away); true when one was active.
[[nodiscard]] bool DropDrag(PatchPanelModel& model);

// Rebuilds the drag's selection from its start and end cells.
void UpdateDragSelection(PatchPanelModel& model);

// True when every enabled, existing entry already is its row's target.
[[nodiscard]] bool AllConnected(const PatchPanelModel& model, const std::vector<PatchCell>& selection);

// Whether a release would apply this entry now.
[[nodiscard]] bool Applicable(const PatchPanelModel& model, const PatchCell& entry);

}  // namespace silta::patchpanel
