#pragma once
// The seven Tova port rows of the J47 and J3 ("TP - ID 2" .. "TP - ID 8"): the module kinds a
// row offers and, per kind, the layouts it offers; a layout not offered falls back to the
// kind's own.

#include <vector>

#include "client/localsettings/logic/rules/port_rows.h"

namespace silta::j47 {

inline constexpr int kTovaRowCount = 7;

// In list order: "Disabled", "Generic", "16AES", "8AES/8MicIn" .. "4Intercom".
const std::vector<CLsModuleItem>& TovaRowKinds();
const CLsLayoutPolicy& TovaRowPolicy();

}  // namespace silta::j47
