#pragma once
// Clock output phase: the device counts it in ticks of the video sample clock, back from
// the end of the frame for a positive offset and forward, with bit 31 set, for a
// negative one. The model keeps it as an offset in a unit (frames, lines, pixels,
// percent or degrees) of a video standard (4 NTSC .. 9 1080i25).

#include <cstdint>

namespace silta {

inline constexpr uint32_t kPhaseNegativeBit = 0x80000000u;

// 0 for a standard outside 4..9 and for an offset that is not a number; only the sign
// bit for a unit outside 0..4. An offset of more than one frame is first brought within
// one frame (keeping its sign), so every result counts at most one frame of ticks.
uint32_t OffsetToDeviceUnits(uint32_t unit, uint8_t standard, double offset);

// The offset in lines of a device value; 0 for a standard outside 4..9. A value beyond
// one frame is taken modulo the frame.
double DeviceUnitsToLines(uint32_t value, uint8_t standard);

}  // namespace silta
