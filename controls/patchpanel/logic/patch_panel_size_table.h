#pragma once
// Geometry of the patch panel at each of the thirteen size indexes.

#include <array>
#include <cstdint>

namespace silta::patchpanel {

struct PatchPanelSize {
    std::int32_t DayA;         // ball strip ids, kept for reference: the art is drawn
    std::int32_t DayB;
    std::int32_t NightA;
    std::int32_t NightB;
    std::int32_t Ball;         // square ball, five to a strip
    std::int32_t MarginX;      // x of the first column and width of each row-label margin
    std::int32_t MarginY;      // y of the first row
    std::int32_t PitchX;
    std::int32_t PitchY;
    std::int32_t FieldGap;     // extra space at each field boundary
    std::int32_t GroupGap;     // extra space after every eight rows and columns
    std::int32_t DigitFont;    // font cell heights
    std::int32_t RowFont;
    std::int32_t FieldFont;
    std::int32_t TipFont;
    std::int32_t StripeFontW;
    std::int32_t StripeFontH;
    std::int32_t Band;         // band under the grid for stripe texts and field labels
};

inline constexpr std::int32_t kPatchSizeCount = 13;
inline constexpr std::int32_t kPatchDefaultSize = 4;

extern const std::array<PatchPanelSize, kPatchSizeCount> PatchPanelSizeTable;

}  // namespace silta::patchpanel
