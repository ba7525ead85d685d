#pragma once
// The patch panel's state and its dispatch contract, without any widget: rows with their
// targets, fields with their columns, labels, stripes and splitters, the enable matrix,
// the flags, and the mouse state that the input handling writes.
//
// Setters return false and change nothing on a bad argument (SetDimensions clamps and
// still applies). A configuration that cannot be allocated leaves everything unchanged
// and returns false; no exception leaves a method.

#include "controls/patchpanel/logic/patch_geometry.h"
#include "controls/patchpanel/logic/patch_panel_size_table.h"
#include "controls/patchpanel/logic/patch_types.h"
#include "controls/patchpanel/logic/target_bit_matrix.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace silta::patchpanel {

class PatchPanelModel {
public:
    PatchPanelModel();

    // Dispatch contract.
    [[nodiscard]] bool SetDimensions(std::int32_t rows, std::int32_t fields);
    [[nodiscard]] std::int32_t GetFieldData(std::int32_t field) const;
    [[nodiscard]] bool SetTarget(std::int32_t row, std::int32_t field, std::int32_t column);
    [[nodiscard]] bool SetColumnLabel(std::int32_t field, std::int32_t column, const PatchText& label);
    [[nodiscard]] bool SetFieldLabel(std::int32_t field, const PatchText& label);
    [[nodiscard]] std::int32_t GetWidth() const;
    [[nodiscard]] std::int32_t GetHeight() const;
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    [[nodiscard]] bool SetSize(std::int32_t index);
    [[nodiscard]] bool SetFieldData(std::int32_t field, std::int32_t data);
    [[nodiscard]] bool SetFieldColumns(std::int32_t field, std::int32_t columns);
    [[nodiscard]] std::int32_t GetFields() const { return fieldCount_; }
    [[nodiscard]] bool SetRowLabel(std::int32_t row, const PatchText& label);
    [[nodiscard]] bool SetTargetImplicit(std::int32_t row, const PatchText& text);
    [[nodiscard]] bool SetFieldTTText(std::int32_t field, const PatchText& text);
    void SetTTText(const PatchText& text);
    [[nodiscard]] bool SetFieldSplitter(std::int32_t field, std::int32_t length);
    [[nodiscard]] bool SetFieldStripe(std::int32_t field, std::int32_t width, const PatchText& text);
    void SetProtection(bool enabled) { protection_ = enabled; }
    // True when the mode changed (the strips are reloaded and the panel repainted).
    [[nodiscard]] bool SetNightMode(bool enabled);
    [[nodiscard]] bool SetTargetDisabled(std::int32_t row, std::int32_t field, std::int32_t column);
    // True when the orientation changed.
    [[nodiscard]] bool SetVertical(bool enabled);

    // Reading.
    [[nodiscard]] std::int32_t RowCount() const { return rowCount_; }
    [[nodiscard]] std::int32_t FieldCount() const { return fieldCount_; }
    [[nodiscard]] std::int32_t ColumnCount() const { return columnCount_; }
    [[nodiscard]] const std::vector<PatchRow>& Rows() const { return rows_; }
    [[nodiscard]] const std::vector<PatchField>& Fields() const { return fields_; }
    [[nodiscard]] const std::vector<std::u16string>& RowLabels() const { return rowLabels_; }
    [[nodiscard]] const std::u16string& TTText() const { return ttText_; }
    [[nodiscard]] const TargetBitMatrix& Matrix() const { return matrix_; }
    [[nodiscard]] bool Enabled() const { return enabled_; }
    [[nodiscard]] bool Protected() const { return protection_; }
    [[nodiscard]] bool Night() const { return night_; }
    [[nodiscard]] bool Vertical() const { return vertical_; }
    [[nodiscard]] std::int32_t SizeIndex() const { return sizeIndex_; }
    [[nodiscard]] const PatchPanelSize& Size() const { return PatchPanelSizeTable[sizeIndex_]; }
    [[nodiscard]] PatchGeometry Geometry() const;

    [[nodiscard]] std::int64_t GetGlobalColumn(std::int32_t field, std::int32_t column) const;
    // The field holding a global column (skipping fields without columns), -1 outside.
    [[nodiscard]] std::int32_t FieldOfGlobalColumn(std::int64_t globalColumn) const;
    [[nodiscard]] bool IsCell(std::int32_t row, std::int32_t field, std::int32_t column) const;
    [[nodiscard]] bool IsCell(const PatchCell& cell) const { return IsCell(cell.row, cell.field, cell.column); }
    // The cell's enable bit; cells outside the matrix count as enabled.
    [[nodiscard]] bool CellEnabled(std::int32_t row, std::int32_t field, std::int32_t column) const;
    // Whether the row's target names an existing cell; a target left behind by a shrink
    // stays stored and shows as unconnected.
    [[nodiscard]] bool HasTarget(std::int32_t row) const;
    [[nodiscard]] bool IsTarget(const PatchCell& cell) const;
    // The label of the row's target column, empty without a target.
    [[nodiscard]] std::u16string_view TargetLabel(std::int32_t row) const;

    // Mouse state and the routing the mouse applies.
    [[nodiscard]] const PatchCell& Hover() const { return hover_; }
    [[nodiscard]] PatchCell& Hover() { return hover_; }
    [[nodiscard]] const PatchPoint& Mouse() const { return mouse_; }
    [[nodiscard]] PatchPoint& Mouse() { return mouse_; }
    [[nodiscard]] const PatchDragState& Drag() const { return drag_; }
    [[nodiscard]] PatchDragState& Drag() { return drag_; }
    void ConnectRow(std::int32_t row, std::int32_t field, std::int32_t column);
    void DisconnectRow(std::int32_t row, std::u16string_view implicitText);

private:
    [[nodiscard]] bool IsRow(std::int32_t row) const { return row >= 0 && row < rowCount_; }
    [[nodiscard]] bool IsField(std::int32_t field) const { return field >= 0 && field < fieldCount_; }
    void CountColumns();

    std::int32_t fieldCount_ = 0;
    std::int32_t columnCount_ = 0;
    std::int32_t rowCount_ = 0;
    PatchCell hover_;
    std::vector<PatchRow> rows_;
    std::vector<PatchField> fields_;
    std::vector<std::u16string> rowLabels_;
    // First global column of each field, then the total: kept with the column counts.
    std::vector<std::int64_t> fieldStarts_{0};
    PatchPoint mouse_;
    TargetBitMatrix matrix_;
    bool enabled_ = true;
    bool protection_ = false;
    bool night_ = false;
    bool vertical_ = false;
    std::int32_t sizeIndex_ = kPatchDefaultSize;
    std::u16string ttText_;
    PatchDragState drag_;
};

}  // namespace silta::patchpanel
