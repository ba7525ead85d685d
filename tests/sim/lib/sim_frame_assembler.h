#pragma once
// Cuts a byte stream (a serial line) into request frames: byte 0 says how many bytes
// follow. A pause longer than the port's inter-byte gap drops a partial frame, as the
// server purges its line before every try; a zero length byte is skipped.

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

namespace silta::sim {

class SimFrameAssembler {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kGap{40};

    // Appends bytes that arrived at `now`; returns the frames they complete, in order.
    std::vector<std::vector<uint8_t>> Feed(std::span<const uint8_t> bytes, Clock::time_point now);
    void Reset() { partial_.clear(); }
    size_t Pending() const { return partial_.size(); }

private:
    std::vector<uint8_t> partial_;
    Clock::time_point last_{};
};

}  // namespace silta::sim
