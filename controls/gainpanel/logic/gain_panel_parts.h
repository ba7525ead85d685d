#pragma once
// The parts of the gain panel: one lever per channel and its two switches.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace silta::gainpanel {

struct GainLever {
    int16_t value = 0;        // current value, in dB
    int16_t start = 0;        // value at the bottom
    int16_t step = 1;         // value distance between two positions (1 or more)
    int16_t steps = 5;        // number of steps; steps + 1 positions
    int16_t colourSteps = 5;  // knob colours the lever runs through (0 to 5)
    bool enabled = true;      // a disabled lever shows no knob and cannot be dragged
    bool readOnly = false;    // drawn normally, ignores the mouse
    // Empty, or exactly steps + 1 entries: entry i is the value of position i.
    std::vector<int16_t> positions;

    // The value of position i (0 to steps).
    [[nodiscard]] int PositionValue(int i) const {
        return positions.empty() ? start + i * step : positions[static_cast<std::size_t>(i)];
    }
    // The values at the bottom and at the top.
    [[nodiscard]] int Lowest() const { return PositionValue(0); }
    [[nodiscard]] int Highest() const { return PositionValue(steps); }
    // Whether the value can be shown with a knob.
    [[nodiscard]] bool InRange() const { return value >= Lowest() && value <= Highest(); }

    friend bool operator==(const GainLever&, const GainLever&) = default;
};

struct PhantomSwitch {
    bool state = false;
    bool enabled = true;

    friend bool operator==(const PhantomSwitch&, const PhantomSwitch&) = default;
};

inline constexpr int16_t kDefaultLowerLimit = 10;
inline constexpr int16_t kDefaultUpperLimit = 52;

struct PadSwitch {
    bool state = false;
    bool enabled = false;
    bool limits = false;
    int16_t lowerLimit = kDefaultLowerLimit;  // held while the PAD is off
    int16_t upperLimit = kDefaultUpperLimit;  // held while the PAD is on

    friend bool operator==(const PadSwitch&, const PadSwitch&) = default;
};

}  // namespace silta::gainpanel
