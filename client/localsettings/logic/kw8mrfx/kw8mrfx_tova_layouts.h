#pragma once
// The Tova ports of the KW8MR-FX family: which module kinds a port may carry and which port
// layouts each kind offers.

#include <cstdint>
#include <span>

#include "client/localsettings/logic/ls_controls.h"

namespace silta {

struct CKw8mrfxLayoutPolicy {
    std::span<const uint8_t> offered;  // in list order
    uint8_t fallback;                  // when the remembered layout is not offered
};

// Kinds the table does not name (7, 8, 9, 11, unknown ones, no selection) get "16 In".
CKw8mrfxLayoutPolicy Kw8mrfxLayoutPolicy(uint8_t kind);
// "Disabled", "Generic", "16AES" and the 8AES, mic, line and intercom modules 4-18.
void FillKw8mrfxTovaKindList(CLsList& list);
// The layout list of `kind`, keeping `remembered` when offered (with the policy's fallback
// otherwise).
void FillKw8mrfxLayoutList(CLsList& list, uint8_t kind, uint8_t remembered);

}  // namespace silta
