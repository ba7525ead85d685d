#pragma once
// Report lengths from a HID report descriptor: the longest input and output report in
// bytes, plus the report ID byte, as the device's capabilities state them.

#include <cstdint>
#include <optional>
#include <span>

#include "server/devicelink/ports/hid_backend.h"

namespace silta {

struct HidDescriptorSummary {
    HidReportLengths lengths;  // 0 for a direction the descriptor has no report in
    bool numbered = false;     // the descriptor gives report IDs
};

// None for a descriptor whose items run past its end.
std::optional<HidDescriptorSummary> ParseHidReportDescriptor(std::span<const uint8_t> descriptor);

}  // namespace silta
