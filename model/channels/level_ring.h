#pragma once
// The last n level readings of one channel with their running sum, so a new reading
// costs one store whatever the window. The samples sit in one contiguous block, inside
// the ring for the short windows meters use and on the heap for longer ones; a reading
// overwrites the oldest one and only a window change moves memory.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace silta {

class CSiltaLevelRing {
public:
    static constexpr int16_t kSilence = -60;  // dBFS
    // The window is a byte everywhere it is set; this also keeps the 16-bit sum of
    // byte readings from overflowing.
    static constexpr int kMaxSamples = 255;
    // Windows up to this many samples need no memory of their own.
    static constexpr size_t kInlineSamples = 8;

    // One sample of silence.
    CSiltaLevelRing() { local_[0] = kSilence; }
    // Copies only: a moved-from ring would be left without samples to average.
    CSiltaLevelRing(const CSiltaLevelRing& other);
    CSiltaLevelRing& operator=(const CSiltaLevelRing& other);
    ~CSiltaLevelRing() = default;

    // Overwrites the oldest sample and returns the new average.
    int8_t Add(int8_t reading) {
        int16_t* samples = Samples();
        cursor_ = cursor_ + 1u == count_ ? 0 : uint16_t(cursor_ + 1);
        sum_ = static_cast<int16_t>(sum_ - samples[cursor_] + reading);
        samples[cursor_] = reading;
        return Average();
    }
    // Sum / count, truncating towards zero. Samples are byte readings or averages of
    // them, so the mean fits a byte.
    int8_t Average() const { return static_cast<int8_t>(sum_ / static_cast<int>(count_)); }

    // Every sample := value.
    void Fill(int8_t value);

    // Grows with the current average as the oldest samples, or drops the oldest
    // samples; n <= 0 does nothing and n is held at kMaxSamples.
    void Resize(int n);

    int16_t Sum() const { return sum_; }
    size_t Count() const { return count_; }
    // The samples from the oldest to the newest.
    std::vector<int16_t> OldestFirst() const;

private:
    int16_t* Samples() { return count_ <= kInlineSamples ? local_.data() : heap_.get(); }
    const int16_t* Samples() const { return count_ <= kInlineSamples ? local_.data() : heap_.get(); }
    // Takes `samples` (oldest first) as the ring, the cursor on the newest.
    void Assign(const std::vector<int16_t>& samples);

    std::array<int16_t, kInlineSamples> local_{};
    std::unique_ptr<int16_t[]> heap_;  // the samples while there are more than fit inside
    uint16_t count_ = 1;
    uint16_t cursor_ = 0;  // the sample written last; the one after it is the oldest
    int16_t sum_ = kSilence;
};

}  // namespace silta
