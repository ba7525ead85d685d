#pragma once
// The channel names this client sent to the server and whose echoes have not come back.
// The server returns every rename to all online clients, its sender included, in the
// order it ran them, and one connection keeps its order: this client's own echoes come
// back in the order it sent them, with other clients' renames of the same channel among
// them. While one of its own is still out, an echo is older than the name being typed
// (an older one of its own, or another client's that the server ran before the newest
// of its own) and is not taken. The echo of the last one sent is, and so is a later
// rename by another client, which arrives with none out: every client ends with the
// server's name. Another client's rename to the very text of the oldest one out is taken
// for this client's own; the names shown end the same.
//
// Only renames the server runs for this account are recorded: it drops the others
// without an echo. Guarded by the network lock: the push thread records, the receive
// thread asks.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace silta {

class CSiltaNamesInFlight {
public:
    enum class Kind : uint8_t { kAudio, kVideo };

    // A rename of (slot, kind, channel) to `name` went out.
    void Sent(uint8_t slot, Kind kind, int channel, std::u16string name);
    // The last rename recorded for it could not be sent.
    void Unsent(uint8_t slot, Kind kind, int channel);
    // An echo of a rename of (slot, kind, channel) to `name`: true when the model takes it.
    [[nodiscard]] bool TakesEcho(uint8_t slot, Kind kind, int channel, std::u16string_view name);
    // Forgets every rename (the session ends, or the devices were replaced).
    void Clear() { sent_.clear(); }

private:
    using Key = std::tuple<uint8_t, Kind, int>;
    std::map<Key, std::deque<std::u16string>> sent_;  // oldest first
};

}  // namespace silta
