#pragma once
// IPv4 and MAC address arguments, stored byte by byte in written order.

#include <array>
#include <cstdint>
#include <string_view>

#include "script/args/arg_type.h"

namespace silta {

// Four numbers 0-255 of 1 to 3 digits joined by "." (at most 15 characters; empty
// parts between dots are skipped).
class CArgTypeIP : public CArgType {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;

    std::array<uint8_t, 4> address{};
};

// Six pairs of lower-case hexadecimal digits joined by "-".
class CArgTypeMAC : public CArgType {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;

    std::array<uint8_t, 6> address{};
};

}  // namespace silta
