/*
 * Computes where a lever's knob stands and which colour row it uses, and formats the lever's value
 * and the hover lines as text.
 */
#include "controls/gainpanel/logic/gain_panel_knob.h"

#include <algorithm>
#include <cstdint>

namespace silta::gainpanel {

KnobPlace PlaceKnob(const GainPanelLayout& layout, const GainLever& lever) {
    const int64_t rise = int64_t{lever.value} - lever.start;
    const int64_t travel = layout.AreaHeight() - layout.size.KnobH;
    // Integer division sorts the steps into colour rows, with row 5 at the bottom of the range.
    // With 11 steps of 1 and colourSteps 5, a rise of 6 gives 5 - 6 * 6 / 12 = 2, and a rise of 11
    // gives 0.
    int64_t row = 5 - (rise / lever.step) * (lever.colourSteps + 1) / (lever.steps + 1);
    int64_t offset = 0;
    if (!lever.positions.empty()) {
        const int64_t span = int64_t{lever.Highest()} - lever.start;
        offset = span == 0 ? 0 : rise * travel / span;
    } else {
        // Multiplying by the travel first keeps the pixels that dividing first would round away; a
        // rise of steps * step gives the full travel.
        offset = (rise * travel / lever.step) / lever.steps;
    }
    KnobPlace place;
    place.colourRow = static_cast<int>(std::clamp<int64_t>(row, 0, 5));
    place.top = static_cast<int>(layout.AreaBottom() - layout.size.KnobH - offset);
    return place;
}

std::string SignedText(int value) {
    if (value == 0) {
        return "0";
    }
    // Only the plus is added here, as to_string already writes the minus.
    return (value > 0 ? "+" : "") + std::to_string(value);
}

std::string LeverValueText(const GainLever& lever) { return lever.InRange() ? SignedText(lever.value) : "?"; }

HoverLines HoverText(const GainLever& lever, int hoverValue, bool inputs) {
    HoverLines lines;
    lines.hover = SignedText(hoverValue);
    if (lever.InRange()) {
        lines.current = SignedText(lever.value);
        lines.level = SignedText(inputs ? 18 - lever.value : 18 + lever.value);
    } else {
        lines.current = "?";
        lines.level = "?";
    }
    return lines;
}

}  // namespace silta::gainpanel
