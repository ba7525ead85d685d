#pragma once
// The card module of one card port: its kind and the port layout chosen for it.

#include <cstdint>

namespace silta {

struct CSiltaModuleCode {
    static constexpr uint8_t kNoCard = 254;

    uint8_t kind = 0;    // module kind, 254 = no card in the slot
    uint8_t layout = 2;  // port layout

    friend bool operator==(const CSiltaModuleCode&, const CSiltaModuleCode&) = default;
};

}  // namespace silta
