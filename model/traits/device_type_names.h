#pragma once
// Display names of the device models. The texts are constants (zero-terminated behind
// the view); the caller never frees them.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/traits/device_type_code.h"

namespace silta {

// "TN6A" ... "J47" for 0-119, "Z4R", "Z4R-TP", "Z4R-FX" for 200-202, else "Unknown".
std::u16string_view GetDeviceTypeName(DeviceTypeCode type);

// Selectors of AppendDeviceTypeList.
inline constexpr std::uint8_t kListAllTypes = 0;
inline constexpr std::uint8_t kListEmulationTypes = 1;  // 2-6 list the MADI types
inline constexpr std::uint8_t kListAnyEmulationOrMadiType = 255;

// Appends "     <name>" for each model 0-119 the selector picks, the entries separated
// by a line feed (none before the first or after the last).
void AppendDeviceTypeList(std::uint8_t selector, std::u16string& text);

}  // namespace silta
