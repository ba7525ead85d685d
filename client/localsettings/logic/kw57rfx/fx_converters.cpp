/*
 * Works out which converters a module kind and layout can use, as a bit mask, and switches a group
 * of four in such a mask.
 */
#include "client/localsettings/logic/kw57rfx/fx_converters.h"

#include <bit>

namespace silta {
namespace {

constexpr uint8_t kKw57FxLowFour = 0x0F;
constexpr uint8_t kKw57FxHighFour = 0xF0;

}  // namespace

CKw57FxConverterEnabling Kw57FxConverterEnabling(uint8_t fxKind, uint8_t fxLayout) {
    const bool low = fxLayout == 2 || fxLayout == 4;   // "8/8 Standard", "8 In Standard"
    const bool high = fxLayout == 3 || fxLayout == 5;  // "8/8 Reverse", "8 In Reverse"
    if (fxKind == 3) {  // "16AES": all sixteen AES inputs can pass a converter
        if (fxLayout == 0) return {0xFF, true, true};
        if (low) return {kKw57FxLowFour, true, false};
        if (high) return {kKw57FxHighFour, false, true};
        return {};
    }
    // Kinds other than 3 reach converters 1-4 at most, and a reverse layout gives them none.
    if (fxLayout == 0 || low) return {kKw57FxLowFour, true, false};
    return {};
}

uint8_t ToggleKw57FxConverterGroup(uint8_t mask, int group) {
    const uint8_t bits = group == 0 ? kKw57FxLowFour : kKw57FxHighFour;
    // Mask 0x01, group 0: one bit is on, so the result is 0x0F. Mask 0x13 has two low bits on and
    // becomes 0x10; the other group is untouched.
    const bool fewerThanTwo = std::popcount(unsigned(mask & bits)) < 2;
    return fewerThanTwo ? uint8_t(mask | bits) : uint8_t(mask & ~bits);
}

}  // namespace silta
