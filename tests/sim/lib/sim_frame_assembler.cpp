/*
 * Collects bytes in partial_ across calls to Feed and hands out each frame once its length byte is
 * satisfied.
 */
#include "tests/sim/lib/sim_frame_assembler.h"

namespace silta::sim {

std::vector<std::vector<uint8_t>> SimFrameAssembler::Feed(std::span<const uint8_t> bytes,
                                                         Clock::time_point now) {
    std::vector<std::vector<uint8_t>> frames;
    if (bytes.empty()) return frames;
    if (!partial_.empty() && now - last_ > kGap) partial_.clear();
    last_ = now;
    for (uint8_t b : bytes) {
        if (partial_.empty() && b == 0) continue;
        partial_.push_back(b);
        if (partial_.size() == size_t(partial_[0]) + 1) {
            frames.push_back(std::move(partial_));
            // A moved-from vector has no guaranteed content; clearing it makes the next byte a
            // length byte again.
            partial_.clear();
        }
    }
    return frames;
}

}  // namespace silta::sim
