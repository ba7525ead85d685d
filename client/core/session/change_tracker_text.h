#pragma once
// The text pieces of the change tracker's log entries.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/device/device.h"
#include "model/scan/scan_state.h"

namespace silta {

// "ID 7-FX".
std::u16string DeviceLabel(const CSiltaDevice& device);
// "ID 7-FX (Hardware Revision: 1.02, Firmware Revision: 2.21)".
std::u16string DeviceWithRevisions(const CSiltaDevice& device);
std::u16string DeviceWithRevisions(uint8_t slot, const CSiltaDeviceScanRecord& record);

// Fibre connections 0, 1, 2: "Both loops are open.", "One fiber connection enabled.",
// "Both fiber connections enabled."; empty for any other state.
std::u16string_view LinkStateText(uint8_t linkState);
// A device that answers has a link: "One fiber connection enabled." below 2, else "Both
// fiber connections enabled.".
std::u16string_view FoundLinkText(uint8_t linkState);

// The change from one fibre state to another, "one fiber connection lost." and the like;
// no text for states outside 0 to 2.
struct LinkChange {
    std::u16string_view text;
    bool lost = false;
};
LinkChange DescribeLinkChange(uint8_t before, uint8_t after);

// The server's interface port: 0 "RS232", 1 "USB", 2 and 3 "Ethernet", else "Undefined".
std::u16string_view InterfaceName(uint8_t interfaceKind);

}  // namespace silta
