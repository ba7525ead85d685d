#pragma once
// The computations behind the conflict dialogs of status 4: which present scan records
// share a system setup or an audio input map (group numbers 0, 1, 2 in order of first
// appearance), whether each is consistent, and the channel counts the maps must carry.
// The results go into each record's report scratch.

#include "model/scan/scan_state.h"

namespace silta {

// Groups by system setup bytes 0, 1, 2 and 15 to 18; a record is consistent when its
// channel allocation adds up to the ring's 64 (1 Gb) or 128 (2 Gb) channels.
void GroupSystemSetups(CSiltaNetworkScanState& state);
// Groups by all 24 map bytes; fills the input counts (ComputeInputCounts); a map is
// consistent when it gives every ring ID at least that device's input count and does not
// give out more blocks than its own system setup's audio channels.
void GroupAudioInputMaps(CSiltaNetworkScanState& state);
// Input and required channel counts of every record from its type, ports and streams.
void ComputeInputCounts(CSiltaNetworkScanState& state);

}  // namespace silta
