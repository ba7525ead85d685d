#pragma once
// Gain shown to the user in dB.

#include <cstdint>
#include <string>

namespace silta {

// "0 dB" for 0, otherwise signed: "+12 dB", "-6 dB". Independent of the C locale.
std::u16string FormatGainDb(std::int8_t gain);

}  // namespace silta
