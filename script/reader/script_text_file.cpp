/*
 * Loads a script file whole, then builds each UTF-16 unit from two bytes, so the result does not
 * depend on the processor's byte order.
 */
#include "script/reader/script_text_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

namespace silta {

bool DecodeScriptText(std::span<const uint8_t> bytes, std::u16string& text) {
    text.clear();
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = char16_t(bytes[i] | (bytes[i + 1] << 8));
        if (unit == 0) break;
        text += unit;
    }
    // The mark stays in `text`, since TokenizeScript looks for it again.
    return std::count(text.begin(), text.end(), char16_t(0xFEFF)) == 1;
}

bool ReadScriptTextFile(const std::filesystem::path& path, std::u16string& text) {
    text.clear();
    // Binary mode keeps the platform from translating line ends inside two-byte units.
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return false;
    return DecodeScriptText(bytes, text);
}

}  // namespace silta
