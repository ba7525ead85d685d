#pragma once
// UTF-16 surrogate halves: texts are cut and counted by whole characters, never between a pair.

namespace silta {

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace silta
