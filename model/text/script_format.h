#pragma once
// Appending script text: printf-style format strings over UTF-16, independent of the
// process locale, and the escaping that lets any name travel inside quotation marks.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace silta {

// One argument of AppendFormat. Text is inserted as raw UTF-16 units (escape names first).
using FormatArg = std::variant<std::u16string_view, int64_t, uint64_t, double>;

// Conversions: %s (text), %d %i %u (integers), %x %X, %c (one UTF-16 unit from an
// integer), %g %f (doubles, "C" locale), %% ; flags '+', '0', '-' and ' ', a width and a
// precision as in printf. An argument of the wrong kind is converted as well as it can be;
// a missing argument writes nothing.
void AppendFormat(std::u16string& out, std::u16string_view format, std::initializer_list<FormatArg> args);

// Convenience overloads so callers can pass plain numbers and texts.
inline FormatArg Arg(std::u16string_view s) { return s; }
inline FormatArg Arg(const std::u16string& s) { return std::u16string_view(s); }
inline FormatArg Arg(const char16_t* s) { return std::u16string_view(s); }
inline FormatArg Arg(double v) { return v; }
template <typename T>
    requires std::is_integral_v<T>
FormatArg Arg(T v) {
    if constexpr (std::is_signed_v<T>) return int64_t(v);
    else return uint64_t(v);
}

// Units a quoted name cannot carry (U+0000 and U+FEFF): the reader would take them for
// the end of the text or a second byte-order mark.
[[nodiscard]] constexpr bool IsUnitScriptNamesDrop(char16_t unit) { return unit == 0 || unit == 0xFEFF; }
// The form of a name inside quotation marks in a script: backslashes doubled, then
// quotation marks preceded by a backslash; the units above are dropped.
std::u16string EscapeScriptName(std::u16string_view name);

// Plain ASCII to UTF-16 (for constant texts kept as char literals).
std::u16string Utf16FromAscii(std::string_view ascii);

}  // namespace silta
