#pragma once
// Settings bytes as the devices code them: console emulation, clock source, clock reference
// and video standard.

#include <cstdint>

#include "model/settings/device_setup_records.h"
#include "model/settings/emulation_mode_setup.h"

namespace silta {

// Console emulation: one byte per (ID, bank) pair, ID in bits 0..4, bank in bits 5..7.
CSiltaEmulationMapEntry DecodeEmulationPair(uint8_t b);
uint8_t EncodeEmulationPair(const CSiltaEmulationMapEntry& pair);
// Connection index 0..12, else 255 (also the mode of the special-mode write).
uint8_t DecodeConnectionIndex(uint8_t b);
// Console brand a connection index implies: 0 none, 1..3 brand 1, 4..6 brand 2,
// 7..9 brand 5, 10..12 brand 6, else 255.
uint8_t ConsoleBrandOfConnection(uint8_t connection);
// Console channel group 0..3, else 255.
uint8_t DecodeEmulationChannelGroup(uint8_t b);
// Gain offset in bits 0..4 (-16..15, clamped), bit 5 PAD management off, bit 6 phantom
// management on, bit 7 phantom management off.
uint8_t EncodeEmulationFlags(const CSiltaEmulationModeSetup& setup);
void DecodeEmulationFlags(uint8_t b, CSiltaEmulationModeSetup& setup);

// The clock source record: the source value and two flags (master priority and word
// clock termination in the local settings).
struct ClockSourceRecord {
    uint8_t source = 0;
    uint8_t firstFlag = 0;
    uint8_t secondFlag = 0;

    friend bool operator==(const ClockSourceRecord&, const ClockSourceRecord&) = default;
};
// The clock source byte of instructions 8 and 9: source 1 or 2 in bits 0..2 (any other
// source 0), first flag bit 3, second flag bit 7; the read takes 1 or 2, else 0.
ClockSourceRecord DecodeClockSource(uint8_t b);
uint8_t EncodeClockSource(const ClockSourceRecord& record);
// Byte 5 of the clock setup (instructions 49 and 50): source 0..3 as it is (else 4) in
// bits 0..2, the flags as above.
uint8_t EncodeClockSourceByte(const ClockSourceRecord& record);

// Clock reference of a source value 1..10 and video standard of a clock output mode;
// the reads give 0 for any code they do not know (reference codes 3 and 4 included).
uint8_t EncodeClockReference(uint8_t value);
uint8_t DecodeClockReference(uint8_t code);
uint8_t EncodeVideoStandard(uint8_t standard);
uint8_t DecodeVideoStandard(uint8_t code);

}  // namespace silta
