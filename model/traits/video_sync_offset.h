#pragma once
// Video sync offsets and the units they are edited in.

#include <cstdint>

namespace silta {

// Units of a video sync offset (VideoSyncUnit).
enum VideoSyncUnit : std::uint8_t {
    kSyncUnitFrames = 0,
    kSyncUnitLines = 1,
    kSyncUnitPixels = 2,  // periods of the standard's sample clock
    kSyncUnitPercent = 3, // of a frame
    kSyncUnitDegrees = 4,
};

// Converts an offset between units for a video standard coded as the sync inputs are
// (4 NTSC ... 9 1080i25). The value is first reduced to less than one frame's worth of
// its own unit, keeping its sign. A standard without video timing converts only from
// pixels. A source unit outside 0-4 gives the value itself when the units are equal and
// 0 otherwise. NaN and infinities give 0 (no offset).
double ConvertVideoSyncOffset(std::uint8_t standard, double value, std::uint8_t fromUnit,
                              std::uint8_t toUnit);

}  // namespace silta
