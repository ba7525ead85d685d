#pragma once
// A simulated ring as the client's configuration script: the network the server finds
// on that ring (the same devices, types, IDs, ring order and the settings a scan
// compares), written by the client's own document writer. A client that opens the
// script and goes online against a server on that ring meets no difference.

#include <filesystem>
#include <string>

#include "model/network/network.h"
#include "tests/sim/lib/sim_ring.h"

namespace silta::test {

// Scans and reads `ring` through an in-process serial port with the server's own reader
// into `network` (emptied first). False with `error` when the scan or a read fails.
[[nodiscard]] bool ReadRingNetwork(sim::SimRingDescription ring, CSiltaNetwork& network, std::string& error);

// ReadRingNetwork into a fresh script document, saved to `out` (atomically).
[[nodiscard]] bool WriteRingScript(sim::SimRingDescription ring, const std::filesystem::path& out,
                                   std::string& error);

}  // namespace silta::test
