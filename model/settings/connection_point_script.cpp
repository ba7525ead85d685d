// The connection point as a configuration script carries it: the text SetConnectionPoint
// reads, and the argument the network's script line writes, kept side by side so that
// every point the line is given reads back as itself.
#include <array>

#include "model/settings/connection_point.h"

namespace silta {
namespace {

constexpr unsigned kPlainLength = 8;  // "U07-1234"
constexpr unsigned kLargestPlainSerial = 9999;
constexpr char16_t kExactMark = u'#';
constexpr unsigned kExactLength = 16;  // "#085.007.006.034": never the plain length

// Reads a decimal number as the C library's atoi does: leading white space, an
// optional sign, digits up to the first non-digit; 0 when there are none.
int ReadDecimal(std::u16string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == u' ' || (s[i] >= u'\t' && s[i] <= u'\r'))) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    int value = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) value = value * 10 + (s[i] - u'0');
    return negative ? -value : value;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The four bytes of the exact form, or false when the text is not one.
bool ReadExact(std::u16string_view text, CSiltaConnectionPoint& point) {
    if (text.size() != kExactLength || text[0] != kExactMark) return false;
    std::array<uint8_t, 4> bytes{};
    for (size_t field = 0; field < bytes.size(); ++field) {
        const std::u16string_view digits = text.substr(1 + field * 4, 3);
        const char16_t after = field + 1 < bytes.size() ? text[4 + field * 4] : u'.';
        if (after != u'.' || !IsDigit(digits[0]) || !IsDigit(digits[1]) || !IsDigit(digits[2])) return false;
        const int value = ReadDecimal(digits);
        if (value > 255) return false;
        bytes[field] = uint8_t(value);
    }
    point = {bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

// A point the plain "%c%02d-%04d" line brings back as it is: a capital letter or a digit
// (a bare argument is lower-cased on reading and upper-cased again), two digits, and a
// serial of four digits in its usual hi x 200 + lo form.
bool ReadsBackPlain(const CSiltaConnectionPoint& p) {
    const bool letter = (p.letter >= 'A' && p.letter <= 'Z') || (p.letter >= '0' && p.letter <= '9');
    return letter && p.number <= 99 && p.serialLow < 200 && GetConnectionPointSerial(p) <= kLargestPlainSerial;
}

void AppendThreeDigits(std::u16string& out, unsigned v) {
    out += char16_t(u'0' + v / 100);
    out += char16_t(u'0' + v / 10 % 10);
    out += char16_t(u'0' + v % 10);
}

}  // namespace

CSiltaConnectionPoint ParseConnectionPointText(std::u16string_view argument) {
    std::u16string text(argument);
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    CSiltaConnectionPoint point;
    if (ReadExact(text, point)) return point;
    // "U07-1234": letter, two digits, a separator that is not looked at, four digits.
    // Any other length gives four zero bytes.
    if (text.size() == kPlainLength) {
        const std::u16string_view v(text);
        const int serial = ReadDecimal(v.substr(4, 4));
        point.letter = static_cast<uint8_t>(text[0]);
        point.number = static_cast<uint8_t>(ReadDecimal(v.substr(1, 2)));
        point.serialHigh = static_cast<uint8_t>(serial / 200);
        point.serialLow = static_cast<uint8_t>(serial % 200);
    }
    return point;
}

std::u16string FormatConnectionPointArgument(const CSiltaConnectionPoint& point) {
    if (ReadsBackPlain(point)) return FormatConnectionPoint(point);
    // Any other point (a letter the line cannot carry bare, a number or serial the plain
    // form cannot hold, the four zero bytes of a text of another length) is written
    // quoted, byte by byte.
    std::u16string text = u"\"#";
    for (const uint8_t b : {point.letter, point.number, point.serialHigh, point.serialLow}) {
        if (text.size() > 2) text += u'.';
        AppendThreeDigits(text, b);
    }
    text += u'"';
    return text;
}

}  // namespace silta
