#pragma once
// The three signature bytes (product, kind, variant) by which a device names its model,
// and the type code the server makes of them. The simulator keeps its own copy of the
// table so that a misreading on the server side shows up against it.

#include <array>
#include <cstdint>
#include <optional>

namespace silta::sim {

using SimSignature = std::array<uint8_t, 3>;  // product, kind, variant

// The type code a signature names; 255 for an unknown product or variant.
uint8_t TypeOfSignature(uint8_t product, uint8_t kind, uint8_t variant);

// One signature that names `type`, or none when no signature names it.
std::optional<SimSignature> SignatureOfType(uint8_t type);

}  // namespace silta::sim
