#pragma once
// Meter and power readings as the devices send them: level codes, optical and video
// power, and the 4-byte video status item.

#include <array>
#include <cstdint>
#include <span>

namespace silta {

// dB of each level code 0..255.
extern const std::array<int8_t, 256> LevelCodeTable;
int8_t LevelFromCode(uint8_t code);

// A power in dBm from a value in 0.1 uW carried high byte first: 10 x (log10(v) - 4),
// and -127 for 0.
float PowerFromDevice(uint8_t high, uint8_t low);

// One video status item of the video status read.
struct VideoStatusItem {
    float level = -127.0f;  // dB
    int16_t value = 0;
    uint8_t kind = 255;     // 0, 1, 2, or 255 unknown
    uint8_t subKind = 255;
    uint8_t flag = 0;

    friend bool operator==(const VideoStatusItem&, const VideoStatusItem&) = default;
};
VideoStatusItem DecodeVideoStatusItem(std::span<const uint8_t, 4> item);

}  // namespace silta
