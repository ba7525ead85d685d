#pragma once
// Number tokens of the argument types: what counts as a number and how it is read.
// Reading never depends on the process locale.

#include <cstdint>
#include <optional>
#include <string_view>

namespace silta {

// One or more of "0123456789".
[[nodiscard]] inline bool IsUnsignedNumber(std::u16string_view s) {
    for (char16_t c : s)
        if (c < u'0' || c > u'9') return false;
    return !s.empty();
}
// An optional "-" or "+", then one or more of "0123456789".
[[nodiscard]] bool IsSignedNumber(std::u16string_view s);

// Reads an optional sign and the digits that follow as a decimal number, saturating at
// the limits of a signed 32-bit number; 0 when no digit follows. Reading stops at the
// first other character.
int32_t ReadSignedDecimal(std::u16string_view s);
// The same, most tokens (one to nine digits alone) read on the spot: they cannot overflow.
inline int32_t ReadDecimal(std::u16string_view s) {
    if (s.empty() || s.size() > 9) return ReadSignedDecimal(s);
    int32_t value = 0;
    for (char16_t c : s) {
        const unsigned digit = unsigned(c) - u'0';
        if (digit > 9) return ReadSignedDecimal(s);
        value = value * 10 + int32_t(digit);
    }
    return value;
}

// IsUnsignedNumber and ReadDecimal in one pass: false, `value` untouched, unless `s` is
// an unsigned number.
[[nodiscard]] bool ReadLongUnsignedNumber(std::u16string_view s, int32_t& value);
[[nodiscard]] inline bool ReadUnsignedNumber(std::u16string_view s, int32_t& value) {
    if (s.empty()) return false;
    if (s.size() > 9) return ReadLongUnsignedNumber(s, value);
    int32_t v = 0;
    for (char16_t c : s) {
        const unsigned digit = unsigned(c) - u'0';
        if (digit > 9) return false;
        v = v * 10 + int32_t(digit);
    }
    value = v;
    return true;
}
// IsSignedNumber and ReadDecimal in one pass, likewise.
[[nodiscard]] bool ReadSignedNumber(std::u16string_view s, int32_t& value);

// The low 8 bits of a number (where the byte types keep them).
inline uint8_t LowByte(int64_t v) { return uint8_t(uint64_t(v) & 0xFF); }
// A number limited to the signed 8-bit range, so that a value too large for a byte
// never changes its sign.
int8_t SaturateToInt8(int32_t v);

// Reads a decimal floating-point amount the way the C library does (optional sign,
// digits with one optional point, optional exponent), independent of the locale; none when
// nothing can be read or the amount lies beyond the range of a double. An amount too small
// for a double reads as 0.
std::optional<double> ReadAmount(std::u16string_view s);

// Value of a lower-case hexadecimal digit, or -1.
int HexDigitValue(char16_t c);

}  // namespace silta
