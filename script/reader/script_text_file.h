#pragma once
// Script files on disk: UTF-16 little-endian text with exactly one byte-order mark.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace silta {

// Decodes the bytes of a script file as UTF-16 little-endian up to the first U+0000
// unit (an odd last byte is ignored). False, with `text` still filled, when the text
// holds no U+FEFF or more than one: a file without its mark, or two files joined.
[[nodiscard]] bool DecodeScriptText(std::span<const uint8_t> bytes, std::u16string& text);

// Reads a whole file and decodes it as above. False when it cannot be read or its
// marks are wrong.
[[nodiscard]] bool ReadScriptTextFile(const std::filesystem::path& path, std::u16string& text);

}  // namespace silta
