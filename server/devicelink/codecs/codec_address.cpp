/*
 * Converts device IDs to and from their wire bytes; when decoding, 255 stands for any byte that
 * names none of the ring slots.
 */
#include "server/devicelink/codecs/codec_address.h"

namespace silta {

std::optional<uint8_t> EncodeDeviceAddress(uint8_t id, bool withBit, bool internalCommunication) {
    // Tested before the range check, which would refuse 255.
    if (id == kPortDeviceAddress) return kPortDeviceAddress;
    if (id >= kRingSlots) return std::nullopt;
    return (withBit && internalCommunication) ? uint8_t(id | kInternalCommunicationBit) : id;
}

uint8_t DecodeDeviceId(uint8_t b) { return b < kRingSlots ? b : uint8_t(255); }

uint8_t EncodeIdPlusOne(uint8_t id) { return id < kRingSlots ? uint8_t(id + 1) : uint8_t(0); }

uint8_t DecodeIdPlusOne(uint8_t b) {
    return (b >= 1 && b <= kRingSlots) ? uint8_t(b - 1) : uint8_t(255);
}

}  // namespace silta
