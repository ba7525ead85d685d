#include "script/args/arg_number.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace silta {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

bool IsSignedNumber(std::u16string_view s) {
    if (!s.empty() && (s.front() == u'-' || s.front() == u'+')) s.remove_prefix(1);
    return IsUnsignedNumber(s);
}

int32_t ReadSignedDecimal(std::u16string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s.remove_prefix(1);
    }
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    int64_t value = 0;
    for (char16_t c : s) {
        if (!IsDigit(c)) break;
        value = std::min<int64_t>(value * 10 + (c - u'0'), -kMin);  // stays within 64 bits
    }
    if (negative) value = -value;
    return int32_t(std::clamp(value, kMin, kMax));
}

int8_t SaturateToInt8(int32_t v) {
    return int8_t(std::clamp<int32_t>(v, std::numeric_limits<int8_t>::min(), std::numeric_limits<int8_t>::max()));
}

double ReadAmount(std::u16string_view s) {
    // Only ASCII can belong to a number; stop at the first other unit.
    std::string ascii;
    ascii.reserve(s.size());
    for (char16_t c : s) {
        if (c == 0 || c > 0x7F) break;
        ascii += char(c);
    }
    bool negative = false;
    size_t start = 0;
    if (!ascii.empty() && (ascii[0] == '-' || ascii[0] == '+')) {
        negative = ascii[0] == '-';
        start = 1;
    }
    // A second sign, and the words from_chars would take as infinity or NaN, are no number.
    if (start >= ascii.size() || !(IsDigit(char16_t(ascii[start])) || ascii[start] == '.')) return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(ascii.data() + start, ascii.data() + ascii.size(), value,
                                        std::chars_format::general);
    if (result.ec != std::errc()) return 0.0;
    return negative ? -value : value;
}

int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

}  // namespace silta
