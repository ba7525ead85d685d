#pragma once
// Ring description files: one device per line, '#' starts a comment.
//
//   # id  type  signature  hw    fw    serial    options
//   0     5     auto       0064  00DD  A01-0005  pc
//   1     30    144/4/255  0001  00DD  A01-0006  one-fibre  map@0=0000FFFF
//
// id        ring slot 0..23 as on the wire ("ID 1" is 0), or 255 / '-' for unassigned
// type      the device type code the signature names (decimal)
// signature "auto" (the simulator's own signature of the type) or product/kind/variant
// hw, fw    hardware and firmware revision, four hex digits (the server wants fw 00DD)
// serial    connection point "A01-0005" (letter, two digits, four digits) or '-'
// options   flags: pc (the device on the interface port; default the first line),
//           short (14-byte signature), one-fibre, loops-open, silent, console
//           (console emulation on connection 1, channel group 0), mismatch (allow a
//           signature that names another type);
//           values: console=CONN/GROUP, ip=, mask= (dotted), mac=xx-xx-xx-xx-xx-xx,
//           ethmode=N, ethernet=HH, clock=HH, distribution=HH, and raw blocks in hex:
//           emulation (16 bytes), rs485 (5), video (2), ports (16), inputmap (24),
//           madicat (32), system (16), health (48), clocksetup (8), special (16 or 32);
//           without health, a device reports a healthy device's readings with both
//           links up (one-fibre: the second without light) and the devices cabled to it,
//           in this file's order, as partners;
//           channel tables from a first channel: analog@F, level@F, level2@F,
//           levelcat1@F, levelcat2@F (a byte per channel), map@F, map2@F, mapcat1@F,
//           mapcat2@F, vmap@F (four hex digits per channel), vstatus@F (8 per channel);
//           source@F: an input's signal in dBFS before its gain (a signed byte per
//           channel), so its main level follows the gain the device holds.
// Hex blocks may separate bytes with '-' or ':'.

#include <string>
#include <string_view>

#include "tests/sim/lib/sim_ring.h"

namespace silta::sim {

// Parses a whole ring; on failure `error` says "line N: ..." and `out` is untouched.
[[nodiscard]] bool ParseRing(std::string_view text, SimRingDescription& out, std::string& error);
[[nodiscard]] bool LoadRingFile(const std::string& path, SimRingDescription& out, std::string& error);

}  // namespace silta::sim
