/*
 * Holds an editable copy of the network's visibility masks, one word per row with bit j for column
 * j. The constructor takes the copy, edits touch only the copy, and Apply writes it back. Device
 * presence is also read once, so later device changes do not alter which boxes are enabled.
 */
#include "client/core/dialogs/matrix_visibility_grid.h"

#include "model/network/network.h"

namespace silta {
namespace {

// Bits 0 to 23, one for each slot.
constexpr uint32_t kAllSlots = (1u << CSiltaVisibilityGrid::kSize) - 1;

}  // namespace

CSiltaVisibilityGrid::CSiltaVisibilityGrid(const CSiltaNetwork& network) {
    for (int i = 0; i < kSize; ++i) {
        boxes_[size_t(i)] = network.matrixVisibility[size_t(i)] & kAllSlots;
        present_[size_t(i)] = network.GetDevice(i) != nullptr;
    }
}

void CSiltaVisibilityGrid::SetChecked(int row, int column, bool on) {
    if (row < 0 || row >= kSize || column < 0 || column >= kSize) return;
    if (on) {
        boxes_[size_t(row)] |= 1u << column;
    } else {
        boxes_[size_t(row)] &= ~(1u << column);
    }
}

bool CSiltaVisibilityGrid::RowAllEnabled(int row) const {
    for (int j = 0; j < kSize; ++j) {
        if (Enabled(row, j)) return true;
    }
    return false;
}

bool CSiltaVisibilityGrid::ColumnAllEnabled(int column) const {
    for (int i = 0; i < kSize; ++i) {
        if (Enabled(i, column)) return true;
    }
    return false;
}

void CSiltaVisibilityGrid::RowAll(int row) {
    // Disabled boxes do not count, so a row without enabled boxes is cleared.
    bool all = true;
    for (int j = 0; j < kSize; ++j) all = all && (!Enabled(row, j) || Checked(row, j));
    for (int j = 0; j < kSize; ++j) SetChecked(row, j, !all);
}

void CSiltaVisibilityGrid::ColumnAll(int column) {
    bool all = true;
    for (int i = 0; i < kSize; ++i) all = all && (!Enabled(i, column) || Checked(i, column));
    for (int i = 0; i < kSize; ++i) SetChecked(i, column, !all);
}

void CSiltaVisibilityGrid::Default() {
    // Row 3 gets every slot bit except bit 3.
    for (int i = 0; i < kSize; ++i) boxes_[size_t(i)] = kAllSlots & ~(1u << i);
}

bool CSiltaVisibilityGrid::Apply(CSiltaNetwork& network) const {
    bool changed = false;
    for (int i = 0; i < kSize; ++i) {
        uint32_t& mask = network.matrixVisibility[size_t(i)];
        // Bits 24 to 31 are kept from the network's mask, since the constructor dropped them from
        // the copy.
        const uint32_t next = (mask & ~kAllSlots) | boxes_[size_t(i)];
        changed = changed || next != mask;
        mask = next;
    }
    return changed;
}

}  // namespace silta
