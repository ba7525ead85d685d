#include "client/localsettings/logic/kw57rfx/fx_converters.h"

#include <bit>

namespace silta {
namespace {

constexpr uint8_t kFxLowFour = 0x0F;
constexpr uint8_t kFxHighFour = 0xF0;

}  // namespace

CFxConverterEnabling FxConverterEnabling(uint8_t fxKind, uint8_t fxLayout) {
    const bool low = fxLayout == 2 || fxLayout == 4;   // "8/8 Standard", "8 In Standard"
    const bool high = fxLayout == 3 || fxLayout == 5;  // "8/8 Reverse", "8 In Reverse"
    if (fxKind == 3) {  // "16AES": all sixteen AES inputs can pass a converter
        if (fxLayout == 0) return {0xFF, true, true};
        if (low) return {kFxLowFour, true, false};
        if (high) return {kFxHighFour, false, true};
        return {};
    }
    if (fxLayout == 0 || low) return {kFxLowFour, true, false};
    return {};
}

uint8_t ToggleFxConverterGroup(uint8_t mask, int group) {
    const uint8_t bits = group == 0 ? kFxLowFour : kFxHighFour;
    const bool fewerThanTwo = std::popcount(unsigned(mask & bits)) < 2;
    return fewerThanTwo ? uint8_t(mask | bits) : uint8_t(mask & ~bits);
}

}  // namespace silta
