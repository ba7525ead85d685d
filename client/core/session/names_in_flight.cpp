#include "client/core/session/names_in_flight.h"

#include <utility>

namespace silta {

void CSiltaNamesInFlight::Sent(uint8_t slot, Kind kind, int channel, std::u16string name) {
    sent_[{slot, kind, channel}].push_back(std::move(name));
}

void CSiltaNamesInFlight::Unsent(uint8_t slot, Kind kind, int channel) {
    const auto it = sent_.find({slot, kind, channel});
    if (it == sent_.end()) return;
    it->second.pop_back();
    if (it->second.empty()) sent_.erase(it);
}

bool CSiltaNamesInFlight::TakesEcho(uint8_t slot, Kind kind, int channel, std::u16string_view name) {
    const auto it = sent_.find({slot, kind, channel});
    if (it == sent_.end()) return true;
    std::deque<std::u16string>& names = it->second;
    // Own echoes come back in order: one that is not the oldest out is another client's.
    if (names.front() != name) return false;
    names.pop_front();
    if (!names.empty()) return false;
    sent_.erase(it);
    return true;
}

}  // namespace silta
