#include "server/devicelink/codecs/clock_phase.h"

#include <cmath>
#include <iterator>

namespace silta {
namespace {

struct Timing {
    uint32_t pixelsPerFrame;  // P
    double pixelsPerLine;     // L
    double linesPerFrame;     // N
    double pixelsPerPercent;  // Q
    double pixelsPerDegree;   // D
};

constexpr uint8_t kFirstStandard = 4;
constexpr Timing kTimings[] = {
    {900900, 1716, 525, 9009, 2502.5},    // 4 NTSC
    {1080000, 1728, 625, 10800, 3000},    // 5 PAL/SECAM
    {1237500, 1650, 750, 12375, 3437.5},  // 6 720p59.94
    {1485000, 1980, 750, 14850, 4125},    // 7 720p50
    {2475000, 2200, 1125, 24750, 6875},   // 8 1080i29.97
    {2970000, 2640, 1125, 29700, 8250},   // 9 1080i25
};

const Timing* TimingOf(uint8_t standard) {
    if (standard < kFirstStandard || standard >= kFirstStandard + std::size(kTimings)) return nullptr;
    return &kTimings[standard - kFirstStandard];
}

// One frame in the unit, and the unit in pixels.
struct Unit {
    double frame;
    double pixels;
};

Unit UnitOf(const Timing& t, uint32_t unit) {
    switch (unit) {
        case 0: return {1, double(t.pixelsPerFrame)};
        case 1: return {t.linesPerFrame, t.pixelsPerLine};
        case 2: return {double(t.pixelsPerFrame), 1};
        case 3: return {100, t.pixelsPerPercent};
        default: return {360, t.pixelsPerDegree};
    }
}

}  // namespace

uint32_t OffsetToDeviceUnits(uint32_t unit, uint8_t standard, double offset) {
    const Timing* t = TimingOf(standard);
    if (!t || !std::isfinite(offset)) return 0;
    const uint32_t sign = offset < 0 ? kPhaseNegativeBit : 0;
    if (unit > 4) return sign;

    const Unit u = UnitOf(*t, unit);
    // Beyond one frame the position repeats; bringing the offset back keeps the tick
    // count within one frame, where it is a valid unsigned 32-bit number.
    double x = offset;
    if (std::fabs(x) > u.frame) x = std::fmod(x, u.frame);
    const double h = x > 0 ? (u.frame - x) * u.pixels + 0.5 : 0.5 - x * u.pixels;
    const double frame = double(t->pixelsPerFrame);
    uint32_t m = uint32_t(std::floor(std::fmin(std::fmax(h, 0.0), frame + 1.0)));
    if (m > t->pixelsPerFrame) m -= t->pixelsPerFrame;
    return m | sign;
}

double DeviceUnitsToLines(uint32_t value, uint8_t standard) {
    const Timing* t = TimingOf(standard);
    if (!t) return 0;
    if (value & kPhaseNegativeBit) return -double(value & ~kPhaseNegativeBit) / t->pixelsPerLine;
    uint32_t v = value;
    if (v > t->pixelsPerFrame) v %= t->pixelsPerFrame;
    return double(t->pixelsPerFrame - v) / t->pixelsPerLine;
}

}  // namespace silta
