#pragma once
// The autocalibration parameters and per-device input ranges of a client document.

#include <array>
#include <cstdint>
#include <string>

namespace silta {

struct CSiltaAutocalibrateSetup {
    std::array<std::u16string, 24> ranges;  // by ring slot: the inputs to calibrate
    uint32_t headroom = 10;                 // dB below 0 dBFS
    int32_t ignorePeaksThreshold = -30;     // dBFS
    uint32_t updatePeriod = 10;             // seconds
    uint32_t gainDecrease = 1;              // dB added on overrange

    friend bool operator==(const CSiltaAutocalibrateSetup&, const CSiltaAutocalibrateSetup&) = default;
};

}  // namespace silta
