#pragma once
// Card ports and console cards as the devices code them.

#include <cstdint>

#include "model/records/module_code.h"
#include "model/settings/device_setup_records.h"

namespace silta {

// Module kind byte <-> model module kind (the device numbers kinds 14..17 differently;
// its 255 is the model's disabled slot 254).
uint8_t DecodeModuleKind(uint8_t b);
// 255 when the kind or the layout of the pair is 254 (no card).
uint8_t EncodeModuleKind(const CSiltaModuleCode& code);

// Port layout <-> its bit pattern; the read also knows the patterns of layouts 4..7
// with undriven bits, and a pattern of all-high pairs as no card (254).
uint8_t EncodePortLayout(uint8_t layout);
uint8_t DecodePortLayout(uint8_t b);

// Console card: kind 0..4 kept (else 255), the second byte kept.
CSiltaConsoleCard DecodeCardCode(uint8_t kind, uint8_t second);
// The kind byte the card setup write sends: 1, 2, 3 as they are, 4 as 5, others 0.
uint8_t EncodeCardKind(uint8_t kind);

}  // namespace silta
