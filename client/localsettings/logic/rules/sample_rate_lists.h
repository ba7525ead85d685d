#pragma once
// The sample-rate lists: the first 2, 4 or 6 of "44.1 kHz" (0), "48 kHz" (1), "88.2 kHz" (2),
// "96 kHz" (3), "176.4 kHz" (4), "192 kHz" (5).

#include "client/localsettings/logic/ls_controls.h"

namespace silta {

void FillSampleRateList(CLsList& rates, int count);

}  // namespace silta
