#pragma once
// What a simulated input's meter reads when the ring file gives it a source level: the
// source plus the gain the device holds, as the device itself would measure it. The gain
// comes from the analog byte by the simulator's own tables of the analog codec and of the
// input kinds of the types that carry source levels.

#include <cstdint>
#include <optional>

namespace silta::sim {

struct SimDevice;

// The gain in dB an input of `type` holds with analog byte `raw`; none for a type whose
// inputs the simulator does not know.
std::optional<int> SimHeldInputGain(uint8_t type, uint8_t raw);
// The level code of a level in dB (-60 .. +1; outside clamped).
uint8_t SimLevelCode(int db);
// The level code channel `ch` of the main level group reads: from its source level when
// it has one, else the stored code.
uint8_t SimMainLevel(const SimDevice& d, uint16_t ch);

}  // namespace silta::sim
