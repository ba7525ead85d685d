#pragma once
// Argument types that also take the word "default" (keep what the system chooses).

#include <cstdint>
#include <string_view>

#include "script/args/arg_type.h"

namespace silta {

// "default", or "0x" and six lower-case hexadecimal digits RRGGBB, stored as the
// colour 0x00BBGGRR.
class CArgTypeColor : public CArgType {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    // "default" sets isDefault and keeps the colour; a colour clears it.
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;

    // The colour as a file writes it: 0xRRGGBB.
    uint32_t FileRgb() const { return (color & 0xFFu) << 16 | (color & 0xFF00u) | (color >> 16 & 0xFFu); }

    uint32_t color = 0;
    uint32_t isDefault = 1;
};

// "default" or a signed number.
class CArgTypeIntDefault : public CArgTypeInt {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    // "default" sets isDefault and keeps the number; a number clears it.
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;

    uint32_t isDefault = 0;
};

}  // namespace silta
