#pragma once
// The texts the patch panel draws, as pure functions of the model.

#include "controls/patchpanel/logic/patch_panel_model.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace silta::patchpanel {

// The number shown over column `column` of a field: its position within its splitter
// segment, counted from 1.
[[nodiscard]] std::int64_t ColumnNumber(const std::vector<std::int32_t>& splitters, std::int64_t column);

// The digits drawn over a column, bottom line first: the units, then the tens when the
// units are 0, then the hundreds when those are not 0 either.
[[nodiscard]] std::vector<std::u16string> ColumnDigits(std::int64_t number);

// The text in a row's margin: its number, joined by an em dash to its target column's label
// when there is one; the label stands first on even rows (left margin).
[[nodiscard]] std::u16string RowMarginText(std::int32_t row, std::u16string_view targetLabel);

inline constexpr std::array<std::u16string_view, 3> kHoverCaptions = {u"Channel: ", u"Cursor: ", u"Current: "};

// The values of the hover box's three lines for a valid hover cell.
[[nodiscard]] std::array<std::u16string, 3> HoverValues(const PatchPanelModel& model, const PatchCell& hover);

}  // namespace silta::patchpanel
