/*
 * Widens Windows-1252 text to UTF-16, one unit per byte, zero bytes included.
 */
#include "client/core/document/legacy_code_page.h"

#include <array>

namespace silta {
namespace {

// 0x80-0x9F; every other byte is its own code point.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

}  // namespace

char16_t WidenWindows1252(uint8_t byte) {
    // Only this range departs from Unicode's first 256 code points: 0x80 takes index 0 and gives
    // 0x20AC, while 0xE9 stays 0x00E9.
    if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80u];
    return char16_t(byte);
}

std::u16string WidenWindows1252(std::span<const uint8_t> bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (uint8_t b : bytes) out += WidenWindows1252(b);
    return out;
}

}  // namespace silta
