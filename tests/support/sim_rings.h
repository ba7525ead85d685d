#pragma once
// Simulated rings the server tests and the client's end-to-end tests run against, in the
// simulator's ring-file form.

#include <cstdint>

namespace silta::test {

// The PC device KW57 at ID 1, a Q2R-8LineIn at ID 2, a KW57E at ID 3 (slots 0, 1, 2).
inline constexpr const char* kThreeDeviceRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 30 auto 0010 00DD A01-0006\n"
    "2 6  auto 0011 00DD A01-0007\n";

// The PC device KW57 at ID 1, a Q2R-8LineIn at ID 2 and two KW57Es with settings of
// their own, console emulation on connection 7 and word clock from an input: at ID 3 on
// channel group 1 and switched off until a test switches it on (ring index 2), at ID 4
// on channel group 2 (ring index 3).
inline constexpr const char* kOwnSettingsRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 30 auto 0010 00DD A01-0006\n"
    "2 6  auto 0011 00DD A01-0007 silent clock=02 emulation=FFFFFFFFFFFFFFFFFFFFFFFF07014600\n"
    "3 6  auto 0012 00DD A01-0008 clock=01 emulation=FFFFFFFFFFFFFFFFFFFFFFFF07024600\n";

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

// The routing ring with a mic device of type 18 at ID 3 (slot 2): inputs with gain,
// 48V and PAD.
inline constexpr const char* kMicRoutingRing =
    "0 5  auto 0064 00DD A01-0005 pc inputmap=000100000000000000000000000000000000000000000000"
    " ports=0D55FFFFFFFFFFFFFFFFFFFFFFFFFFFF\n"
    "1 30 auto 0010 00DD A01-0006 inputmap=000100000000000000000000000000000000000000000000\n"
    "2 18 auto 0011 00DD A01-0007 inputmap=000100000000000000000000000000000000000000000000\n";

// The routing rings' slots: the PC device, the line inputs and the mic device.
inline constexpr uint8_t kRoutingPc = 0;
inline constexpr uint8_t kRoutingLineIn = 1;
inline constexpr uint8_t kRoutingMic = 2;

// The PC device KW57 at ID 1 and a video device of type 69 at ID 2 whose video
// status gives it inputs 0-3 (input 1 locked HD, 35 m, -10 dBm) and outputs on channels
// 40-43: every other channel reads as unused.
inline constexpr const char* kVideoRing =
    "0 5  auto 0064 00DD A01-0005 pc\n"
    "1 69 auto 0010 00DD A01-0006 vstatus@0=163803E8100000001000000010000000"
    " vstatus@40=20000000200000002000000020000000\n";

}  // namespace silta::test
