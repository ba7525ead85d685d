/*
 * Translates port pairs, MADI stream entries and RS485 ports between model values and device
 * bytes. The AsKept functions encode a value and decode the result, which gives what a device
 * would read back, including whatever the coding cannot carry. Each encoder and its decoder must
 * therefore change together.
 */
#include "model/settings/device_value_coding.h"

namespace silta {
namespace {

bool IsHalfRate(uint8_t sampleRate) { return sampleRate >= 2 && sampleRate <= 5; }

}  // namespace

uint8_t DecodeModuleKind(uint8_t b) {
    if (b <= 13) return b;
    switch (b) {
        // Kinds 14..17 are rotated: device 14 is model 17, and device 15..17 are model 14..16.
        // EncodeModuleKind holds the inverse.
        case 14: return 17;
        case 15: return 14;
        case 16: return 15;
        case 17: return 16;
        case 18: return 18;
        case 255: return CSiltaModuleCode::kNoCard;
        default: return 255;
    }
}

uint8_t EncodeModuleKind(const CSiltaModuleCode& code) {
    // Either half marked as no card makes the whole pair no card. Kinds above 18 also encode as
    // 255, so they read back as 254.
    if (code.kind == CSiltaModuleCode::kNoCard || code.layout == CSiltaModuleCode::kNoCard) return 255;
    if (code.kind <= 13) return code.kind;
    switch (code.kind) {
        case 14: return 15;
        case 15: return 16;
        case 16: return 17;
        case 17: return 14;
        case 18: return 18;
        default: return 255;
    }
}

uint8_t EncodePortLayout(uint8_t layout) {
    static constexpr uint8_t kPatterns[] = {0x00, 0x55, 0x50, 0x05, 0xF0, 0x0F, 0x5F, 0xF5};
    // A layout outside 0..7 goes out as 0xFF, which DecodePortLayout reads as no card.
    return layout < sizeof kPatterns ? kPatterns[layout] : uint8_t(0xFF);
}

uint8_t DecodePortLayout(uint8_t b) {
    switch (b) {
        case 0x00: return 0;
        case 0x55: return 1;
        case 0x50: return 2;
        case 0x05: return 3;
        default: break;
    }
    // The masks drop the lower bit of each two-bit pair that should be high, so 0xF0 and 0xA0 both
    // give layout 4.
    if ((b & 0xAF) == 0xA0) return 4;
    if ((b & 0xFA) == 0x0A) return 5;
    if ((b & 0xFA) == 0x5A) return 6;
    if ((b & 0xAF) == 0xA5) return 7;
    // Matches when the upper bit of all four pairs is set, as in 0xAA and 0xFF.
    if ((b & 0xAA) == 0xAA) return CSiltaModuleCode::kNoCard;
    return 255;
}

CSiltaModuleCode ModuleCodeAsKept(const CSiltaModuleCode& code) {
    return {DecodeModuleKind(EncodeModuleKind(code)), DecodePortLayout(EncodePortLayout(code.layout))};
}

CSiltaModuleCode PortPairOf(std::span<const uint8_t> data, size_t i) {
    // Bytes past the end read as 0, so short data gives the pair {0, 0} instead of an out-of-range
    // access.
    const auto at = [&](size_t k) { return k < data.size() ? data[k] : uint8_t(0); };
    return {DecodeModuleKind(at(2 * i)), DecodePortLayout(at(2 * i + 1))};
}

bool HasHj6PortSetup(DeviceTypeCode type) { return type == 67; }

std::array<uint8_t, 16> Hj6PortBlock(const CSiltaAuxPortSetup& aux) {
    std::array<uint8_t, 16> b;
    b.fill(0xFF);
    b[0] = aux.tovaOperation;
    b[2] = aux.tovaInCount;
    b[3] = aux.tovaInStart;
    b[4] = aux.tovaOutCount;
    b[5] = aux.tovaOutStart;
    return b;
}

CSiltaStreamEntry DecodeStreamEntry(uint8_t sampleRate, uint8_t mode, uint8_t countCode) {
    constexpr CSiltaStreamEntry kUndefined{255, 255};
    if (mode != 0 && mode != 1 && mode != 255) return kUndefined;
    if (countCode > 15) return kUndefined;
    // Code 7 gives 64 channels, or 32 at a half rate. The largest, code 15, gives 128 and still
    // fits the byte.
    uint8_t count = uint8_t(8 * (countCode + 1));
    if (IsHalfRate(sampleRate)) count = uint8_t(count / 2);
    return {mode, count};
}

uint8_t EncodeStreamMode(uint8_t mode) { return mode <= 1 ? mode : uint8_t(255); }

uint8_t EncodeStreamCount(uint8_t sampleRate, uint8_t count) {
    constexpr uint8_t kFallbackCode = 7;
    // Doubling is done in unsigned, so a large count is rejected by the range check instead of
    // wrapping. At a half rate, 32 becomes 64 and then code 7.
    const unsigned channels = IsHalfRate(sampleRate) ? 2u * count : count;
    if (channels < 8 || channels > 128 || channels % 8 != 0) return kFallbackCode;
    return uint8_t(channels / 8 - 1);
}

CSiltaStreamEntry StreamEntryAsKept(uint8_t sampleRate, const CSiltaStreamEntry& entry) {
    // Lossy for unsupported values: at a full rate a count of 20 falls back to code 7 and returns
    // as 64, and an unknown mode returns as 255.
    return DecodeStreamEntry(sampleRate, EncodeStreamMode(entry.standard),
                             EncodeStreamCount(sampleRate, entry.channels));
}

uint8_t DecodeRs485Input(uint8_t b) { return b <= 7 ? b : uint8_t(255); }

uint8_t EncodeRs485Port(const CSiltaRs485Port& port) {
    if (port.channel > 0x7F) return 0xFF;
    // Channel 5 becomes 0x85 in mode 0 and 0x05 in any other mode, which reads back as mode 1.
    return uint8_t(port.channel | (port.mode == 0 ? 0x80 : 0));
}

CSiltaRs485Port DecodeRs485Port(uint8_t b) {
    // Tested before the bits are split, since masking 0xFF would yield channel 127 instead of a
    // disabled port.
    if (b == 0xFF) return {255, 0};
    return {uint8_t(b & 0x7F), uint8_t((b & 0x80) ? 0 : 1)};
}

CSiltaRs485Port Rs485PortAsKept(const CSiltaRs485Port& port) { return DecodeRs485Port(EncodeRs485Port(port)); }

}  // namespace silta
