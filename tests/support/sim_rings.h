#pragma once
// Simulated rings the server tests and the client's end-to-end tests run against, in the
// simulator's ring-file form.

namespace silta::test {

// The PC device KW57 at ID 1, a Q2R-8LineIn at ID 2, a KW57E at ID 3 (slots 0, 1, 2).
inline constexpr const char* kThreeDeviceRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 30 auto 0010 00DD A01-0006\n"
    "2 6  auto 0011 00DD A01-0007\n";

// The PC device KW57 at ID 1, a Q2R-8LineIn at ID 2, a Q2R-8LineOut at ID 3: inputs to
// set and outputs to route.
inline constexpr const char* kLineInOutRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 30 auto 0010 00DD A01-0006\n"
    "2 31 auto 0011 00DD A01-0007\n";

// The PC device KW57 at ID 1 with a Z4R-16LineOut card in its first port, and a
// Q2R-8LineIn at ID 2 whose eight inputs the map puts on the ring: outputs to route on
// the matrix page from a source device.
inline constexpr const char* kRoutingRing =
    "0 5  auto 0064 00DD A01-0005 pc inputmap=000100000000000000000000000000000000000000000000"
    " ports=0D55FFFFFFFFFFFFFFFFFFFFFFFFFFFF\n"
    "1 30 auto 0010 00DD A01-0006 inputmap=000100000000000000000000000000000000000000000000\n";

}  // namespace silta::test
