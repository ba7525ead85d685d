/*
 * Computes a level meter as a list of fills and lines instead of drawing it. A reading is turned
 * into the 0..60 scale, SetLevel stores it in the state and tells whether to repaint, and
 * PlanLevelMeter then lays out the box, bar, over-range part and ticks from that state. Order
 * within a plan matters, because later fills cover earlier ones and lines cover fills.
 */
#include "client/core/pages/level_meter_rules.h"

#include <algorithm>

namespace silta {

namespace {
// One pixel of border and one pixel of gap on each side.
constexpr int kInset = 2;
constexpr int kTicks = 6;
}  // namespace

uint32_t FixedColourRgb(PaintColour colour) {
    switch (colour) {
    case PaintColour::Green: return 0x00FF00;
    case PaintColour::Yellow: return 0xFFFF00;
    case PaintColour::Red: return 0xFF0000;
    default: return 0;
    }
}

PaintColour ColourAtPixel(const PaintPlan& plan, int x, int y) {
    PaintColour colour = PaintColour::ButtonFace;
    for (const PaintRect& r : plan.fills)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) colour = r.colour;
    for (const PaintLine& l : plan.lines)
        if (x >= std::min(l.x1, l.x2) && x <= std::max(l.x1, l.x2) && y >= std::min(l.y1, l.y2) &&
            y <= std::max(l.y1, l.y2))
            colour = l.colour;
    return colour;
}

void AddSunkenBox(PaintPlan& plan, int left, int top, int width, int height) {
    // Lines include their end pixel while fills exclude it, hence the -1 here and not in the fill.
    const int right = left + width - 1;
    const int bottom = top + height - 1;
    plan.fills.push_back({left, top, left + width, top + height, PaintColour::ButtonFace});
    plan.lines.push_back({left, top, right, top, PaintColour::ButtonShadow});
    plan.lines.push_back({left, top, left, bottom, PaintColour::ButtonShadow});
    // Drawn after the shadow lines, so the top right and bottom left corners end up in highlight.
    plan.lines.push_back({left, bottom, right, bottom, PaintColour::ButtonHighlight});
    plan.lines.push_back({right, top, right, bottom, PaintColour::ButtonHighlight});
}

// From the frame's bottom - 2 up to, not including, the inner bottom - height / 3.
void AddTicks(PaintPlan& plan, int height, int pitch) {
    const int from = height - kInset;
    // Both ends are drawn, so + 1 keeps the tick height / 3 pixels long: height 12 runs from 10 to
    // 7, four pixels.
    const int to = height - kInset - height / 3 + 1;
    for (int k = 1; k <= kTicks; ++k) {
        const int x = kInset + k * pitch - 2;
        plan.lines.push_back({x, from, x, to, PaintColour::ButtonHighlight});
        plan.lines.push_back({x + 1, from, x + 1, to, PaintColour::ButtonShadow});
    }
}

SetLevelResult SetLevel(LevelMeterState& state, bool over, int value) {
    if (state.over == over && state.value == value) return {true, false};
    state.over = over;
    state.value = std::clamp(value, 0, LevelMeterState::kMaximum);
    // A value of 70 is stored as 60, and the mismatch is what makes ok false.
    return {state.value == value, true};
}

MeterReading GetMeterReading(bool levelsEnabled, int8_t level, uint8_t overWarning) {
    if (!levelsEnabled) return {0, false};
    // A level of -20 dB reads 40. The sum is not clamped here; SetLevel does that.
    return {level + LevelMeterState::kMaximum, overWarning != 0};
}

int ClampWarningLevel(int64_t warningLevel) {
    // Clamped in 64 bits before narrowing, so a very large option cannot wrap into the range.
    return int(std::clamp<int64_t>(warningLevel, 0, LevelMeterState::kMaximum));
}

PaintPlan PlanLevelMeter(int width, int height, const LevelMeterState& state) {
    PaintPlan plan;
    AddSunkenBox(plan, 0, 0, width, height);
    const int left = kInset;
    const int top = kInset;
    const int bottom = height - kInset;
    const int w = width - 2 * kInset;
    // A box too small for an inner area keeps just its border and fill.
    if (w <= 0 || bottom <= top) return plan;
    const int part = w / 7;
    // At width 46 the inner width is 42, a part is 6 and this is 5. A full bar ends at 2 + 36 = 38
    // and red starts at 39, which leaves a one-pixel gap.
    const int seventh = w - 6 * part - 1;
    const int maximum = LevelMeterState::kMaximum;
    const int value = std::clamp(state.value, 0, maximum);
    const int barEnd = left + part * value * 6 / maximum;
    if (barEnd > left) plan.fills.push_back({left, top, barEnd, bottom, PaintColour::Green});
    if (value >= state.warning) {
        const int warningStart = left + part * state.warning * 6 / maximum;
        // Laid over the green. At width 46 and warning 50 yellow starts at 32; value 50 ends the
        // bar at 32 too, so yellow first shows above it.
        if (barEnd > warningStart) plan.fills.push_back({warningStart, top, barEnd, bottom, PaintColour::Yellow});
    }
    if (state.over) plan.fills.push_back({left + w - seventh, top, left + w, bottom, PaintColour::Red});
    AddTicks(plan, height, part);
    return plan;
}

}  // namespace silta
