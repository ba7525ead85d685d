#pragma once
// How long a request exchange may wait for the server: each receive and send of the
// exchange (and its connect) ends after the time-out of the request's kind, and the
// request fails as a broken connection (status 27). The kinds that drive the ring get
// twice the longest that bench/client_request_times_bench measured on a 24-device ring
// at 57600 baud, the slowest line; the rest need no ring traffic of their own but may
// queue behind another client's request on the server, so they get the longest.

#include <chrono>
#include <cstdint>

namespace silta {

struct CSiltaRequestTimeouts {
    std::chrono::milliseconds scan;          // 20, 49: the ring read
    std::chrono::milliseconds online;        // 34, 50: the server's session start; 2 joins it
    std::chrono::milliseconds networkWrite;  // 7, 40, 48, 51: a network written to the ring
    std::chrono::milliseconds other;         // everything else
};

// Measured on the ring with the largest network (every stream at 64 channels, every
// channel named): scan 9.1 s, going online 9.5 s, the whole network written 62.2 s;
// twice that, rounded up. The rest may wait behind another client's network write.
inline constexpr CSiltaRequestTimeouts kRequestTimeouts{
    .scan = std::chrono::milliseconds(20000),
    .online = std::chrono::milliseconds(20000),
    .networkWrite = std::chrono::milliseconds(125000),
    .other = std::chrono::milliseconds(125000),
};

// The time-out of a request with `code`.
std::chrono::milliseconds RequestTimeout(const CSiltaRequestTimeouts& timeouts, uint8_t code);

}  // namespace silta
