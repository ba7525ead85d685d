#pragma once
// The two forms a colour takes in this client: the window's 0x00BBGGRR word (as device
// colours and the system colours are kept) and the 0xRRGGBB a macro file writes. The
// widgets turn either into a QColor through client/widgets/colour_word_qt.h.

#include <cstdint>

namespace silta {

// Swaps the red and blue bytes; the same swap goes both ways.
constexpr uint32_t SwapRedBlue(uint32_t colour) {
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}
constexpr uint32_t FileRgbFromColorRef(uint32_t colorRef) { return SwapRedBlue(colorRef & 0xFFFFFFu); }
constexpr uint32_t ColorRefFromFileRgb(uint32_t fileRgb) { return SwapRedBlue(fileRgb & 0xFFFFFFu); }

// A macro button's caption size from a file or the font dialog: 1..256.
constexpr int ClampFontSize(int64_t size) { return size < 1 ? 1 : size > 256 ? 256 : int(size); }

}  // namespace silta
