/*
 * Converts single settings bytes to model values and back, with no state between calls. Emulation
 * and clock source bytes are packed by bit position, while clock references and video standards go
 * through value/code tables that are searched in either direction. Out-of-range input is clamped
 * or mapped to a fallback value instead of being reported as an error, so a 255 or 0 in a result
 * can stand for an unknown input.
 */
#include "server/devicelink/codecs/codec_settings.h"

#include <algorithm>

#include "server/devicelink/codecs/codec_address.h"

namespace silta {

CSiltaEmulationMapEntry DecodeEmulationPair(uint8_t b) {
    if (b == 0xFF) return {255, 0};
    return {DecodeDeviceId(uint8_t(b & 0x1F)), uint8_t(b >> 5)};
}

uint8_t EncodeEmulationPair(const CSiltaEmulationMapEntry& pair) {
    // Slots stop at 23, so even bank 7 gives at most 247 and a real pair can't be taken for the
    // 0xFF of an empty one. Device 5 on bank 2 gives 5 + 64 = 69.
    if (pair.device >= kRingSlots) return 0xFF;
    const uint8_t bank = std::min<uint8_t>(pair.bank, 7);
    return uint8_t(pair.device | bank << 5);
}

uint8_t DecodeConnectionIndex(uint8_t b) { return b <= 12 ? b : uint8_t(255); }

uint8_t ConsoleBrandOfConnection(uint8_t connection) {
    if (connection == 0) return 0;
    if (connection <= 3) return 1;
    if (connection <= 6) return 2;
    if (connection <= 9) return 5;
    if (connection <= 12) return 6;
    return 255;
}

uint8_t DecodeEmulationChannelGroup(uint8_t b) { return b <= 3 ? b : uint8_t(255); }

uint8_t EncodeEmulationFlags(const CSiltaEmulationModeSetup& setup) {
    // The offset has five bits; an offset beyond them would spill into the management
    // bits, so it is held to what they carry.
    const int offset = std::clamp<int>(setup.gainOffset, -16, 15);
    // Offsets -6..15 become 0..21 and -16..-7 wrap round to 22..31, so -7 gives 31.
    // DecodeEmulationFlags splits at 21 to match.
    uint8_t b = uint8_t(offset >= -6 ? offset + 6 : offset + 38) & 0x1F;
    if (!setup.managePad) b |= 0x20;
    b |= setup.managePhantom ? 0x40 : 0x80;
    return b;
}

void DecodeEmulationFlags(uint8_t b, CSiltaEmulationModeSetup& setup) {
    const int value = b & 0x1F;
    setup.gainOffset = int8_t(value <= 21 ? value - 6 : value - 38);
    setup.managePad = (b & 0x20) ? 0 : 1;
    // Bit 7 alone decides; the encoder sets either bit 6 or bit 7.
    setup.managePhantom = (b & 0x80) ? 0 : 1;
}

ClockSourceRecord DecodeClockSource(uint8_t b) {
    const uint8_t source = b & 0x07;
    return {(source == 1 || source == 2) ? source : uint8_t(0), uint8_t((b >> 3) & 1),
            uint8_t((b >> 7) & 1)};
}

namespace {

uint8_t WithClockFlags(uint8_t source, const ClockSourceRecord& record) {
    if (record.firstFlag) source |= 0x08;
    if (record.secondFlag) source |= 0x80;
    return source;
}

}  // namespace

uint8_t EncodeClockSource(const ClockSourceRecord& record) {
    return WithClockFlags((record.source == 1 || record.source == 2) ? record.source : uint8_t(0), record);
}

uint8_t EncodeClockSourceByte(const ClockSourceRecord& record) {
    // Source 3 goes out as it is here, where EncodeClockSource would send 0.
    return WithClockFlags(record.source <= 3 ? record.source : uint8_t(4), record);
}

namespace {

struct CodePair {
    uint8_t value;
    uint8_t code;
};

constexpr CodePair kReferenceCodes[] = {{1, 1},  {2, 2},  {3, 3},  {4, 4},  {5, 16},
                                        {6, 24}, {7, 32}, {8, 41}, {9, 48}, {10, 57}};
// Value 3 has no entry, so it encodes to 0.
constexpr CodePair kStandardCodes[] = {{1, 1},  {2, 2},  {4, 16}, {5, 24},
                                       {6, 32}, {7, 41}, {8, 48}, {9, 57}};

template <size_t N>
uint8_t CodeOf(const CodePair (&table)[N], uint8_t value) {
    for (const CodePair& p : table)
        if (p.value == value) return p.code;
    return 0;
}

template <size_t N>
uint8_t ValueOf(const CodePair (&table)[N], uint8_t code) {
    for (const CodePair& p : table)
        if (p.code == code) return p.value;
    return 0;
}

}  // namespace

uint8_t EncodeClockReference(uint8_t value) { return CodeOf(kReferenceCodes, value); }

uint8_t DecodeClockReference(uint8_t code) {
    // The devices report references 3 and 4 as no reference.
    if (code == 3 || code == 4) return 0;
    // Codes 3 and 4 had to be caught above because the table lists them for encoding.
    return ValueOf(kReferenceCodes, code);
}

uint8_t EncodeVideoStandard(uint8_t standard) { return CodeOf(kStandardCodes, standard); }
uint8_t DecodeVideoStandard(uint8_t code) { return ValueOf(kStandardCodes, code); }

}  // namespace silta
