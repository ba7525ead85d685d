#pragma once
// How typed setting values are spelled in the settings files (UTF-8 text, one
// `name=type:value` line per value):
//   str:   UTF-16 text as UTF-8; \\ \= \; \[ \] \# \n \r \t escape themselves, and \uXXXX
//          any UTF-16 code unit (control characters, unpaired surrogates, a blank at
//          either end), so every UTF-16 string reads back exactly
//   dword: decimal (0x-prefixed hexadecimal also read), 0 to 4294967295
//   hex:   two hex digits per byte (commas between bytes also read)
// Value names use the same escapes as str: text.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace silta::settings_text {

std::string EscapeText(std::u16string_view text);
// None when the text is not valid UTF-8 or holds an unknown escape.
std::optional<std::u16string> UnescapeText(std::string_view text);

std::string FormatDword(uint32_t value);
std::optional<uint32_t> ParseDword(std::string_view text);

std::string FormatHex(std::span<const uint8_t> bytes);
std::optional<std::vector<uint8_t>> ParseHex(std::string_view text);

// Plain conversions for names; none for unpaired surrogates or invalid UTF-8.
std::optional<std::string> ToUtf8(std::u16string_view text);
std::optional<std::u16string> FromUtf8(std::string_view text);

}  // namespace silta::settings_text
