#pragma once
// The rows the conflict dialogs of status 4 offer, built from the scan state that the
// status report read and grouped (GroupSystemSetups, GroupAudioInputMaps).

#include <vector>

#include "client/core/runner/runner_ui.h"
#include "model/scan/scan_state.h"

namespace silta {

// One row per group of equal system setups whose first record is consistent, named by
// the group's consistent records ("ID %d - %s", joined by ", "); "Software generator"
// with the default setup when no group qualifies.
std::vector<CSiltaSystemSetupCandidate> BuildSystemSetupCandidates(const CSiltaNetworkScanState& state);

// One row per group of equal maps with its first record's consistent flag, and a
// "Software generator" row when a generated map fits and differs from every row.
// Empty when there is nothing to offer.
std::vector<CSiltaAudioInputMapCandidate> BuildAudioInputMapCandidates(const CSiltaNetworkScanState& state);

// A map giving every ID its required channels at the sample rate of the device cabled to
// the server, UB5 cards cut back 8 channels at a time from ID 24 down while it does not
// fit. False when it does not fit within that device's audio channels, or no cabled
// device is known.
[[nodiscard]] bool GenerateAudioInputMap(const CSiltaNetworkScanState& state, CSiltaAudioInputMap& map);

// The devices that claim a console channel group in an emulation mode, and the first
// claimant of each group.
CSiltaMultiEmulationTable BuildMultiEmulationTable(const CSiltaNetworkScanState& state);

}  // namespace silta
