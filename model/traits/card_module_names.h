#pragma once
// Card module kinds and port layouts (the two bytes of CSiltaModuleCode): their display
// names and the layout a card port starts with.

#include <cstdint>
#include <string_view>

namespace silta {

// "Z4R-16AES", ...; 254 "Disabled", unknown kinds "Undefined".
std::u16string_view GetModuleKindName(std::uint8_t kind);
// The same without the family prefix: "16AES", ...
std::u16string_view GetModuleKindShortName(std::uint8_t kind);
// "16 In" ... "4/4 Standard" for 0-8, else "Undefined".
std::u16string_view GetPortLayoutName(std::uint8_t layout);

// Default port layout of a module kind on a card port of an FX model, and on a card
// satellite; they differ for kinds 3 (16AES) and 16 (8LineOut).
std::uint8_t DefaultFxPortLayout(std::uint8_t kind);
std::uint8_t DefaultPortLayout(std::uint8_t kind);

}  // namespace silta
