/*
 * Implements the meter steps kept out of line: averaged for the client, raw for the server.
 */
#include "model/channels/channel_record.h"

#include <algorithm>

#include "model/channels/level_settings.h"

namespace silta {

void CSiltaChannelRecord::AddLevelSampleAveraged(int8_t reading) {
    AddLevelSampleAveraged(reading, GetMeterSettings());
}

void CSiltaChannelRecord::RaisePeak() {
    // Worked out in int: level 20 with gain -120 gives 140, which is stored as 127.
    const int aboveGain = level - gain;
    // Saturated: a gain far below the level would otherwise wrap the byte.
    if (aboveGain > peak) peak = static_cast<int8_t>(std::clamp(aboveGain, -128, 127));
}

void CSiltaChannelRecord::StoreRawLevel(int8_t reading) { level = reading; }

void CSiltaChannelRecord::ResetLevelAveraged(bool resetPeak) {
    level = kLevelSilence;
    // Otherwise the next average would still include readings from before the reset.
    ring.Fill(kLevelSilence);
    if (resetPeak) peak = kPeakNone;
    overCount = 0;
    overWarning = 0;
    overFlag = 0;
}

void CSiltaChannelRecord::ResetLevelRaw() { level = kLevelSilence; }

}  // namespace silta
