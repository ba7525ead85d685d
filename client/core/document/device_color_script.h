#pragma once
// The device colour lines of a configuration script.

#include <string>

#include "script/framework/device_color.h"

namespace silta {

// "//   GUI", then for every entry that left the system colours its SetDeviceTextColor
// and SetDeviceBackgroundColor lines, colours as 0xRRGGBB.
void WriteDeviceColorScript(const CSiltaDeviceColorTable& colors, std::u16string& out);

}  // namespace silta
