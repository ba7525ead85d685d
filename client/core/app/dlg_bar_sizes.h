#pragma once
// The docking dialog bar's three sizes (docked across the top or bottom, docked at a
// side, floating), kept in the profile section "BarState-DlgBar<id>".

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace silta {

struct CSiltaBarSize {
    int32_t cx = 200;
    int32_t cy = 200;
    friend bool operator==(const CSiltaBarSize&, const CSiltaBarSize&) = default;
};

struct CSiltaDlgBarSizes {
    CSiltaBarSize horz;
    CSiltaBarSize vert;
    CSiltaBarSize floating;
    friend bool operator==(const CSiltaDlgBarSizes&, const CSiltaDlgBarSizes&) = default;
};

// From the hosted dialog's size: 10 pixels (border and sizing edge) across the docked side.
constexpr CSiltaDlgBarSizes DlgBarSizesFromDialog(int32_t w, int32_t h) {
    return {{w, h + 10}, {w + 10, h}, {w, h}};
}

// Sizes read from the profile kept on a screen of `screenW` x `screenH`: at least 1, at
// most the screen.
constexpr CSiltaDlgBarSizes ClampDlgBarSizes(CSiltaDlgBarSizes s, int32_t screenW, int32_t screenH) {
    for (CSiltaBarSize* size : {&s.horz, &s.vert, &s.floating}) {
        size->cx = std::clamp(size->cx, 1, std::max(1, screenW));
        size->cy = std::clamp(size->cy, 1, std::max(1, screenH));
    }
    return s;
}

// "BarState-DlgBar141" for bar 141.
inline std::string DlgBarSection(std::string_view state, int id) {
    return std::string(state).append("-DlgBar").append(std::to_string(id));
}
inline constexpr std::array<std::string_view, 6> kDlgBarSizeKeys{"HorzSizeX", "HorzSizeY", "VertSizeX",
                                                                  "VertSizeY", "FloatSizeX", "FloatSizeY"};

}  // namespace silta
