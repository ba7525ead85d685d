/*
 * Maps points of the panel to lever or switch columns, and heights to lever values. The hit tests
 * share the layout's pitch and return -1 outside their box. LeverValueFromY scales the height,
 * snaps it to a table entry or clamps it to the linear range, then applies the PAD limits and
 * narrows to 16 bits last.
 */
#include "controls/gainpanel/logic/gain_panel_hit_test.h"

#include <algorithm>
#include <limits>

namespace silta::gainpanel {

namespace {

int16_t ClampTo16(int64_t value) {
    return static_cast<int16_t>(std::clamp<int64_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// Right and bottom edges are exclusive. With AreaLeft 10 and a pitch of 20, x = 29 gives column 0
// and x = 30 gives column 1.
int HitTestRow(const GainPanelLayout& layout, bool exists, int rowTop, int x, int y) {
    if (!exists || x < layout.AreaLeft() || x >= layout.AreaRight() || y < rowTop ||
        y >= rowTop + layout.size.SwitchH) {
        return -1;
    }
    return (x - layout.AreaLeft()) / layout.size.LeverPitch;
}

}  // namespace

int NearestPosition(const GainLever& lever, int64_t raw) {
    const int first = lever.PositionValue(0);
    if (raw < first) {
        return first;
    }
    int i = 0;
    // Needs entries in ascending order, and stops at the first one not below raw or at the last
    // index. With entries 0, 10 and 20, raw 14 stops at 20 but is nearer to 10 (4 against 6); raw
    // 15 is a tie and gives 20.
    while (i < lever.steps && lever.PositionValue(i) < raw) {
        ++i;
    }
    const int upper = lever.PositionValue(i);
    if (i > 0) {
        const int lower = lever.PositionValue(i - 1);
        if (raw - lower < upper - raw) {
            return lower;
        }
    }
    return upper;
}

int16_t LeverValueFromY(const GainPanelLayout& layout, const GainLever& lever, const PadSwitch* pad, int y) {
    const int64_t area = layout.AreaHeight();
    int64_t value = 0;
    if (!lever.positions.empty()) {
        const int64_t first = lever.PositionValue(0);
        const int64_t span = lever.PositionValue(lever.steps) - first + 1;
        // A table whose last entry lies one below its first has no span: take the bottom.
        const int64_t raw = span == 0 ? first : (layout.AreaBottom() - int64_t{y}) * span / area + first;
        value = NearestPosition(lever, raw);
    } else {
        const int64_t steps = lever.steps;
        // The area is split into steps + 1 equal bands, the top one being the highest value. With
        // a height of 100, 9 steps of 1 and start 0, 55 pixels below the top gives 9 - 550 / 100 =
        // 4. At 100 pixels the result is -1, which the clamp raises to 0.
        value = (steps - (int64_t{y} - layout.AreaTop()) * (steps + 1) / area) * lever.step + lever.start;
        const int64_t top = int64_t{lever.start} + steps * lever.step;
        value = std::clamp<int64_t>(value, lever.start, top);
    }
    // Applied after snapping, so the result can be a limit that is not a table entry. A PAD that
    // is on only caps the value, and one that is off only raises it.
    if (pad != nullptr && pad->enabled && pad->limits) {
        if (pad->state && value > pad->upperLimit) {
            value = pad->upperLimit;
        } else if (!pad->state && value < pad->lowerLimit) {
            value = pad->lowerLimit;
        }
    }
    return ClampTo16(value);
}

int HitTestLever(const GainPanelLayout& layout, int x, int y) {
    if (x < layout.AreaLeft() || x >= layout.AreaRight() || y < layout.AreaTop() || y >= layout.AreaBottom()) {
        return -1;
    }
    return (x - layout.AreaLeft()) / layout.size.LeverPitch;
}

int HitTestPADRow(const GainPanelLayout& layout, int x, int y) {
    return HitTestRow(layout, layout.pads, layout.PadRowTop(), x, y);
}

int HitTestPhantomRow(const GainPanelLayout& layout, int x, int y) {
    return HitTestRow(layout, layout.phantoms, layout.PhantomRowTop(), x, y);
}

}  // namespace silta::gainpanel
