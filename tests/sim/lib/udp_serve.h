#pragma once
// Serving a ring over UDP from the command line until interrupted.

#include <cstdio>

#include "tests/sim/lib/udp_front_end.h"

namespace silta::sim {

// Starts the UDP front end, prints each device's address to `out`, serves until SIGINT
// or SIGTERM and stops. Exit status: 0 after a signal, 1 when a socket could not be had.
int ServeRingOverUdp(SimRing& ring, const SimUdpOptions& options, std::FILE* out);

// "a.b.c.d" to a host-order address; false for anything else.
bool ParseSimIpv4(const char* text, uint32_t& address);

}  // namespace silta::sim
