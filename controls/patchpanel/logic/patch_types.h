#pragma once
// The records of the patch panel's model.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace silta::patchpanel {

// A text handed in by the container; nullopt is the null text, which some setters refuse.
using PatchText = std::optional<std::u16string>;

struct PatchCell {
    std::int32_t row = -1;
    std::int32_t field = -1;
    std::int32_t column = -1;
    std::int32_t enable = 1;

    // Row, field and column; the enable bit does not count.
    [[nodiscard]] bool SamePlace(const PatchCell& other) const {
        return row == other.row && field == other.field && column == other.column;
    }
};

struct PatchRow {
    std::int32_t targetField = -1;
    std::int32_t targetColumn = -1;
    std::int32_t implicit = 0;
    std::u16string implicitText;
};

struct PatchStripe {
    std::int32_t width = 1;
    std::u16string text;
};

struct PatchField {
    std::int32_t columns = 0;
    std::int32_t data = -1;
    std::u16string label;
    std::u16string hoverText;
    std::vector<std::u16string> columnLabels;
    std::vector<PatchStripe> stripes;
    std::vector<std::int32_t> splitters;
};

struct PatchDragState {
    std::int32_t active = 0;
    PatchCell start;
    PatchCell end;
    std::vector<PatchCell> selection;

    // The selection first: if it cannot hold the cell, nothing starts.
    void Start(const PatchCell& cell) {
        selection.clear();
        selection.push_back(cell);
        start = cell;
        end = cell;
        active = 1;
    }
};

struct PatchPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

}  // namespace silta::patchpanel
