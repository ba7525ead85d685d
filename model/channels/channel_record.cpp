#include "model/channels/channel_record.h"

#include <algorithm>

#include "model/channels/level_settings.h"

namespace silta {

void CSiltaChannelRecord::AddLevelSampleAveraged(int8_t reading) {
    AddLevelSampleAveraged(reading, GetMeterSettings());
}

void CSiltaChannelRecord::AddLevelSampleAveraged(int8_t reading, const CSiltaMeterSettings& settings) {
    level = ring.Add(reading);
    if (settings.peakTracking && level >= settings.peakThreshold) {
        const int aboveGain = level - gain;
        // Saturated: a gain far below the level would otherwise wrap the byte.
        if (aboveGain > peak) peak = static_cast<int8_t>(std::clamp(aboveGain, -128, 127));
    }
    if (level <= 0) {
        overCount = 0;
        overWarning = 0;
        overFlag = 0;
        return;
    }
    level = 0;
    if (overCount < kOverCountMax) ++overCount;
    const uint8_t threshold = settings.overThreshold;
    overWarning = overCount >= threshold ? 1 : 0;
    overFlag = overCount == threshold ? 1 : 0;
}

void CSiltaChannelRecord::StoreRawLevel(int8_t reading) { level = reading; }

void CSiltaChannelRecord::ResetLevelAveraged(bool resetPeak) {
    level = kLevelSilence;
    ring.Fill(kLevelSilence);
    if (resetPeak) peak = kPeakNone;
    overCount = 0;
    overWarning = 0;
    overFlag = 0;
}

void CSiltaChannelRecord::ResetLevelRaw() { level = kLevelSilence; }

}  // namespace silta
