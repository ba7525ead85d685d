#include "model/device/health.h"

#include <bit>

namespace silta {

bool WriteHealth(CSiltaDataBuffer& b, const CSiltaHealth& h) {
    for (const auto& link : h.links) {
        if (!b.WriteByte(link.transceiver) || !b.WriteDword(std::bit_cast<uint32_t>(link.txPower)) ||
            !b.WriteDword(std::bit_cast<uint32_t>(link.rxPower)) || !b.WriteByte(link.partner)) {
            return false;
        }
    }
    return b.WriteBytes(h.readings);
}

bool ReadHealth(CSiltaDataBuffer& b, CSiltaHealth& h) {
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

}  // namespace silta
