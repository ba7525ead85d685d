#pragma once
// The automatic Ethernet addresses of a device ("Auto 24x24" and "Auto 24x8"), derived
// from its ring ID and, for a device placed under a parent, the parent's ring ID.

#include <array>
#include <cstdint>

#include "model/traits/device_type_code.h"

namespace silta {

using Ipv4Bytes = std::array<std::uint8_t, 4>;  // most significant first
using MacBytes = std::array<std::uint8_t, 6>;

// Writes only the automatic bytes (address 3-4, mask 3-4, MAC 5-6); a null array is
// left alone. A device stands alone when its type is FX (or the generic FX family) or it
// has no parent (255). Byte sums wrap modulo 256.
void FillAutoEthernetAddress24x24(std::uint8_t id, DeviceTypeCode type, std::uint8_t parentId,
                                  Ipv4Bytes* address, Ipv4Bytes* mask, MacBytes* mac);
// Writes address byte 4, mask byte 4 and MAC bytes 5-6.
void FillAutoEthernetAddress24x8(std::uint8_t id, DeviceTypeCode type, std::uint8_t parentId,
                                 Ipv4Bytes* address, Ipv4Bytes* mask, MacBytes* mac);

}  // namespace silta
