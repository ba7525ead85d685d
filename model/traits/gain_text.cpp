/*
 * Formats a signed gain as decimal text with its unit.
 */
#include "model/traits/gain_text.h"

#include <charconv>

namespace silta {

std::u16string FormatGainDb(std::int8_t gain) {
    char digits[8];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, int{gain});
    (void)ec;  // an int8_t always fits
    std::u16string text;
    // std::to_chars writes a minus sign itself but never a plus.
    if (gain > 0) text += u'+';
    for (const char* p = digits; p != end; ++p) text += static_cast<char16_t>(*p);
    text += u" dB";
    return text;
}

}  // namespace silta
