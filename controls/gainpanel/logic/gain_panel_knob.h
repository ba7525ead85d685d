#pragma once
// Where a lever's knob stands and what the panel writes: value texts and the hover box lines.

#include "controls/gainpanel/logic/gain_panel_layout.h"
#include "controls/gainpanel/logic/gain_panel_parts.h"

#include <string>

namespace silta::gainpanel {

struct KnobPlace {
    int colourRow = 5;  // knob image 0 to 5 of the atlas column
    int top = 0;        // y of the knob's top edge
};

// The knob of an in-range lever (see GainLever::InRange); the colour row is held to 0..5, and a
// position table without span puts the knob at the bottom.
[[nodiscard]] KnobPlace PlaceKnob(const GainPanelLayout& layout, const GainLever& lever);

// "%+d" of a value, "0" for zero.
[[nodiscard]] std::string SignedText(int value);

// The text over a lever: its value, or "?" when the knob cannot show it.
[[nodiscard]] std::string LeverValueText(const GainLever& lever);

// The three lines of the hover box and their units.
struct HoverLines {
    std::string hover;    // the value under the pointer
    std::string current;  // the lever's value, "?" out of range
    std::string level;    // the resulting level, "?" out of range
};
inline constexpr const char* kHoverUnits[3] = {" dB", " dB", " dBu"};

// An inputs level is 18 - value, an outputs level 18 + value.
[[nodiscard]] HoverLines HoverText(const GainLever& lever, int hoverValue, bool inputs);

}  // namespace silta::gainpanel
