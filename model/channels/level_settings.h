#pragma once
// The level-meter settings shared by every channel of the process. The client's options
// and the autocalibration tool write them on the GUI thread while receive threads of
// every document read them, so each one is an atomic of its own.

#include <cstdint>

namespace silta {

inline constexpr bool kDefaultPeakTracking = false;
inline constexpr int8_t kDefaultPeakThreshold = -30;  // dB
inline constexpr uint8_t kDefaultOverThreshold = 2;   // consecutive over-range readings

// Peak tracking: while on, a level at or above the threshold raises the channel's peak.
void SetPeakTracking(bool on);
bool GetPeakTracking();
void SetPeakThreshold(int8_t db);
int8_t GetPeakThreshold();

// How many consecutive over-range readings raise a channel's over warning.
void SetOverThreshold(uint8_t count);
uint8_t GetOverThreshold();

// The three settings as they are now, for a walk over many readings.
struct CSiltaMeterSettings {
    bool peakTracking = kDefaultPeakTracking;
    int8_t peakThreshold = kDefaultPeakThreshold;
    uint8_t overThreshold = kDefaultOverThreshold;
};
CSiltaMeterSettings GetMeterSettings();

// Back to the defaults above.
void ResetLevelSettings();

}  // namespace silta
