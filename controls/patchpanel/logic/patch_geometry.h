#pragma once
// Positions of the patch panel in horizontal coordinates (vertical mode exchanges x and y).
// Everything is 64-bit: the formulas multiply counts by pixel pitches.

#include "controls/patchpanel/logic/patch_panel_size_table.h"

#include <cstdint>
#include <optional>
#include <span>

namespace silta::patchpanel {

// Left and top included, right and bottom excluded.
struct PatchRect {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
};

struct PatchRange {
    std::int64_t first = 0;
    std::int64_t last = -1;  // inclusive; empty when last < first
    [[nodiscard]] bool Empty() const { return last < first; }
};

class PatchGeometry {
public:
    // `fieldStarts` holds the first global column of each field and, last, the total count.
    PatchGeometry(const PatchPanelSize& size, std::int64_t rows, std::span<const std::int64_t> fieldStarts);

    [[nodiscard]] const PatchPanelSize& Size() const { return size_; }
    [[nodiscard]] std::int64_t Rows() const { return rows_; }
    [[nodiscard]] std::int64_t Fields() const { return static_cast<std::int64_t>(starts_.size()) - 1; }
    [[nodiscard]] std::int64_t Columns() const { return starts_.back(); }
    [[nodiscard]] std::int64_t FieldStart(std::int64_t field) const { return starts_[field]; }
    [[nodiscard]] std::int64_t FieldColumns(std::int64_t field) const { return starts_[field + 1] - starts_[field]; }

    [[nodiscard]] std::int64_t ColumnLeft(std::int64_t field, std::int64_t globalColumn) const;
    [[nodiscard]] std::int64_t RowTop(std::int64_t row) const;
    // Right edge of a field's span as the layout gives it (field labels).
    [[nodiscard]] std::int64_t FieldRight(std::int64_t field) const;
    // The grid rectangle of the layout formulas.
    [[nodiscard]] PatchRect GridRect() const;
    // A rectangle around every cell's whole pitch box; the grid rectangle cuts a group gap
    // off the last row and column when the counts are not multiples of eight.
    [[nodiscard]] PatchRect HitRect() const;
    [[nodiscard]] std::int64_t PreferredWidth() const;
    [[nodiscard]] std::int64_t PreferredHeight() const;

    // The row whose pitch box holds y, none in a gap or outside.
    [[nodiscard]] std::optional<std::int64_t> RowAt(std::int64_t y) const;
    // The global column of `field` whose pitch box holds x.
    [[nodiscard]] std::optional<std::int64_t> ColumnAt(std::int64_t field, std::int64_t x) const;

    // Rows and global columns of a field that may meet [from, to) (generous by one).
    [[nodiscard]] PatchRange RowsBetween(std::int64_t from, std::int64_t to) const;
    [[nodiscard]] PatchRange ColumnsBetween(std::int64_t field, std::int64_t from, std::int64_t to) const;

private:
    const PatchPanelSize& size_;
    std::int64_t rows_;
    std::span<const std::int64_t> starts_;
};

}  // namespace silta::patchpanel
