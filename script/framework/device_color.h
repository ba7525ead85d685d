#pragma once
// The colours a client document shows each device in, one entry per ring slot.

#include <array>
#include <cstdint>

namespace silta {

struct CSiltaDeviceColor {
    uint32_t textColor = 0;        // 0x00BBGGRR
    uint32_t backgroundColor = 0;  // 0x00BBGGRR
    uint32_t isDefault = 1;        // nonzero: both colours follow the system's

    friend bool operator==(const CSiltaDeviceColor&, const CSiltaDeviceColor&) = default;
};

using CSiltaDeviceColorTable = std::array<CSiltaDeviceColor, 24>;

}  // namespace silta
