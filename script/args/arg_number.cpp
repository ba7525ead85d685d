#include "script/args/arg_number.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>

namespace silta {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kMin = std::numeric_limits<int32_t>::min();

// Takes an optional "-" or "+" off the front; true for "-".
bool TakeSign(std::u16string_view& s) {
    if (s.empty() || (s.front() != u'-' && s.front() != u'+')) return false;
    const bool negative = s.front() == u'-';
    s.remove_prefix(1);
    return negative;
}

// Reads the digits at the front of `s`, held at 2^31 (no signed 32-bit number lies
// beyond it, and 64 bits never overflow); how many digits there were.
size_t ReadDigits(std::u16string_view s, int64_t& magnitude) {
    int64_t value = 0;
    size_t i = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i) value = std::min<int64_t>(value * 10 + (s[i] - u'0'), -kMin);
    magnitude = value;
    return i;
}

int32_t Saturate(int64_t magnitude, bool negative) {
    return int32_t(std::clamp(negative ? -magnitude : magnitude, kMin, kMax));
}

// `s` as one or more digits, with the sign given; `value` untouched when it is not.
bool ReadAllDigits(std::u16string_view s, bool negative, int32_t& value) {
    int64_t magnitude = 0;
    if (s.empty() || ReadDigits(s, magnitude) != s.size()) return false;
    value = Saturate(magnitude, negative);
    return true;
}

// Whether an unsigned amount that from_chars finds out of range is too large rather than too
// small. Its decimal magnitude (the place of its first significant digit plus its exponent)
// tells them apart: doubles reach from about 1e-324 to 1e308.
bool IsBeyondDouble(std::string_view amount) {
    const size_t e = std::min(amount.find_first_of("eE"), amount.size());
    int64_t exponent = 0;
    if (e < amount.size()) {
        std::string_view text = amount.substr(e + 1);
        if (!text.empty() && text.front() == '+') text.remove_prefix(1);
        // An exponent beyond 64 bits decides alone.
        if (std::from_chars(text.data(), text.data() + text.size(), exponent).ec != std::errc())
            return text.empty() || text.front() != '-';
    }
    const std::string_view mantissa = amount.substr(0, e);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return false;
    const int64_t place = first < point ? int64_t(point - first) : -int64_t(first - point - 1);
    return exponent > -place;
}

}  // namespace

bool IsSignedNumber(std::u16string_view s) {
    if (!s.empty() && (s.front() == u'-' || s.front() == u'+')) s.remove_prefix(1);
    return IsUnsignedNumber(s);
}

int32_t ReadSignedDecimal(std::u16string_view s) {
    const bool negative = TakeSign(s);
    int64_t magnitude = 0;
    ReadDigits(s, magnitude);
    return Saturate(magnitude, negative);
}

bool ReadLongUnsignedNumber(std::u16string_view s, int32_t& value) { return ReadAllDigits(s, false, value); }

bool ReadSignedNumber(std::u16string_view s, int32_t& value) {
    const bool negative = TakeSign(s);
    return negative ? ReadAllDigits(s, true, value) : ReadUnsignedNumber(s, value);
}

int8_t SaturateToInt8(int32_t v) {
    return int8_t(std::clamp<int32_t>(v, std::numeric_limits<int8_t>::min(), std::numeric_limits<int8_t>::max()));
}

std::optional<double> ReadAmount(std::u16string_view s) {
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
    if (start >= ascii.size() || !(IsDigit(char16_t(ascii[start])) || ascii[start] == '.')) return std::nullopt;
    const std::string_view unsignedText = std::string_view(ascii).substr(start);
    double value = 0.0;
    const auto result = std::from_chars(unsignedText.data(), unsignedText.data() + unsignedText.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        if (IsBeyondDouble(unsignedText)) return std::nullopt;
        value = 0.0;  // too small for a double: rounds to zero
    } else if (result.ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

int HexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

}  // namespace silta
