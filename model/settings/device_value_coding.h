#pragma once
// Card port pairs, MADI stream entries and RS485 ports as the devices code them. The server's device link
// sends and reads them so; the client compares values after a write as the device keeps them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "model/records/module_code.h"
#include "model/settings/device_setup_records.h"
#include "model/traits/device_type_code.h"

namespace silta {

// Module kind byte <-> model module kind (the device numbers kinds 14..17 differently;
// its 255 is the model's disabled slot 254).
uint8_t DecodeModuleKind(uint8_t b);
// 255 when the kind or the layout of the pair is 254 (no card).
uint8_t EncodeModuleKind(const CSiltaModuleCode& code);

// Port layout <-> its bit pattern; the read also knows the patterns of layouts 4..7
// with undriven bits, and a pattern of all-high pairs as no card (254).
uint8_t EncodePortLayout(uint8_t layout);
uint8_t DecodePortLayout(uint8_t b);

// What a device holds after `code` was written to it.
CSiltaModuleCode ModuleCodeAsKept(const CSiltaModuleCode& code);
// Port pair `i` of a ports block's data bytes (the pairs from its first byte).
CSiltaModuleCode PortPairOf(std::span<const uint8_t> data, size_t i);

// The type (the HJ6-TP) whose device-mode read and write carry its port setup.
bool HasHj6PortSetup(DeviceTypeCode type);
// The HJ6-TP keeps its port setup in its ports block: the data bytes its port setup write
// sends (operation at 0, in and out counts and starts at 2..5, the others 0xFF). The block's
// port pairs then read as these bytes.
std::array<uint8_t, 16> Hj6PortBlock(const CSiltaAuxPortSetup& aux);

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
