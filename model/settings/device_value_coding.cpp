#include "model/settings/device_value_coding.h"

namespace silta {
namespace {

bool IsHalfRate(uint8_t sampleRate) { return sampleRate >= 2 && sampleRate <= 5; }

}  // namespace

CSiltaStreamEntry DecodeStreamEntry(uint8_t sampleRate, uint8_t mode, uint8_t countCode) {
    constexpr CSiltaStreamEntry kUndefined{255, 255};
    if (mode != 0 && mode != 1 && mode != 255) return kUndefined;
    if (countCode > 15) return kUndefined;
    uint8_t count = uint8_t(8 * (countCode + 1));
    if (IsHalfRate(sampleRate)) count = uint8_t(count / 2);
    return {mode, count};
}

uint8_t EncodeStreamMode(uint8_t mode) { return mode <= 1 ? mode : uint8_t(255); }

uint8_t EncodeStreamCount(uint8_t sampleRate, uint8_t count) {
    constexpr uint8_t kFallbackCode = 7;
    const unsigned channels = IsHalfRate(sampleRate) ? 2u * count : count;
    if (channels < 8 || channels > 128 || channels % 8 != 0) return kFallbackCode;
    return uint8_t(channels / 8 - 1);
}

CSiltaStreamEntry StreamEntryAsKept(uint8_t sampleRate, const CSiltaStreamEntry& entry) {
    return DecodeStreamEntry(sampleRate, EncodeStreamMode(entry.standard), EncodeStreamCount(sampleRate, entry.channels));
}

uint8_t DecodeRs485Input(uint8_t b) { return b <= 7 ? b : uint8_t(255); }

uint8_t EncodeRs485Port(const CSiltaRs485Port& port) {
    if (port.channel > 0x7F) return 0xFF;
    return uint8_t(port.channel | (port.mode == 0 ? 0x80 : 0));
}

CSiltaRs485Port DecodeRs485Port(uint8_t b) {
    if (b == 0xFF) return {255, 0};
    return {uint8_t(b & 0x7F), uint8_t((b & 0x80) ? 0 : 1)};
}

CSiltaRs485Port Rs485PortAsKept(const CSiltaRs485Port& port) { return DecodeRs485Port(EncodeRs485Port(port)); }

}  // namespace silta
