// Phase-shift texts as an operator types them into the Rax55 clock output's box: any UTF-16
// text, read in any unit for any clock output. A text read as a number always gives finite
// values, one item per unit, and an item text that reads back as the value it shows.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/localsettings/logic/rax55/rax55_phase_shift.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t standard = uint8_t(data[0] % 11);  // the clock outputs and one beyond
    const uint32_t unit = data[1] % 7;               // the units and two unknown ones
    std::u16string text;
    for (size_t i = 2; i + 1 < size; i += 2) text.push_back(char16_t(data[i] | data[i + 1] << 8));

    const auto input = silta::ParsePhaseShift(text, unit);
    if (input && !std::isfinite(input->value)) __builtin_trap();
    if (input && input->unit != unit && input->unit >= silta::kRax55PhaseUnitCount) __builtin_trap();

    silta::CRax55PhaseShift phase;
    phase.Open(standard, 0.5, unit);
    phase.Edit(text);
    const bool read = phase.Parse(standard);
    if (read != bool(input)) __builtin_trap();
    silta::CSiltaClockOutputSetup clock;
    phase.Store(clock);
    if (!std::isfinite(clock.phase)) __builtin_trap();
    if (!read) return 0;
    if (phase.selected() < 0 || phase.text() != phase.items()[size_t(phase.selected())]) __builtin_trap();
    // The shown text reads back in its own unit.
    const auto again = silta::ParsePhaseShift(phase.text(), 9);
    if (!again || again->unit != clock.unit) __builtin_trap();
    return 0;
}
