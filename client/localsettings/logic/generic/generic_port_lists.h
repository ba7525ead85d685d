#pragma once
// The port setup lists of the generic editor: the device kinds a KW57 port takes, the I/O
// configurations each kind allows, the Z4 base models' fixed rows, and the input total the
// information line shows.

#include <array>
#include <cstdint>
#include <optional>

#include "client/localsettings/logic/ls_controls.h"
#include "model/records/module_code.h"
#include "model/traits/device_type_code.h"

namespace silta {

inline constexpr int kGenericPortRows = 4;  // ports A-D

// Device kinds of a KW57 port, "Disabled" first.
void FillGenericDeviceKinds(CLsList& kinds);
// Every I/O configuration; without "16 Out" for a port that holds a "Z4P".
void FillGenericLayouts(CLsList& layouts, bool withoutSixteenOut = false);

// The I/O configuration list after a device kind change: refills `layouts` for `kind`
// (none: no kind selected) and selects the remembered layout when offered, else the kind's
// default. "Disabled" only disables the list; kinds it does not offer get an empty list.
void RebuildGenericLayoutList(CLsList& layouts, std::optional<uint8_t> kind);

// The Z4 base models' fixed rows: port A or B (row 0 or 1).
void FillZ4BaseDeviceKind(CLsList& kinds, DeviceTypeCode type);
void FillZ4BaseLayouts(CLsList& layouts, DeviceTypeCode type, int row);

// Inputs the ports bring: 16 for "16 In", 8 for the 8/8 and "8 In" layouts; a disabled
// port or one without a selection brings none.
int GenericPortInputs(const CLsList& kind, const CLsList& layout);

// "Number of inputs restricted to %u" and, when `selected` is not 0, ", currently selected %u".
std::u16string GenericInputsInfoText(unsigned restricted, unsigned selected);

}  // namespace silta
