#pragma once
// Which lever or switch a point of the panel hits, and the lever value a height stands for.

#include "controls/gainpanel/logic/gain_panel_layout.h"
#include "controls/gainpanel/logic/gain_panel_parts.h"

#include <cstdint>

namespace silta::gainpanel {

// The value of `lever` at height y: the nearest position (ties go to the upper entry) with a
// position table, else the linear scale held to the lever's range; then the PAD limits when
// `pad` is given, enabled and limited. Computed wide, stored as 16 bits.
[[nodiscard]] int16_t LeverValueFromY(const GainPanelLayout& layout, const GainLever& lever, const PadSwitch* pad,
                                      int y);

// The nearest table entry to `raw`; ties go to the upper entry.
[[nodiscard]] int NearestPosition(const GainLever& lever, int64_t raw);

// The lever whose pitch box in the lever area holds (x, y), or -1.
[[nodiscard]] int HitTestLever(const GainPanelLayout& layout, int x, int y);
// The switch under (x, y) in the PAD or phantom row, or -1; -1 while the row does not exist.
[[nodiscard]] int HitTestPADRow(const GainPanelLayout& layout, int x, int y);
[[nodiscard]] int HitTestPhantomRow(const GainPanelLayout& layout, int x, int y);

}  // namespace silta::gainpanel
