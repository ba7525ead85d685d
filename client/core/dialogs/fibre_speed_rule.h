#pragma once
// The fibre speed a device type carries, as the configuration checks refuse it; the
// configuration dialog and the local settings editors (which copy a configuration's ring
// settings into the device they write) share it.

#include <cstdint>
#include <string>
#include <vector>

#include "model/traits/device_type_code.h"

namespace silta {

// Fibre speed byte: 0 1 Gb, 1 2 Gb. Only the second generation carries 2 Gb.
bool CarriesFibreSpeed(DeviceTypeCode type, uint8_t fibreSpeed);
// "Devices A and B do not support 2 Gb fibre speed." for the type names of the devices that
// do not; the plural wording also for one.
std::u16string FibreSpeedRefusal(const std::vector<std::u16string>& typeNames);

}  // namespace silta
