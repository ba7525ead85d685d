#pragma once
// The frame log: every request the ring saw and what it answered.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "tests/sim/lib/sim_faults.h"
#include "tests/sim/lib/sim_link.h"

namespace silta::sim {

enum class SimOutcome : uint8_t {
    Answered,   // a reply went back (possibly spoilt by a fault)
    Faulted,    // a fault swallowed the reply
    NoTarget,   // no device answers that address (absent, silent, off the ring)
    Refused,    // the frame was malformed for the device (length, checksum, code, baud)
};

struct SimLogEntry {
    std::chrono::steady_clock::time_point time;
    SimLinkKind link = SimLinkKind::Serial;
    uint32_t baud = 0;
    std::optional<size_t> target;  // device index that handled the frame
    uint8_t target_id = 255;       // its ring ID when the frame arrived
    std::vector<uint8_t> request;
    std::vector<uint8_t> reply;    // empty when nothing went back
    SimOutcome outcome = SimOutcome::Answered;
    SimFaultKind fault = SimFaultKind::None;
};

}  // namespace silta::sim
