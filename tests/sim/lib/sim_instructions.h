#pragma once
// One device's answers to the instruction codes: request layouts checked, settings
// stored as carried, reply layouts built. Routing, checksums and faults are the ring's.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tests/sim/lib/sim_device.h"

namespace silta::sim {

// The ring's presence masks as the status read carries them (bit n of byte n / 8).
struct SimMasks {
    std::array<uint8_t, 3> first{};
    std::array<uint8_t, 3> second{};
};

// The reply to one request frame (its checksum slot left 0), or none when the device
// does not understand the frame: unknown code, wrong length for the code, a channel
// block that would not fit a frame, a failed ID-write guard. The device's settings
// change as the write instructions say.
std::optional<std::vector<uint8_t>> AnswerInstruction(SimDevice& device,
                                                      std::span<const uint8_t> request,
                                                      const SimMasks& masks);

// True for the 4-byte special-mode write (code 0x01 without an address byte).
inline bool IsSpecialModeWrite(std::span<const uint8_t> request) {
    return request.size() == 4 && request[1] == 0x01;
}

inline constexpr size_t kSimMaxFrame = 256;

}  // namespace silta::sim
