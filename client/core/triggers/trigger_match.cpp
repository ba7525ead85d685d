/*
 * Compares received bytes with the trigger table and returns the indexes of the matching entries,
 * which serve as macro numbers. Entries that share a sequence or program are all returned.
 */
#include "client/core/triggers/trigger_match.h"

#include <algorithm>
#include <tuple>

namespace silta {

std::vector<uint32_t> MatchTriggerBurst(const CSiltaTriggerTable& table, std::span<const uint8_t> kept,
                                        size_t count) {
    std::vector<uint32_t> macros;
    constexpr size_t kMaxBytes = std::tuple_size_v<decltype(CSiltaTriggerEntry::sequence)>;
    // The last test keeps the comparison below from reading past the kept bytes.
    if (count == 0 || count > kMaxBytes || kept.size() < count) return macros;
    for (uint32_t n = 0; n < table.entries.size(); ++n) {
        const CSiltaTriggerEntry& entry = table.entries[n];
        if (entry.count == count && std::equal(kept.begin(), kept.begin() + ptrdiff_t(count), entry.sequence.begin()))
            macros.push_back(n);
    }
    return macros;
}

std::vector<uint32_t> MatchMidiTrigger(const CSiltaTriggerTable& table, std::span<const uint8_t> message) {
    std::vector<uint32_t> macros;
    // The bytes C3 05 select program 5 on channel 3, counting channels from 0.
    if (message.size() < 2 || (message[0] & 0xF0) != 0xC0 || (message[0] & 0x0F) != table.midiChannel) return macros;
    // A data byte is never negative, so entries with program -1 cannot match.
    const int32_t program = message[1];
    for (uint32_t n = 0; n < table.entries.size(); ++n)
        if (table.entries[n].program == program) macros.push_back(n);
    return macros;
}

}  // namespace silta
