#pragma once
// Writes a validated plan into the network: the name, the global setup, the audio input
// map and each ID's device, only where they differ. Takes the network lock.

#include "client/offline/logic/network_plan.h"

namespace silta {

// True when anything in the network changed (the dialog's modified flag).
[[nodiscard]] bool ApplyPlanToNetwork(const CSiltaNetworkPlan& plan, CSiltaNetwork& network);

}  // namespace silta
