/*
 * Derives the last bytes of a device's address, mask and MAC from ring IDs. Both schemes first
 * settle whether the device stands alone, then fill the arrays they were given; the leading bytes
 * remain the caller's to set.
 */
#include "model/traits/ethernet_auto_address.h"

#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

constexpr std::uint8_t kNoParent = 255;

// For an FX type the parent ID is ignored even when there is one.
bool IsStandalone(DeviceTypeCode type, std::uint8_t parentId) {
    return IsFxTypeOrGeneric(type) || parentId == kNoParent;
}

std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value & 0xFF); }

}  // namespace

void FillAutoEthernetAddress24x24(std::uint8_t id, DeviceTypeCode type, std::uint8_t parentId,
                                  Ipv4Bytes* address, Ipv4Bytes* mask, MacBytes* mac) {
    const bool standalone = IsStandalone(type, parentId);
    // ID 2 alone ends in 203.200; ID 2 under parent 0 ends in 201.203.
    if (address) {
        (*address)[2] = Byte((standalone ? id : parentId) + 201);
        (*address)[3] = standalone ? 200 : Byte(id + 201);
    }
    if (mask) {
        (*mask)[2] = 0;
        (*mask)[3] = 0;
    }
    if (mac) {
        (*mac)[4] = Byte((standalone ? id : parentId) + 1);
        (*mac)[5] = standalone ? 0 : Byte(id + 1);
    }
}

void FillAutoEthernetAddress24x8(std::uint8_t id, DeviceTypeCode type, std::uint8_t parentId,
                                 Ipv4Bytes* address, Ipv4Bytes* mask, MacBytes* mac) {
    const bool standalone = IsStandalone(type, parentId);
    // Each parent ID moves the byte by 8: ID 5 alone gives 103, ID 3 under parent 5 gives 106.
    if (address) {
        (*address)[3] = standalone ? Byte(id * 8 + 63) : Byte(parentId * 8 + id + 63);
    }
    if (mask) (*mask)[3] = 0;
    if (mac) {
        (*mac)[4] = Byte((standalone ? id : parentId) + 1);
        (*mac)[5] = standalone ? 0 : Byte(id + 1);
    }
}

}  // namespace silta
