/*
 * Converts a health record to and from its fixed wire form, with the floats sent as their raw
 * bits, low byte first. The writer reserves the whole record and fills it through a moving
 * pointer; the reader does the reverse when the whole record is there and otherwise goes field by
 * field. Wire order differs from the order of the struct's members, so links can't be copied as
 * blocks.
 */
#include "model/device/health.h"

#include <bit>
#include <cstring>

namespace silta {

namespace {

uint8_t* PutHealthDword(uint8_t* out, float value) {
    const uint32_t d = std::bit_cast<uint32_t>(value);
    // Both branches give the same bytes: 1.0f has the bits 0x3F800000 and is sent as 00 00 80 3F.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(out, &d, 4);
        return out + 4;
    }
    for (int shift = 0; shift < 32; shift += 8) *out++ = uint8_t(d >> shift);
    return out;
}

// Moves the caller's pointer on by four, so successive calls read successive values.
float TakeHealthDword(const uint8_t*& in) {
    const uint32_t d = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
    in += 4;
    return std::bit_cast<float>(d);
}

// Field by field, for a record cut short: what is there is read before the failure.
bool ReadHealthFields(CSiltaDataBuffer& b, CSiltaHealth& h) {
    for (auto& link : h.links) {
        uint32_t tx = 0;
        uint32_t rx = 0;
        if (!b.ReadByte(link.transceiver) || !b.ReadDword(tx) || !b.ReadDword(rx) ||
            !b.ReadByte(link.partner)) {
            return false;
        }
        link.txPower = std::bit_cast<float>(tx);
        link.rxPower = std::bit_cast<float>(rx);
    }
    return b.ReadBytes(h.readings);
}

}  // namespace

bool WriteHealth(CSiltaDataBuffer& b, const CSiltaHealth& h) {
    // The whole record in one piece: the buffer grows once.
    uint8_t* out = b.WriteSpace(CSiltaHealth::kWireSize);
    if (!out) return false;
    for (const auto& link : h.links) {
        *out++ = link.transceiver;
        out = PutHealthDword(out, link.txPower);
        out = PutHealthDword(out, link.rxPower);
        *out++ = link.partner;
    }
    std::memcpy(out, h.readings.data(), h.readings.size());
    return true;
}

bool ReadHealth(CSiltaDataBuffer& b, CSiltaHealth& h) {
    if (b.Remaining() < CSiltaHealth::kWireSize) return ReadHealthFields(b, h);
    const uint8_t* in = b.ReadSpan(CSiltaHealth::kWireSize);
    for (auto& link : h.links) {
        link.transceiver = *in++;
        link.txPower = TakeHealthDword(in);
        link.rxPower = TakeHealthDword(in);
        link.partner = *in++;
    }
    std::memcpy(h.readings.data(), in, h.readings.size());
    return true;
}

}  // namespace silta
