#pragma once
// The undefined-ports repair line of the common flow.

#include <string>
#include <vector>

namespace silta {

// "Undefined setup for port MADI 1 OUT found - using default values." for one item,
// "Undefined setup for ports MADI 1 IN, MADI 2 OUT found - ..." for more; items as
// " MADI 1 IN" (leading space). Empty for no items.
std::u16string UndefinedPortsLine(const std::vector<std::u16string>& items);

}  // namespace silta
