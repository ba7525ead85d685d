#pragma once
// The console-emulation device and bank pairs a ring offers: the server proposes them
// from a scan, the offline planner from the planned rows, by the same rule.

#include <array>

#include "model/scan/scan_state.h"
#include "model/settings/emulation_mode_setup.h"

namespace silta {

using EmulationPairs = std::array<CSiltaEmulationMapEntry, CSiltaEmulationModeSetup::kMapEntryCount>;

// In ID order, per present record the banks its type and first four ports offer, at most
// 12; the rest (255, 0).
EmulationPairs ProposeEmulationPairs(const CSiltaNetworkScanState& state);

}  // namespace silta
