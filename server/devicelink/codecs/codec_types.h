#pragma once
// Device types as the devices name them (three signature bytes), and the type
// predicates and conversions the device link needs beyond the model's traits.

#include <cstdint>

#include "model/traits/device_type_code.h"

namespace silta {

// The type a signature names (product, kind, variant); 255 for an unknown product or a
// variant the product does not list.
DeviceTypeCode DecodeSignatureType(uint8_t product, uint8_t kind, uint8_t variant);

// Whether a device of `type` can be connected to a console of `brand`: brand 0 always,
// brand 1 the emulation types, brands 2..6 the MADI types, other brands never.
bool SupportsEmulationConnection(DeviceTypeCode type, uint8_t brand);

// The types whose card setup is read with the card setup instruction (15, 16, 66).
bool HasCardSetup(DeviceTypeCode type);

// The model behind a generic card code from the module kind of its first port:
// CardTypeFromModuleKind for 200 and 201 (201 when the kind names none),
// FxCardTypeFromModuleKind for 202 (202 when none).
DeviceTypeCode CardTypeFromModuleKind(uint8_t moduleKind);
DeviceTypeCode FxCardTypeFromModuleKind(uint8_t moduleKind);
// The second card of a satellite pair: 18..31 give 47..60, other types stay.
DeviceTypeCode SecondCardTypeFromFirst(DeviceTypeCode type);

}  // namespace silta
