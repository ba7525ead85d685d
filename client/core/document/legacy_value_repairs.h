#pragma once
// Values of a legacy file that no list offers: a routing source naming ring slot 24 to
// 254 (a ring has slots 0 to 23, 255 is none) and a first or second video value other
// than the three channels and "Disabled". The pages would show them as "None" or
// "Disabled" while the document held them; they are set so at opening and said.

#include <string>

#include "model/network/network.h"

namespace silta {

// Sets each such value to none (routes) or "Disabled" (video) and returns the message
// that names them, or an empty text when there were none. Under the network lock.
std::u16string RepairLegacyValuesOutsideLists(CSiltaNetwork& network);

}  // namespace silta
