#include "tests/sim/lib/sim_levels.h"

#include <algorithm>
#include <array>
#include <utility>

#include "tests/sim/lib/sim_device.h"

namespace silta::sim {
namespace {

// The microphone satellites: every input a PAD input (analog values 6 bits, bit 6 PAD off).
bool HasPadInputs(uint8_t type) { return type >= 18 && type <= 21; }

// The first code of each run of the device's level code table, with its dB value.
constexpr std::array<std::pair<uint8_t, int8_t>, 35> kLevelRuns{{
    {0, -60},   {1, -50},   {2, -42},   {4, -36},   {6, -32},   {8, -30},   {10, -28},  {12, -26},  {14, -25},
    {16, -24},  {18, -23},  {20, -22},  {22, -21},  {24, -20},  {26, -19},  {30, -18},  {34, -17},  {38, -16},
    {42, -15},  {46, -14},  {52, -13},  {58, -12},  {66, -11},  {74, -10},  {82, -9},   {92, -8},   {102, -7},
    {116, -6},  {130, -5},  {144, -4},  {162, -3},  {182, -2},  {204, -1},  {230, 0},   {254, 1},
}};

}  // namespace

std::optional<int> SimHeldInputGain(uint8_t type, uint8_t raw) {
    if (!HasPadInputs(type)) return std::nullopt;
    if (raw == 0xFF) return -127;
    const int v = raw & 0x3F;
    int gain = v == 0 ? -9 : v - 6;
    if (raw & 0x40) gain += 15;  // PAD off
    return gain;
}

uint8_t SimLevelCode(int db) {
    uint8_t code = 0;
    // The highest run at or below the level: a level between runs reads as the lower one.
    for (const auto& [first, value] : kLevelRuns) {
        if (value <= db) code = first;
    }
    return code;
}

uint8_t SimMainLevel(const SimDevice& d, uint16_t ch) {
    const auto source = d.source_levels.find(ch);
    if (source == d.source_levels.end()) {
        const auto it = d.levels[0].find(ch);
        return it == d.levels[0].end() ? SimDevice::kDefaultLevel : it->second;
    }
    const auto analog = d.analog.find(ch);
    const uint8_t raw = analog == d.analog.end() ? SimDevice::kDefaultAnalog : analog->second;
    const int gain = SimHeldInputGain(d.type, raw).value_or(0);
    return SimLevelCode(std::clamp(source->second + gain, -60, 1));
}

}  // namespace silta::sim
