#pragma once
// The texts of the common flow: the undefined-ports repair line and the info texts.

#include <cstdint>
#include <string>
#include <vector>

#include "model/settings/connection_point.h"

namespace silta {

// "Undefined setup for port MADI 1 OUT found - using default values." for one item,
// "Undefined setup for ports MADI 1 IN, MADI 2 OUT found - ..." for more; items as
// " MADI 1 IN" (leading space). Empty for no items.
std::u16string UndefinedPortsLine(const std::vector<std::u16string>& items);
// "%d.%02d" of value / 100 and value % 100: 221 -> "2.21".
std::u16string RevisionText(uint16_t value);
// "%c%02d-%04d": letter, number, serial.
std::u16string SerialNumberText(const CSiltaConnectionPoint& point);

}  // namespace silta
