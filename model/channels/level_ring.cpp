#include "model/channels/level_ring.h"

#include <algorithm>

namespace silta {

CSiltaLevelRing::CSiltaLevelRing() : samples_(1, kSilence) {}

void CSiltaLevelRing::Fill(int8_t value) {
    std::fill(samples_.begin(), samples_.end(), value);
    sum_ = static_cast<int16_t>(value * static_cast<int>(samples_.size()));
}

void CSiltaLevelRing::Resize(int n) {
    if (n <= 0) return;
    n = std::min(n, kMaxSamples);
    const int count = static_cast<int>(samples_.size());
    if (n == count) return;
    Unroll();
    if (n > count) {
        const int16_t avg = static_cast<int16_t>(sum_ / count);
        samples_.insert(samples_.begin(), static_cast<size_t>(n - count), avg);
        sum_ = static_cast<int16_t>(sum_ + avg * (n - count));
    } else {
        const auto dropped = samples_.begin() + (count - n);
        for (auto it = samples_.begin(); it != dropped; ++it) sum_ = static_cast<int16_t>(sum_ - *it);
        samples_.erase(samples_.begin(), dropped);
    }
    cursor_ = samples_.size() - 1;
}

std::vector<int16_t> CSiltaLevelRing::OldestFirst() const {
    std::vector<int16_t> out(samples_.size());
    const auto oldest = samples_.begin() + static_cast<std::ptrdiff_t>((cursor_ + 1) % samples_.size());
    std::rotate_copy(samples_.begin(), oldest, samples_.end(), out.begin());
    return out;
}

void CSiltaLevelRing::Unroll() {
    const auto oldest = samples_.begin() + static_cast<std::ptrdiff_t>((cursor_ + 1) % samples_.size());
    std::rotate(samples_.begin(), oldest, samples_.end());
    cursor_ = samples_.size() - 1;
}

}  // namespace silta
