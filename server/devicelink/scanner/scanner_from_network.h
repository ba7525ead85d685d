#pragma once
// A scan state that describes a configuration instead of the ring, so that a refused
// write can send the server's configuration back in the form the client reads.

#include "model/network/network.h"
#include "model/scan/scan_state.h"

namespace silta {

// Resets the records, takes the network's PC device ID, then for every occupied slot
// marks the record present and copies link state, type, global setup, clock bytes,
// clock output, port, MADI and MADI CAT tables, console card and emulation setup. The
// caller holds the network's lock.
void FillScanStateFromNetwork(CSiltaNetworkScanState& state, const CSiltaNetwork& network);

}  // namespace silta
