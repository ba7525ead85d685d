#pragma once
// Script and name texts as plain strings for test messages: ASCII kept, anything else '?'.

#include <string>
#include <string_view>

namespace silta::test {

inline std::string Narrow(std::u16string_view s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? char(c) : '?';
    return out;
}

}  // namespace silta::test
