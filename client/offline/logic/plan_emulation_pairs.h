#pragma once
// Auto setup offline: the device and bank pairs the planned rows offer, by the rule the
// server applies to a scanned ring.

#include "client/offline/logic/device_descriptor.h"
#include "model/scan/emulation_pairs.h"

namespace silta {

EmulationPairs ProposePlanEmulationPairs(const CSiltaPlanRows& rows);

}  // namespace silta
