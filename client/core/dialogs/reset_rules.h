#pragma once
// The reset dialog without its window: which settings each device slot resets, the row
// and column "All" buttons, and applying the choice to an offline network.

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/traits/device_type_code.h"

namespace silta {

class CSiltaNetwork;

enum class ResetColumn : uint8_t { Names, Gain, Pad, Phantom, Matrix };
inline constexpr int kResetColumnCount = 5;

// The type sets the reset acts on.
bool ResetTypeHasGain(DeviceTypeCode type);
bool ResetTypeHasPhantom(DeviceTypeCode type);
bool ResetTypeHasPad(DeviceTypeCode type);
bool ResetTypeHasRoutableOutputs(DeviceTypeCode type);

// The PAD's gain ceiling: a PAD reset lowers a higher gain to it.
inline constexpr int8_t kResetPadGainCeiling = 51;

class CSiltaResetChoice {
public:
    static constexpr int kSlots = 24;

    // Which slots hold a device; the caller holds the lock.
    explicit CSiltaResetChoice(const CSiltaNetwork& network);

    bool Present(int slot) const { return present_[size_t(slot)]; }
    bool Checked(int slot, ResetColumn column) const { return boxes_[size_t(slot)][size_t(column)]; }
    void SetChecked(int slot, ResetColumn column, bool on);
    // All five checked: clear them, else check all five.
    void RowAll(int slot);
    // Checked in every present slot: clear it there, else check it there; empty slots
    // are left alone.
    void ColumnAll(ResetColumn column);
    // Resets the chosen settings of every present device; no change flags (offline only).
    // The caller holds the lock.
    void Apply(CSiltaNetwork& network) const;

private:
    std::array<std::array<bool, kResetColumnCount>, kSlots> boxes_{};
    std::array<bool, kSlots> present_{};
};

}  // namespace silta
