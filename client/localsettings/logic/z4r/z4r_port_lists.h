#pragma once
// The card port rows of the Z4R editor: the fixed "Device" row, the two AES ports whose
// device lists depend on each other, and the layouts each module kind allows on port A and
// on port B.

#include <cstdint>
#include <optional>

#include "client/localsettings/logic/ls_controls.h"
#include "model/traits/device_type_code.h"

namespace silta {

enum class Z4rAesPort : uint8_t { kA, kB };

// The "Device" row: the type's own module kind, alone.
void FillZ4rOwnKind(CLsList& kinds, DeviceTypeCode type);
// An AES port at opening: the own kind (not for the Z4R-16AES), "Generic", "Disabled".
void FillZ4rAesKinds(CLsList& kinds, DeviceTypeCode type);
// "Generic" and "Disabled" only.
void FillZ4rGenericOrDisabled(CLsList& kinds);
// All eight layouts ("16 In" ... "8 Out Reverse").
void FillZ4rAllLayouts(CLsList& layouts);

// Refills `layouts` for `kind` on `port` (none: no kind selected, an empty list) and
// selects the kind's default layout when offered.
void Z4rLayoutListForKind(CLsList& layouts, std::optional<uint8_t> kind, Z4rAesPort port);
// The default layout of a kind on either AES port.
uint8_t Z4rDefaultLayout(uint8_t kind);

// Port A's kind decides port B and the master priority: true when port A holds a module
// of its own (neither "Generic" nor "Disabled", or no selection).
bool Z4rPortALocksPortB(std::optional<uint8_t> kindA);

}  // namespace silta
