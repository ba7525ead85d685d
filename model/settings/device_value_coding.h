#pragma once
// MADI stream entries and RS485 ports as the devices code them. The server's device link
// sends and reads them so; the client compares values after a write as the device keeps them.

#include <cstdint>

#include "model/settings/device_setup_records.h"

namespace silta {

// MADI stream entry (mode byte, count code 0..15 = 8..128 channels); the device counts
// half the channels at sample-rate indexes 2..5.
CSiltaStreamEntry DecodeStreamEntry(uint8_t sampleRate, uint8_t mode, uint8_t countCode);
uint8_t EncodeStreamMode(uint8_t mode);
// A count that is no multiple of 8 within 8..128 (after doubling) is sent as code 7.
uint8_t EncodeStreamCount(uint8_t sampleRate, uint8_t count);
// What a device at `sampleRate` holds after `entry` was written to it.
CSiltaStreamEntry StreamEntryAsKept(uint8_t sampleRate, const CSiltaStreamEntry& entry);

// RS485: the input (0..7, else 255) and one byte per port: 0xFF for no channel, else the
// channel in bits 0..6 and bit 7 for mode 0 (RS485).
uint8_t DecodeRs485Input(uint8_t b);
uint8_t EncodeRs485Port(const CSiltaRs485Port& port);
CSiltaRs485Port DecodeRs485Port(uint8_t b);
// What a device holds after `port` was written to it (a disabled port keeps no mode).
CSiltaRs485Port Rs485PortAsKept(const CSiltaRs485Port& port);

}  // namespace silta
