/*
 * Copies, fills and resizes a ring of level samples whose sum is kept up to date beside them. The
 * sample count decides whether the inline array or the heap block is in use, so code here settles
 * the storage before it changes the count. Resize() unrolls the ring with OldestFirst(), edits
 * that list and the sum together, and hands the list to Assign().
 */
#include "model/channels/level_ring.h"

#include <algorithm>

namespace silta {

CSiltaLevelRing::CSiltaLevelRing(const CSiltaLevelRing& other)
    : local_(other.local_), count_(other.count_), cursor_(other.cursor_), sum_(other.sum_) {
    if (count_ > kInlineSamples) {
        heap_ = std::make_unique<int16_t[]>(count_);
        std::copy(other.heap_.get(), other.heap_.get() + count_, heap_.get());
    }
}

CSiltaLevelRing& CSiltaLevelRing::operator=(const CSiltaLevelRing& other) {
    if (this == &other) return *this;
    if (other.count_ > kInlineSamples) {
        // A block is reused only if it is known to hold enough: with more than 8 samples in use it
        // has room for at least count_. Allocating before the other members change leaves the ring
        // intact if memory runs out.
        if (count_ < other.count_ || !heap_) heap_ = std::make_unique<int16_t[]>(other.count_);
        std::copy(other.heap_.get(), other.heap_.get() + other.count_, heap_.get());
    }
    local_ = other.local_;
    count_ = other.count_;
    cursor_ = other.cursor_;
    sum_ = other.sum_;
    return *this;
}

void CSiltaLevelRing::Fill(int8_t value) {
    int16_t* samples = Samples();
    std::fill(samples, samples + count_, value);
    sum_ = static_cast<int16_t>(value * static_cast<int>(count_));
}

void CSiltaLevelRing::Resize(int n) {
    if (n <= 0) return;
    n = std::min(n, kMaxSamples);
    const int count = static_cast<int>(count_);
    if (n == count) return;
    std::vector<int16_t> samples = OldestFirst();
    if (n > count) {
        // Padding with the average keeps the meter steady: samples -60 and -50 grown to 4 gain two
        // of -55, so the sum goes from -110 to -220 and the average stays -55.
        const int16_t avg = static_cast<int16_t>(sum_ / count);
        samples.insert(samples.begin(), static_cast<size_t>(n - count), avg);
        sum_ = static_cast<int16_t>(sum_ + avg * (n - count));
    } else {
        const auto dropped = samples.begin() + (count - n);
        for (auto it = samples.begin(); it != dropped; ++it) sum_ = static_cast<int16_t>(sum_ - *it);
        samples.erase(samples.begin(), dropped);
    }
    Assign(samples);
}

void CSiltaLevelRing::Assign(const std::vector<int16_t>& samples) {
    const size_t n = samples.size();
    if (n > kInlineSamples && (!heap_ || n > count_)) heap_ = std::make_unique<int16_t[]>(n);
    // Set before Samples() is called, which picks the storage by count_. The list must not be
    // empty, or the cursor below would wrap.
    count_ = static_cast<uint16_t>(n);
    std::copy(samples.begin(), samples.end(), Samples());
    cursor_ = static_cast<uint16_t>(n - 1);
}

std::vector<int16_t> CSiltaLevelRing::OldestFirst() const {
    const int16_t* samples = Samples();
    std::vector<int16_t> out(samples, samples + count_);
    // The oldest sample sits just after the cursor: with 4 samples and the cursor on 1, the order
    // is 2, 3, 0, 1.
    std::rotate(out.begin(), out.begin() + static_cast<std::ptrdiff_t>((cursor_ + 1u) % count_), out.end());
    return out;
}

}  // namespace silta
