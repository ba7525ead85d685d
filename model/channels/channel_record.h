#pragma once
// One audio channel of a device: its settings, change flags, routing source, name and
// level meter.

#include <cstdint>
#include <string>

#include "model/channels/level_ring.h"
#include "model/channels/level_settings.h"
#include "model/records/channel_source.h"

namespace silta {

// Change bits of a channel record.
inline constexpr uint8_t kChannelGainPadChanged = 0x01;
inline constexpr uint8_t kChannelSourceChanged = 0x02;
inline constexpr uint8_t kChannelPhantomChanged = 0x04;
inline constexpr uint8_t kChannelNameChanged = 0x08;
inline constexpr uint8_t kChannelAnalogWrite = 0x80;  // set together with 1 and 4

inline constexpr int8_t kLevelSilence = -60;  // dBFS
inline constexpr int8_t kPeakNone = -127;     // dB
inline constexpr uint8_t kOverCountMax = 101;

struct CSiltaChannelRecord {
    int8_t gain = 0;               // dB
    int8_t level = kLevelSilence;  // dBFS, the averaged meter value
    uint8_t phantom = 0;           // 1 on
    uint8_t pad = 1;               // 1 on
    uint8_t flags = 0;             // change bits above
    uint8_t gainLock = 0;          // 1: editors show the gain read-only; not on the wire
    CSiltaChannelSource source;
    std::u16string name;
    // The meter's over-range and peak state (client).
    uint8_t overCount = 0;         // consecutive over-range readings, held at kOverCountMax
    int8_t peak = kPeakNone;       // dB, level - gain
    uint8_t overWarning = 0;       // 1 while overCount >= the over threshold
    uint8_t overFlag = 0;          // 1 when overCount reached the threshold exactly
    CSiltaLevelRing ring;

    // The client's meter: averages the reading over the ring, tracks the peak and
    // counts over-range readings with the process-wide level settings.
    void AddLevelSampleAveraged(int8_t reading);
    // The same with the settings read once for a whole section of readings.
    void AddLevelSampleAveraged(int8_t reading, const CSiltaMeterSettings& settings) {
        level = ring.Add(reading);
        if (settings.peakTracking && level >= settings.peakThreshold) RaisePeak();
        if (level <= 0) {
            overCount = 0;
            overWarning = 0;
            overFlag = 0;
            return;
        }
        level = 0;
        if (overCount < kOverCountMax) ++overCount;
        overWarning = overCount >= settings.overThreshold ? 1 : 0;
        overFlag = overCount == settings.overThreshold ? 1 : 0;
    }
    // The server's meter: keeps the reading as it came, positive values included, so
    // that clients can count over-range readings themselves.
    void StoreRawLevel(int8_t reading);

    // The client's reset: silence in the whole ring, over-range state cleared.
    void ResetLevelAveraged(bool resetPeak);
    // The server's reset: the level alone.
    void ResetLevelRaw();

private:
    // The peak from a tracked level.
    void RaisePeak();
};

}  // namespace silta
