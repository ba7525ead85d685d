#pragma once
// The names the InterfacePort option selects a port by.

#include <optional>
#include <string>
#include <string_view>

#include "server/devicelink/ports/port_physical.h"

namespace silta {

struct InterfacePortChoice {
    PortKind kind = PortKind::Com;
    std::u16string name;  // as given
};

// Case-insensitive: "COM1".."COM8" choose the COM port, "USB", "Ethernet" and
// "Ethernet direct" their ports; anything else (COM9, extra blanks) none.
std::optional<InterfacePortChoice> ParseInterfacePortName(std::u16string_view name);

// ASCII letters compared without case; other units exactly.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

}  // namespace silta
