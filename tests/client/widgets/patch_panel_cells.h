#pragma once
// Where a cell of the patch panel control lies at the default size (index 4), for tests
// that click the real control.

#include <QPoint>

namespace silta::test {

// The centre of a cell's ball in the control; `global` counts columns over all fields.
inline QPoint PatchCell(int row, int field, int global) {
    constexpr int kMarginX = 127;
    constexpr int kMarginY = 33;
    constexpr int kPitch = 10;
    constexpr int kFieldGap = 22;
    constexpr int kGroupGap = 6;
    constexpr int kBall = 8;
    return {kMarginX + global * kPitch + field * kFieldGap + (global / 8 - field) * kGroupGap + kBall / 2,
            kMarginY + row * kPitch + (row / 8) * kGroupGap + kBall / 2};
}

}  // namespace silta::test
