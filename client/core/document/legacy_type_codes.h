#pragma once
// The codes of legacy configuration files and what they become in the model.

#include <cstdint>

#include "model/traits/device_type_code.h"

namespace silta {

// Legacy device codes 0-17 to the model's type codes; any other code gives 255.
DeviceTypeCode MapLegacyTypeCode(int32_t legacyCode);

// Legacy sample-rate codes 0-5 (48, 96, 192, 44.1, 88.2, 176.4 kHz) to sample-rate
// indexes; any other code gives 255.
uint8_t MapLegacySampleRate(int32_t legacyRate);

// Whether the device record of a type carries the master priority flag: the types with a
// clock setup on which the flag matters, that is all but the analog satellites (the same
// set the clock-source conflict rule applies to).
bool HasMasterPrioritySetup(DeviceTypeCode type);

}  // namespace silta
