#pragma once
// Device IDs as the devices carry them: the address byte of a frame and the ID + 1 form
// of card IDs and partner IDs.

#include <cstdint>
#include <optional>

namespace silta {

inline constexpr uint8_t kRingSlots = 24;
// In an address byte: the device on the interface port, whichever ring ID it has.
inline constexpr uint8_t kPortDeviceAddress = 255;
inline constexpr uint8_t kInternalCommunicationBit = 0x80;

// ID 0..23 gives the ID, with bit 7 when `withBit` and the InternalCommunication option
// are both set; 255 gives 255. Any other ID gives none: it names no device, and sending
// it as 255 would reach the device on the port instead.
std::optional<uint8_t> EncodeDeviceAddress(uint8_t id, bool withBit, bool internalCommunication);

// 0..23 kept, anything else 255.
uint8_t DecodeDeviceId(uint8_t b);

// Card IDs and partner IDs: 0..23 travel as 1..24, anything else as 0; the read gives
// 255 for anything outside 1..24.
uint8_t EncodeIdPlusOne(uint8_t id);
uint8_t DecodeIdPlusOne(uint8_t b);

}  // namespace silta
