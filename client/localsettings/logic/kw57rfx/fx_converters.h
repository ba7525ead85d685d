#pragma once
// The sample-rate converters of the Z4R-FX SRC models: which of the eight converters port
// "FX" can use with its module kind and layout, and the toggle of a group of four.

#include <array>
#include <cstdint>

namespace silta {

struct CKw57FxConverterEnabling {
    uint8_t enabled = 0;  // bit k: converter k + 1
    bool toggleLow = false;   // "Toggle 1-4"
    bool toggleHigh = false;  // "Toggle 5-8"
};

// From port FX's selected kind and layout (255: no selection).
CKw57FxConverterEnabling Kw57FxConverterEnabling(uint8_t fxKind, uint8_t fxLayout);

// Toggles the four converters of `group` (0: 1-4, 1: 5-8) in `mask`: all on when fewer than
// two of them are on, else all off.
uint8_t ToggleKw57FxConverterGroup(uint8_t mask, int group);

}  // namespace silta
