#pragma once
// Which macros a received burst or MIDI message triggers, in index order.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "client/core/triggers/trigger_table.h"

namespace silta {

// A burst of `count` bytes whose first bytes are `kept` (at most 8): every macro whose
// RS232 sequence has that length and those bytes. A burst of no bytes or of more than 8
// triggers nothing.
std::vector<uint32_t> MatchTriggerBurst(const CSiltaTriggerTable& table, std::span<const uint8_t> kept,
                                        size_t count);

// A program change (status 0xCn) on the table's channel n: every macro with that program.
// Any other message triggers nothing.
std::vector<uint32_t> MatchMidiTrigger(const CSiltaTriggerTable& table, std::span<const uint8_t> message);

}  // namespace silta
