#pragma once
// Console cards as the devices code them.

#include <cstdint>

#include "model/settings/device_setup_records.h"

namespace silta {

// Console card: kind 0..4 kept (else 255), the second byte kept.
CSiltaConsoleCard DecodeCardCode(uint8_t kind, uint8_t second);
// The kind byte the card setup write sends: 1, 2, 3 as they are, 4 as 5, others 0.
uint8_t EncodeCardKind(uint8_t kind);

}  // namespace silta
