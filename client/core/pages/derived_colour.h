#pragma once
// The colours a custom-look button paints with, from the face colour its owner chose.
// Colours are 0x00BBGGRR words, as the document's device colours are.

#include <algorithm>
#include <cstdint>

namespace silta {

// One channel of the derived face colour: 0 becomes 35 and 255 becomes 242, so the face
// never reaches black or white and its light and dark variants stay in range.
constexpr uint8_t DerivedFaceChannel(uint8_t c) { return uint8_t(35 + c * 207 / 255); }

constexpr uint8_t ColourChannel(uint32_t colour, int shift) { return uint8_t((colour >> shift) & 0xFFu); }

constexpr uint32_t MakeColour(uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(r) | (uint32_t(g) << 8) | (uint32_t(b) << 16);
}

constexpr uint32_t DerivedFaceColour(uint32_t face) {
    return MakeColour(DerivedFaceChannel(ColourChannel(face, 0)), DerivedFaceChannel(ColourChannel(face, 8)),
                      DerivedFaceChannel(ColourChannel(face, 16)));
}

namespace detail {
// Every channel times (m + delta) / m, m the largest channel; m is at least 35 for a
// derived colour, so the light variant ends at 255 and the dark one at 0.
constexpr uint32_t ScaleByLargest(uint32_t derived, int delta) {
    const int r = ColourChannel(derived, 0);
    const int g = ColourChannel(derived, 8);
    const int b = ColourChannel(derived, 16);
    const int m = std::max({r, g, b});
    if (m == 0) return derived;
    const auto scale = [&](int c) { return uint8_t(std::clamp(c * (m + delta) / m, 0, 255)); };
    return MakeColour(scale(r), scale(g), scale(b));
}
}  // namespace detail

// The two ends of the face gradient, from a derived colour.
constexpr uint32_t LightFaceVariant(uint32_t derived) { return detail::ScaleByLargest(derived, 13); }
constexpr uint32_t DarkFaceVariant(uint32_t derived) { return detail::ScaleByLargest(derived, -35); }

}  // namespace silta
