#pragma once
// The steps that turn a script text into one line of bare tokens: byte-order mark,
// comments and string literals, letter case, the version directive, white space.
// Each step works on the whole text in one forward pass.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace silta {

// Removes every U+FEFF; true when exactly one was there (the mark may stand anywhere).
[[nodiscard]] bool RemoveByteOrderMark(std::u16string& text);

// Deletes "//" comments (up to the line feed, which stays) and "/* */" comments (the
// search for "*/" starts at the "/*" itself, so "/*/" is a whole comment), and replaces
// each string literal with "str<n>", appending its unescaped content to `literals`.
// Comments and literals are taken in the order they start. False for an unterminated
// "/*" comment or string literal.
[[nodiscard]] bool StripCommentsAndLiterals(std::u16string& text, std::vector<std::u16string>& literals);

// The content of a literal as written between its quotation marks, unescaped: first
// every backslash before a quotation mark is dropped, then every first backslash of a
// pair. The exact inverse of EscapeScriptName.
std::u16string UnescapeLiteral(std::u16string_view content);

// A to Z become a to z; nothing else changes.
void LowerCaseAscii(std::u16string& text);

// Finds the first "#define", deletes its line (up to the line feed) and reads it as
// "#define scriptversion a.b.c[...]". No directive leaves `version` at 101000. False
// for a malformed directive. The result saturates at the largest 32-bit number.
[[nodiscard]] bool ReadVersionDirective(std::u16string& text, uint32_t& version);

// Removes blanks, tabs, line feeds and carriage returns.
void RemoveWhiteSpace(std::u16string& text);

// All of the above in order. `version` is written only by the directive step.
[[nodiscard]] bool Preprocess(std::u16string& text, std::vector<std::u16string>& literals, uint32_t& version);
// The same from `in` into `text` (replaced), without copying `in` first.
[[nodiscard]] bool Preprocess(std::u16string_view in, std::u16string& text, std::vector<std::u16string>& literals,
                              uint32_t& version);

}  // namespace silta
