#include "model/traits/video_sync_offset.h"

#include <cmath>
#include <iterator>

namespace silta {
namespace {

struct Timing {
    double pixelsPerFrame;
    double pixelsPerLine;
    double linesPerFrame;
    double pixelsPerPercent;
    double pixelsPerDegree;
};

constexpr std::uint8_t kFirstTimedStandard = 4;
constexpr Timing kTimings[] = {
    {900900, 1716, 525, 9009, 2502.5},    // 4 NTSC
    {1080000, 1728, 625, 10800, 3000},    // 5 PAL/SECAM
    {1237500, 1650, 750, 12375, 3437.5},  // 6 720p59.94
    {1485000, 1980, 750, 14850, 4125},    // 7 720p50
    {2475000, 2200, 1125, 24750, 6875},   // 8 1080i29.97
    {2970000, 2640, 1125, 29700, 8250},   // 9 1080i25
};

const Timing* TimingOf(std::uint8_t standard) {
    if (standard < kFirstTimedStandard) return nullptr;
    const unsigned index = standard - kFirstTimedStandard;
    return index < std::size(kTimings) ? &kTimings[index] : nullptr;
}

// One frame's worth of a unit 0-4; without timing a line and a pixel count as 1.
double FrameInUnits(const Timing* t, std::uint8_t unit) {
    switch (unit) {
        case kSyncUnitFrames: return 1;
        case kSyncUnitLines: return t ? t->linesPerFrame : 1;
        case kSyncUnitPixels: return t ? t->pixelsPerFrame : 1;
        case kSyncUnitPercent: return 100;
        default: return 360;
    }
}

// Pixels in one unit 0-4 of a timed standard.
double PixelsPerUnit(const Timing& t, std::uint8_t unit) {
    switch (unit) {
        case kSyncUnitFrames: return t.pixelsPerFrame;
        case kSyncUnitLines: return t.pixelsPerLine;
        case kSyncUnitPixels: return 1;
        case kSyncUnitPercent: return t.pixelsPerPercent;
        default: return t.pixelsPerDegree;
    }
}

}  // namespace

double ConvertVideoSyncOffset(std::uint8_t standard, double value, std::uint8_t fromUnit,
                              std::uint8_t toUnit) {
    // Offsets come from scripts, devices and editors; a non-number has no position in
    // the frame, so it means no offset.
    if (!std::isfinite(value)) return 0;
    if (fromUnit > kSyncUnitDegrees) return fromUnit == toUnit ? value : 0;

    const Timing* t = TimingOf(standard);
    // The remainder keeps the sign, so the value lies in (-frame, frame); adding 0 turns
    // a negative zero into zero.
    const double reduced = std::fmod(value, FrameInUnits(t, fromUnit)) + 0.0;
    if (fromUnit == toUnit) return reduced;
    if (!t) return fromUnit == kSyncUnitPixels ? reduced : 0;

    const double targetSize = toUnit <= kSyncUnitDegrees ? PixelsPerUnit(*t, toUnit) : 1;
    return reduced * PixelsPerUnit(*t, fromUnit) / targetSize;
}

}  // namespace silta
