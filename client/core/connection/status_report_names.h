#pragma once
// Text pieces the status reports and the change tracker share: the names of a device's
// card port slots, the joining of name lists, and the "%s-%s" device label.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/records/module_code.h"
#include "model/traits/device_type_code.h"

namespace silta {

// "Device", "AES A", "AES B" on the twisted-pair types; "1".."8" on the FX card types;
// "A".."D", "5".."8" on types 46 and 70; else "A".."H"; "Undefined" beyond.
std::u16string_view GetCardPortSlotName(DeviceTypeCode type, int slot);

// "A", "A and C", "A, B and D".
std::u16string JoinNames(const std::vector<std::u16string>& names);

// "<prefix>" then "s " or " " for one name, then the joined names:
// "ID 2-FX has different settings for ports A and C".
std::u16string ListLine(std::u16string_view prefix, const std::vector<std::u16string>& names);

// The one firmware revision the client works with (2.21).
inline constexpr uint16_t kSupportedFirmwareRevision = 221;
// What to do about another revision: "Upgrade firmware." below it, else "Use newer
// version of Siltavox application.".
std::u16string_view FirmwareAdvice(uint16_t revision);

// "ID 7-FX": the ID name of the ring slot and the type's display name.
std::u16string DeviceLabel(uint8_t slot, DeviceTypeCode type);

// Card port slots 0..count-1 (at most the table's 16) whose pair holds a byte 255.
std::vector<std::u16string> InvalidPortSlotNames(DeviceTypeCode type, std::span<const CSiltaModuleCode> ports,
                                                 int count);

}  // namespace silta
