#pragma once
// The port setup rows of the generic editor as data: the device kinds a KW57 port takes, the
// layouts each kind allows, and the Z4 base models' fixed rows.

#include <vector>

#include "client/localsettings/logic/rules/port_rows.h"
#include "model/traits/device_type_code.h"

namespace silta {

inline constexpr int kGenericPortRows = 4;  // ports A-D

// "Disabled" first, then the kinds a KW57 port can hold.
const std::vector<CLsModuleItem>& GenericKw57Kinds();
const CLsLayoutPolicy& GenericKw57Layouts();

// A Z4 base model's ports A and B: its one module ("Z4" or "Z4P") and the layouts its
// model fixes on each port, the stored one selected when offered.
std::vector<CLsModuleItem> GenericZ4Kind(DeviceTypeCode type);
CLsLayoutPolicy GenericZ4Layouts(DeviceTypeCode type);

}  // namespace silta
