#pragma once
// The seven Tova port rows of the J47 and J3 ("TP - ID 2" .. "TP - ID 8"): the module
// kinds a row offers and, per kind, the port layouts it offers and the layout it falls back
// to when the remembered one is not offered.

#include <cstdint>
#include <span>

namespace silta::j47 {

inline constexpr int kTovaRowCount = 7;
inline constexpr uint8_t kRowDisabled = 254;

// In list order: "Disabled", "Generic", "16AES", "8AES/8MicIn" .. "4Intercom".
std::span<const uint8_t> TovaRowKinds();

struct CJ47LayoutPolicy {
    std::span<const uint8_t> offered;  // in list order; empty for an unknown kind
    uint8_t fallback = 254;            // 254: none (nothing offered)
};
CJ47LayoutPolicy TovaRowLayouts(uint8_t kind);

// All eight layouts "16 In" .. "8 Out Reverse".
std::span<const uint8_t> AllTovaRowLayouts();

}  // namespace silta::j47
