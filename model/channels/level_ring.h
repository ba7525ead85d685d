#pragma once
// The last n level readings of one channel with their running sum, so a new reading
// costs one store whatever the window. The samples sit in one contiguous block; a
// reading overwrites the oldest one and only a window change moves memory.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace silta {

class CSiltaLevelRing {
public:
    static constexpr int16_t kSilence = -60;  // dBFS
    // The window is a byte everywhere it is set; this also keeps the 16-bit sum of
    // byte readings from overflowing.
    static constexpr int kMaxSamples = 255;

    // One sample of silence.
    CSiltaLevelRing();
    // Copies only: a moved-from ring would be left without samples to average.
    CSiltaLevelRing(const CSiltaLevelRing&) = default;
    CSiltaLevelRing& operator=(const CSiltaLevelRing&) = default;

    // Overwrites the oldest sample and returns the new average.
    int8_t Add(int8_t reading) {
        cursor_ = cursor_ + 1 == samples_.size() ? 0 : cursor_ + 1;
        sum_ = static_cast<int16_t>(sum_ - samples_[cursor_] + reading);
        samples_[cursor_] = reading;
        return Average();
    }
    // Sum / count, truncating towards zero. Samples are byte readings or averages of
    // them, so the mean fits a byte.
    int8_t Average() const { return static_cast<int8_t>(sum_ / static_cast<int>(samples_.size())); }

    // Every sample := value.
    void Fill(int8_t value);

    // Grows with the current average as the oldest samples, or drops the oldest
    // samples; n <= 0 does nothing and n is held at kMaxSamples.
    void Resize(int n);

    int16_t Sum() const { return sum_; }
    size_t Count() const { return samples_.size(); }
    // The samples from the oldest to the newest.
    std::vector<int16_t> OldestFirst() const;

private:
    // Puts the samples in oldest-to-newest order, the cursor on the last one.
    void Unroll();

    std::vector<int16_t> samples_;
    size_t cursor_ = 0;  // the sample written last; the one after it is the oldest
    int16_t sum_ = kSilence;
};

}  // namespace silta
