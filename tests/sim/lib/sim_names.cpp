/*
 * Turns link and fault kinds into short fixed words; the strings are literals, so callers may keep
 * the pointers and never free them.
 */
#include "tests/sim/lib/sim_faults.h"
#include "tests/sim/lib/sim_link.h"

namespace silta::sim {

const char* LinkName(SimLinkKind kind) {
    switch (kind) {
        case SimLinkKind::Serial: return "serial";
        case SimLinkKind::Usb: return "usb";
        case SimLinkKind::Ethernet: return "ethernet";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler that
    // checks switches can warn when a new kind has no name here.
    return "?";
}

const char* FaultName(SimFaultKind kind) {
    switch (kind) {
        case SimFaultKind::None: return "none";
        case SimFaultKind::NoAnswer: return "no-answer";
        case SimFaultKind::LostReply: return "lost-reply";
        case SimFaultKind::WrongChecksum: return "wrong-checksum";
        case SimFaultKind::ZeroFirstByte: return "zero-first-byte";
        case SimFaultKind::ShortReply: return "short-reply";
        case SimFaultKind::LongReply: return "long-reply";
        case SimFaultKind::TruncatedReply: return "truncated-reply";
        case SimFaultKind::OversizedLength: return "oversized-length";
        case SimFaultKind::WrongEcho: return "wrong-echo";
        case SimFaultKind::Delay: return "delay";
        case SimFaultKind::Hold: return "hold";
    }
    return "?";
}

}  // namespace silta::sim
