/*
 * Holds the panel's configuration and routing and keeps its parallel containers in step. Rows pair
 * with row labels, fields with their start columns, and the matrix is addressed by row and global
 * column, so SetDimensions and SetFieldColumns resize them together. CountColumns then derives the
 * starts and the total that Geometry, GetGlobalColumn and FieldOfGlobalColumn rely on. Allocating
 * setters do their work inside NoThrow. A row's target is stored as plain indices, so readers
 * check it with HasTarget before using it.
 */
#include "controls/patchpanel/logic/patch_panel_model.h"

#include "controls/patchpanel/logic/no_throw.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <utility>

namespace silta::patchpanel {

namespace {

std::int32_t Saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

PatchPanelModel::PatchPanelModel() = default;

bool PatchPanelModel::SetDimensions(std::int32_t rows, std::int32_t fields) {
    const bool clamped = rows < 0 || fields < 0;
    const std::int32_t R = std::max(rows, 0);
    const std::int32_t F = std::max(fields, 0);
    // The start at this index is the column total of the fields that are kept: with starts 0, 8,
    // 24 and F = 1 it is 8.
    if (!TargetBitMatrix::Fits(fieldStarts_[static_cast<std::size_t>(std::min(F, fieldCount_))], R)) {
        return false;
    }
    const bool applied = NoThrow(false, [&] {
        // Built aside and swapped in, so a failure leaves the control as it was.
        std::vector<PatchRow> newRows(rows_.begin(), rows_.begin() + std::min(R, rowCount_));
        newRows.resize(static_cast<std::size_t>(R));
        std::vector<std::u16string> newLabels(rowLabels_.begin(), rowLabels_.begin() + std::min(R, rowCount_));
        newLabels.resize(static_cast<std::size_t>(R));
        std::vector<PatchField> newFields;
        newFields.reserve(static_cast<std::size_t>(F));
        std::vector<std::int64_t> newStarts{0};
        newStarts.reserve(static_cast<std::size_t>(F) + 1);
        for (std::int32_t f = 0; f < F; ++f) {
            if (f < fieldCount_) {
                // Stripes and splitters do not survive a new configuration.
                PatchField& kept = newFields.emplace_back();
                kept.columns = fields_[f].columns;
                kept.data = fields_[f].data;
                kept.label = fields_[f].label;
                kept.hoverText = fields_[f].hoverText;
                kept.columnLabels = fields_[f].columnLabels;
            } else {
                newFields.emplace_back();
            }
            newStarts.push_back(newStarts.back() + newFields.back().columns);
        }
        // The total is narrowed into the 32-bit columnCount_, so a larger one is refused before
        // anything is replaced.
        if (newStarts.back() > std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        // The last step that can fail. The swaps and assignments after it do not throw, so rows,
        // labels, fields and starts change together.
        if (!matrix_.Resize(newStarts.back(), R, false)) {
            return false;
        }
        rows_.swap(newRows);
        rowLabels_.swap(newLabels);
        fields_.swap(newFields);
        fieldStarts_.swap(newStarts);
        rowCount_ = R;
        fieldCount_ = F;
        CountColumns();
        return true;
    });
    return applied && !clamped;
}

// An unknown field gives -1, which a caller cannot tell from a stored -1.
std::int32_t PatchPanelModel::GetFieldData(std::int32_t field) const {
    return IsField(field) ? fields_[field].data : -1;
}

bool PatchPanelModel::SetTarget(std::int32_t row, std::int32_t field, std::int32_t column) {
    if (!IsRow(row)) {
        return false;
    }
    PatchRow& target = rows_[row];
    if (IsField(field) && column >= 0 && column < fields_[field].columns) {
        target.targetField = field;
        target.targetColumn = column;
    } else {
        // A field or column outside the panel is not an error: it clears the row's target, and the
        // call still returns true. Only an unknown row is refused.
        target.targetField = -1;
        target.targetColumn = -1;
    }
    target.implicit = 0;
    target.implicitText.clear();
    return true;
}

bool PatchPanelModel::SetColumnLabel(std::int32_t field, std::int32_t column, const PatchText& label) {
    // columnLabels is resized together with columns, so this range check also covers the index
    // into the labels.
    if (!IsField(field) || column < 0 || column >= fields_[field].columns || !label) {
        return false;
    }
    return NoThrow(false, [&] {
        fields_[field].columnLabels[column] = *label;
        return true;
    });
}

bool PatchPanelModel::SetFieldLabel(std::int32_t field, const PatchText& label) {
    if (!IsField(field) || !label) {
        return false;
    }
    return NoThrow(false, [&] {
        fields_[field].label = *label;
        return true;
    });
}

// The result refers to the size table and to fieldStarts_ without copying them, so take a new one
// after SetDimensions or SetFieldColumns.
PatchGeometry PatchPanelModel::Geometry() const {
    return PatchGeometry(Size(), rowCount_, fieldStarts_);
}

std::int32_t PatchPanelModel::GetWidth() const {
    const PatchGeometry geometry = Geometry();
    // The geometry is computed for the horizontal layout, so in vertical mode its height is the
    // control's width.
    return Saturate(vertical_ ? geometry.PreferredHeight() : geometry.PreferredWidth());
}

std::int32_t PatchPanelModel::GetHeight() const {
    const PatchGeometry geometry = Geometry();
    return Saturate(vertical_ ? geometry.PreferredWidth() : geometry.PreferredHeight());
}

bool PatchPanelModel::SetSize(std::int32_t index) {
    // Size() indexes the table with this value unchecked, so the range has to be enforced here.
    if (index < 0 || index >= kPatchSizeCount) {
        return false;
    }
    sizeIndex_ = index;
    return true;
}

bool PatchPanelModel::SetFieldData(std::int32_t field, std::int32_t data) {
    if (!IsField(field)) {
        return false;
    }
    fields_[field].data = data;
    return true;
}

bool PatchPanelModel::SetFieldColumns(std::int32_t field, std::int32_t columns) {
    if (!IsField(field) || columns < 0) {
        return false;
    }
    // The other fields keep their columns: with 24 in total, taking one field from 8 to 12 gives
    // 28. The sum is 64-bit so that it cannot overflow before the check.
    const std::int64_t total = std::int64_t{columnCount_} - fields_[field].columns + columns;
    if (total > std::numeric_limits<std::int32_t>::max() || !TargetBitMatrix::Fits(total, rowCount_)) {
        return false;
    }
    return NoThrow(false, [&] {
        std::vector<std::u16string> labels(fields_[field].columnLabels.begin(),
                                           fields_[field].columnLabels.begin() +
                                               std::min(columns, fields_[field].columns));
        labels.resize(static_cast<std::size_t>(columns));
        // The new labels are complete before the matrix is resized, so a failed allocation for
        // them leaves the field untouched.
        if (!matrix_.Resize(total, rowCount_, true)) {
            return false;
        }
        fields_[field].columnLabels.swap(labels);
        fields_[field].columns = columns;
        CountColumns();
        return true;
    });
}

bool PatchPanelModel::SetRowLabel(std::int32_t row, const PatchText& label) {
    if (!IsRow(row) || !label) {
        return false;
    }
    return NoThrow(false, [&] {
        rowLabels_[row] = *label;
        return true;
    });
}

bool PatchPanelModel::SetTargetImplicit(std::int32_t row, const PatchText& text) {
    if (!IsRow(row)) {
        return false;
    }
    return NoThrow(false, [&] {
        // The text is copied before the row is changed, so running out of memory cannot leave a
        // row half updated. An absent text is stored as an empty one.
        std::u16string copy = text.value_or(std::u16string());
        PatchRow& target = rows_[row];
        target.targetField = -1;
        target.targetColumn = -1;
        target.implicit = 1;
        target.implicitText.swap(copy);
        return true;
    });
}

bool PatchPanelModel::SetFieldTTText(std::int32_t field, const PatchText& text) {
    if (!IsField(field) || !text) {
        return false;
    }
    return NoThrow(false, [&] {
        fields_[field].hoverText = *text;
        return true;
    });
}

void PatchPanelModel::SetTTText(const PatchText& text) {
    (void)NoThrow(false, [&] {
        ttText_ = text.value_or(std::u16string());
        return true;
    });
}

bool PatchPanelModel::SetFieldSplitter(std::int32_t field, std::int32_t length) {
    // A segment shorter than one column has no meaning for the numbering.
    if (!IsField(field) || length < 1) {
        return false;
    }
    return NoThrow(false, [&] {
        // Lengths are appended in call order and are not compared with the field's columns.
        // SetDimensions drops them.
        fields_[field].splitters.push_back(length);
        return true;
    });
}

bool PatchPanelModel::SetFieldStripe(std::int32_t field, std::int32_t width, const PatchText& text) {
    if (!IsField(field) || width <= 0) {
        return false;
    }
    const PatchField& target = fields_[field];
    const std::int64_t used = std::accumulate(target.stripes.begin(), target.stripes.end(), std::int64_t{0},
                                              [](std::int64_t sum, const PatchStripe& s) { return sum + s.width; });
    // The stripes of a field may not be wider than its columns together: with 8 columns and
    // stripes of 3 and 4, a width of 1 still fits and 2 is refused.
    if (used + width > target.columns) {
        return false;
    }
    return NoThrow(false, [&] {
        fields_[field].stripes.push_back(PatchStripe{width, text.value_or(std::u16string())});
        return true;
    });
}

bool PatchPanelModel::SetNightMode(bool enabled) {
    // False here means the mode was already set, not that the call failed.
    if (night_ == enabled) {
        return false;
    }
    night_ = enabled;
    return true;
}

bool PatchPanelModel::SetTargetDisabled(std::int32_t row, std::int32_t field, std::int32_t column) {
    // Without this check a column past the field's end would reach its neighbour: with starts 0,
    // 8, 16, column 9 of field 0 is global column 9, which is column 1 of field 1.
    if (!IsCell(row, field, column)) {
        return false;
    }
    return matrix_.Disable(row, GetGlobalColumn(field, column));
}

bool PatchPanelModel::SetVertical(bool enabled) {
    if (vertical_ == enabled) {
        return false;
    }
    vertical_ = enabled;
    return true;
}

// Checks nothing: the field must exist, and a column outside it gives a number that belongs to
// another field or to none.
std::int64_t PatchPanelModel::GetGlobalColumn(std::int32_t field, std::int32_t column) const {
    return fieldStarts_[static_cast<std::size_t>(field)] + column;
}

std::int32_t PatchPanelModel::FieldOfGlobalColumn(std::int64_t globalColumn) const {
    if (globalColumn < 0 || globalColumn >= columnCount_) {
        return -1;
    }
    // The last field starting at or before the column is the one with columns holding it.
    const auto after = std::upper_bound(fieldStarts_.begin(), fieldStarts_.end() - 1, globalColumn);
    // With starts 0, 8, 8, 20, column 8 makes upper_bound stop at index 3, so the result is field
    // 2 and the empty field 1 is skipped. The first start is 0, so the result cannot be negative
    // here.
    return static_cast<std::int32_t>(after - fieldStarts_.begin()) - 1;
}

bool PatchPanelModel::IsCell(std::int32_t row, std::int32_t field, std::int32_t column) const {
    return IsRow(row) && IsField(field) && column >= 0 && column < fields_[field].columns;
}

bool PatchPanelModel::CellEnabled(std::int32_t row, std::int32_t field, std::int32_t column) const {
    // A miss in the hit test has field -1 and so counts as enabled.
    if (!IsField(field)) {
        return true;
    }
    return matrix_.IsEnabled(row, GetGlobalColumn(field, column));
}

bool PatchPanelModel::HasTarget(std::int32_t row) const {
    return IsRow(row) && IsCell(row, rows_[row].targetField, rows_[row].targetColumn);
}

// Compares stored indices only, so on a row without a target a cell with field and column -1
// matches. The release code asks Applicable first, which rules that out.
bool PatchPanelModel::IsTarget(const PatchCell& cell) const {
    return IsRow(cell.row) && rows_[cell.row].targetField == cell.field &&
           rows_[cell.row].targetColumn == cell.column;
}

std::u16string_view PatchPanelModel::TargetLabel(std::int32_t row) const {
    if (!HasTarget(row)) {
        return {};
    }
    const PatchRow& target = rows_[row];
    // The view points into the stored label and is valid only until that label or the field's
    // columns change.
    return fields_[target.targetField].columnLabels[target.targetColumn];
}

// Does not check its arguments; ButtonUp calls it only for entries that passed Applicable. Unlike
// SetTarget it leaves the old implicitText in place and just clears the flag.
void PatchPanelModel::ConnectRow(std::int32_t row, std::int32_t field, std::int32_t column) {
    PatchRow& target = rows_[row];
    target.targetField = field;
    target.targetColumn = column;
    target.implicit = 0;
}

// Leaves the row marked implicit with the given text, whereas clearing it through SetTarget leaves
// neither flag nor text. The row must exist.
void PatchPanelModel::DisconnectRow(std::int32_t row, std::u16string_view implicitText) {
    PatchRow& target = rows_[row];
    target.targetField = -1;
    target.targetColumn = -1;
    target.implicit = 1;
    target.implicitText.assign(implicitText);
}

// Needs fieldStarts_ to hold one entry more than fields_, with 0 in front. Fields of 8, 0 and 12
// columns give starts 0, 8, 8 and the total 20. Callers have already checked that the total fits
// 32 bits.
void PatchPanelModel::CountColumns() {
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        fieldStarts_[f + 1] = fieldStarts_[f] + fields_[f].columns;
    }
    columnCount_ = static_cast<std::int32_t>(fieldStarts_.back());
}

}  // namespace silta::patchpanel
