#pragma once
// The small level meter as numbers: what it stores and how its bar, warning part,
// over-range box and ticks fall on pixels, with colours as roles that the widget turns
// into palette colours (the button colours) or fixed ones (green, yellow, red). The status
// page's lamps and power bars draw with the same pieces.

#include <cstdint>
#include <vector>

namespace silta {

enum class PaintColour { ButtonFace, ButtonShadow, ButtonHighlight, Green, Yellow, Red };
// 0xRRGGBB of the fixed colours; 0 for the palette roles.
uint32_t FixedColourRgb(PaintColour colour);

// Right and bottom are exclusive.
struct PaintRect {
    int left;
    int top;
    int right;
    int bottom;
    PaintColour colour;

    friend bool operator==(const PaintRect&, const PaintRect&) = default;
};

// A one-pixel line between two pixels, both drawn.
struct PaintLine {
    int x1;
    int y1;
    int x2;
    int y2;
    PaintColour colour;

    friend bool operator==(const PaintLine&, const PaintLine&) = default;
};

// Fill the rectangles in order, then draw the lines in order.
struct PaintPlan {
    std::vector<PaintRect> fills;
    std::vector<PaintLine> lines;
};

// The colour a plan leaves at a pixel: the last line over it, else the last fill, else
// the button face. For tests and pictures of a plan.
PaintColour ColourAtPixel(const PaintPlan& plan, int x, int y);

// The button-face fill and a sunken one-pixel border (top and left shadow, bottom and
// right highlight) of a box at (left, top) sized width x height.
void AddSunkenBox(PaintPlan& plan, int left, int top, int width, int height);
// Six ticks in the lower third of a box of that height whose inner area starts at x 2 and is
// pitch pixels per part: highlight at 2 + k * pitch - 2, shadow one to its right.
void AddTicks(PaintPlan& plan, int height, int pitch);

struct LevelMeterState {
    static constexpr int kMaximum = 60;  // 0 dB; 0 is -60 dB and below
    static constexpr int kDefaultWarning = 50;

    int value = 0;
    bool over = false;
    int warning = kDefaultWarning;
};

struct SetLevelResult {
    bool ok;       // the value was inside 0..60
    bool repaint;  // the stored pair changed
};
// Stores over-range and value, the value clamped to 0..60; nothing when both equal the
// stored ones.
SetLevelResult SetLevel(LevelMeterState& state, bool over, int value);

// What a page's meter shows for a channel: the level in dB + 60 and the over-range
// warning while level meters are enabled, else 0 and no warning.
struct MeterReading {
    int value;
    bool over;
};
MeterReading GetMeterReading(bool levelsEnabled, int8_t level, uint8_t overWarning);
// The WarningLevel option as a meter takes it.
int ClampWarningLevel(int64_t warningLevel);

// The meter's pixels at width x height: parts of W / 7 over the inner width W, the bar in
// green up to value, yellow from the warning level when it reaches it, the seventh part
// red on over-range, then the ticks.
PaintPlan PlanLevelMeter(int width, int height, const LevelMeterState& state);

}  // namespace silta
