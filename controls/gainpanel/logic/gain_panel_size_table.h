#pragma once
// Pixel geometry of the gain panel for each size index 0 to 12.

#include <array>
#include <cstddef>
#include <cstdint>

namespace silta::gainpanel {

struct GainPanelSize {
    int32_t TrackW;      // width of a lever's track and knob
    int32_t KnobH;       // height of the knob
    int32_t SwitchW;     // width of a switch ball, also the ball pitch in the switch strip
    int32_t SwitchH;     // height of a switch ball and of a switch row
    int32_t LeftX;       // x of the first lever's pitch box
    int32_t TopY;        // y of the top of the lever area
    int32_t StripDay;    // switch strip resource, day
    int32_t StripNight;  // switch strip resource, night
    int32_t AtlasX;      // x of this size's column in the lever atlas
    int32_t LeverPitch;  // horizontal pitch of the levers
    int32_t TrackX;      // x of track and knob inside a pitch box
    int32_t SwitchX;     // x of switch balls and lever numbers inside a pitch box
    int32_t Unit;        // height of one lever-height unit and of a track tile
    int32_t RowGap;      // gap above each switch row
    int32_t CaptionGap;  // gap between the row captions and LeftX
    int32_t ValueGap;    // gap between the value texts and TopY
    int32_t NumberGap;   // gap between the last row and the lever numbers
    int32_t TextFont;    // cell height of captions, values and lever numbers
    int32_t TipFont;     // cell height of the hover box (bold)
};

inline constexpr int kGainPanelSizeCount = 13;
inline constexpr int kGainPanelDefaultSize = 4;

// clang-format off
inline constexpr std::array<GainPanelSize, kGainPanelSizeCount> GainPanelSizeTable{{
    { 3,  5,  4,  4,  60, 17, 206, 236,  0,  5, 1, 0,  6,  3, 0, 1, 2,  8,  8},
    { 4,  6,  5,  5,  60, 17, 207, 237,  3,  6, 1, 0,  6,  3, 1, 1, 2,  8,  9},
    { 5,  8,  6,  6,  60, 17, 208, 238,  7,  8, 1, 1,  6,  4, 1, 1, 2,  8, 10},
    { 5,  8,  7,  7,  70, 19, 209, 239,  7,  9, 1, 1,  7,  4, 1, 1, 3,  9, 11},
    { 6,  9,  8,  8,  80, 22, 210, 240, 12, 10, 2, 1,  8,  5, 1, 2, 3, 10, 12},
    { 7, 11,  9,  9,  90, 25, 211, 241, 18, 11, 2, 1,  9,  6, 1, 2, 3, 11, 13},
    { 8, 12, 10, 10, 100, 28, 212, 242, 25, 12, 2, 1, 10,  6, 1, 2, 4, 12, 14},
    { 8, 12, 11, 11, 110, 30, 213, 243, 25, 14, 3, 1, 11,  7, 1, 2, 5, 14, 15},
    { 9, 14, 12, 12, 120, 33, 214, 244, 33, 15, 3, 1, 12,  8, 2, 2, 5, 15, 16},
    {10, 15, 13, 13, 130, 36, 215, 245, 42, 16, 3, 1, 13,  8, 2, 3, 5, 16, 17},
    {11, 17, 14, 14, 140, 39, 216, 246, 52, 18, 3, 2, 14,  9, 2, 3, 5, 17, 18},
    {11, 17, 15, 15, 150, 41, 217, 247, 52, 19, 4, 2, 15,  9, 2, 3, 6, 18, 19},
    {12, 18, 16, 16, 160, 44, 218, 248, 63, 20, 4, 2, 16, 10, 2, 3, 6, 19, 20},
}};
// clang-format on

[[nodiscard]] constexpr bool IsGainPanelSize(int index) { return index >= 0 && index < kGainPanelSizeCount; }

// Lever atlas resources and size.
inline constexpr int kLeverAtlasDay = 235;
inline constexpr int kLeverAtlasNight = 249;
inline constexpr int kLeverAtlasWidth = 75;
inline constexpr int kLeverAtlasHeight = 124;
inline constexpr int kKnobColourRows = 6;

}  // namespace silta::gainpanel
