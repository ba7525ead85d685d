#pragma once
// Faults a test can inject per device and instruction code.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace silta::sim {

enum class SimFaultKind : uint8_t {
    None = 0,
    NoAnswer,         // the device never sees the frame: no state change, no reply
    LostReply,        // the device acts on the frame but its reply is lost
    WrongChecksum,    // the reply's checksum byte is off by one
    ZeroFirstByte,    // reply byte 0 is 0 (checksum recomputed, so only byte 0 is wrong)
    ShortReply,       // `bytes` data bytes fewer, resealed: a well-formed frame that is too short
    LongReply,        // `bytes` extra zero data bytes, resealed
    TruncatedReply,   // the last `bytes` bytes cut off, nothing recomputed
    OversizedLength,  // reply byte 0 says 255 whatever the length (nothing recomputed)
    WrongEcho,        // reply byte 1 names another code, resealed
    Delay,            // the reply comes after `delay`
    Hold,             // the reply waits until SimRing::ReleaseHeld
};

inline constexpr size_t kSimAnyDevice = std::numeric_limits<size_t>::max();
inline constexpr int kSimAnyCode = -1;

struct SimFaultRule {
    size_t device = kSimAnyDevice;  // device index in the ring, or any
    int code = kSimAnyCode;         // request byte 1, or any
    SimFaultKind kind = SimFaultKind::None;
    uint32_t times = 0;             // exchanges to affect; 0 = until cleared
    std::chrono::milliseconds delay{0};
    uint8_t bytes = 1;              // for ShortReply, LongReply, TruncatedReply
};

const char* FaultName(SimFaultKind kind);

}  // namespace silta::sim
