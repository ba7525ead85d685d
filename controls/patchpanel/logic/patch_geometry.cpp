/*
 * Turns cell indices into pixel positions and back. Both axes add a GroupGap after eight cells,
 * and where a new field begins a FieldGap takes the place of one GroupGap. ColumnLeft and RowTop
 * go from index to pixel; RowAt, ColumnAt and the two range methods go back through IndexAt and
 * IndexAtOrBefore. Columns are numbered across all fields, so the column methods also need the
 * field to place its gaps. The object borrows the size and the field starts, which must outlive
 * it.
 */
#include "controls/patchpanel/logic/patch_geometry.h"

#include <algorithm>

namespace silta::patchpanel {

namespace {

// Inverse of offset = i * pitch + (i / 8) * gap: the index i whose pitch box holds offset.
std::optional<std::int64_t> IndexAt(std::int64_t offset, std::int64_t pitch, std::int64_t gap) {
    if (offset < 0 || pitch <= 0) {
        return std::nullopt;
    }
    // A block is eight pitches plus one gap. With pitch 10 and gap 4 it is 84 long: offset 82
    // gives 82 / 10 = 8, which is the gap, while offset 85 falls on cell 0 of block 1, index 8.
    const std::int64_t block = 8 * pitch + gap;
    const std::int64_t inBlock = (offset % block) / pitch;
    if (inBlock >= 8) {
        return std::nullopt;
    }
    return (offset / block) * 8 + inBlock;
}

// As IndexAt, but a gap gives the index before it and a negative offset gives -1.
std::int64_t IndexAtOrBefore(std::int64_t offset, std::int64_t pitch, std::int64_t gap) {
    if (offset < 0) {
        return -1;
    }
    const std::int64_t block = 8 * pitch + gap;
    // The cap at 7 gives a gap to the last cell of its block: with pitch 10 and gap 4, offset 82
    // yields 7.
    return (offset / block) * 8 + std::min<std::int64_t>((offset % block) / pitch, 7);
}

}  // namespace

PatchGeometry::PatchGeometry(const PatchPanelSize& size, std::int64_t rows, std::span<const std::int64_t> fieldStarts)
    : size_(size), rows_(rows), starts_(fieldStarts) {}

std::int64_t PatchGeometry::ColumnLeft(std::int64_t field, std::int64_t globalColumn) const {
    // With fields of eight columns, global column 8 in field 1 gets 8 / 8 - 1 = 0 group gaps and
    // one field gap.
    return size_.MarginX + globalColumn * size_.PitchX + field * size_.FieldGap +
           (globalColumn / 8 - field) * size_.GroupGap;
}

std::int64_t PatchGeometry::RowTop(std::int64_t row) const {
    return size_.MarginY + row * size_.PitchY + (row / 8) * size_.GroupGap;
}

std::int64_t PatchGeometry::FieldRight(std::int64_t field) const {
    const std::int64_t end = starts_[field + 1];
    return size_.MarginX + end * size_.PitchX + (end / 8 - field - 1) * size_.GroupGap + field * size_.FieldGap;
}

PatchRect PatchGeometry::GridRect() const {
    const std::int64_t T = Columns();
    const std::int64_t F = Fields();
    return {size_.MarginX, size_.MarginY,
            size_.MarginX + T * size_.PitchX + (F - 1) * size_.FieldGap + (T / 8 - F) * size_.GroupGap,
            size_.MarginY + rows_ * size_.PitchY + (rows_ / 8 - 1) * size_.GroupGap};
}

PatchRect PatchGeometry::HitRect() const {
    PatchRect rect = GridRect();
    const std::int64_t T = Columns();
    if (T > 0) {
        // The field holding the last column: the last one with columns.
        std::int64_t last = Fields() - 1;
        while (last > 0 && FieldColumns(last) == 0) {
            --last;
        }
        rect.right = std::max(rect.right, ColumnLeft(last, T - 1) + size_.PitchX);
    }
    if (rows_ > 0) {
        // With 12 rows the grid counts 12 / 8 - 1 = 0 gaps, though row 11 lies behind one, so the
        // bottom moves down by a GroupGap.
        rect.bottom = std::max(rect.bottom, RowTop(rows_ - 1) + size_.PitchY);
    }
    return rect;
}

std::int64_t PatchGeometry::PreferredWidth() const {
    const std::int64_t T = Columns();
    if (T == 0) {
        return 2 * (size_.MarginX + 8 * size_.PitchX);
    }
    const std::int64_t F = Fields();
    return 2 * size_.MarginX + T * size_.PitchX + F * size_.FieldGap + (T / 8 - F) * size_.GroupGap;
}

std::int64_t PatchGeometry::PreferredHeight() const {
    if (Columns() == 0) {
        return 2 * size_.MarginY + 21;
    }
    return size_.MarginY + rows_ * size_.PitchY + (rows_ / 8 - 1) * size_.GroupGap + size_.Band;
}

std::optional<std::int64_t> PatchGeometry::RowAt(std::int64_t y) const {
    const auto row = IndexAt(y - size_.MarginY, size_.PitchY, size_.GroupGap);
    if (!row || *row >= rows_) {
        return std::nullopt;
    }
    return row;
}

std::optional<std::int64_t> PatchGeometry::ColumnAt(std::int64_t field, std::int64_t x) const {
    // Column g of field i starts at base + g * PitchX + (g / 8) * GroupGap.
    const std::int64_t base = size_.MarginX + field * (size_.FieldGap - size_.GroupGap);
    const auto column = IndexAt(x - base, size_.PitchX, size_.GroupGap);
    // The index is global, so one that belongs to another field is refused here, and a field
    // without columns matches nothing.
    if (!column || *column < starts_[field] || *column >= starts_[field + 1]) {
        return std::nullopt;
    }
    return column;
}

PatchRange PatchGeometry::RowsBetween(std::int64_t from, std::int64_t to) const {
    const std::int64_t first = IndexAtOrBefore(from - size_.MarginY, size_.PitchY, size_.GroupGap);
    // The end is excluded, hence the - 1. An interval wholly above the grid gives -1, which makes
    // the range empty.
    const std::int64_t last = IndexAtOrBefore(to - 1 - size_.MarginY, size_.PitchY, size_.GroupGap);
    return {std::max<std::int64_t>(first, 0), std::min(last, rows_ - 1)};
}

PatchRange PatchGeometry::ColumnsBetween(std::int64_t field, std::int64_t from, std::int64_t to) const {
    const std::int64_t base = size_.MarginX + field * (size_.FieldGap - size_.GroupGap);
    const std::int64_t first = IndexAtOrBefore(from - base, size_.PitchX, size_.GroupGap);
    const std::int64_t last = IndexAtOrBefore(to - 1 - base, size_.PitchX, size_.GroupGap);
    return {std::max(first, starts_[field]), std::min(last, starts_[field + 1] - 1)};
}

}  // namespace silta::patchpanel
