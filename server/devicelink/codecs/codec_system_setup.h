#pragma once
// The 16 data bytes of the system setup read and write.

#include <cstdint>
#include <span>

#include "model/settings/system_setup.h"

namespace silta {

inline constexpr size_t kSystemSetupDataBytes = 16;

// Fills all 16 bytes: the named ones from the setup, the rest 0xFF.
void EncodeSystemSetup(const CSiltaSystemSetup& setup, std::span<uint8_t, kSystemSetupDataBytes> data);
// Sets the fields the device carries; the others keep their values.
void DecodeSystemSetup(std::span<const uint8_t, kSystemSetupDataBytes> data, CSiltaSystemSetup& setup);

// Sample-rate index <-> the device's code (index 0 -> 4, 2 -> 5, 3 -> 1, 4 -> 6, 5 -> 2,
// others 0; the read gives 1 (48 kHz) for a code it does not know).
uint8_t EncodeSampleRate(uint8_t index);
uint8_t DecodeSampleRate(uint8_t code);

}  // namespace silta
