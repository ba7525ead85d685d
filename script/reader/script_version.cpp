// Reads the version directive's line. Plain loops: a script has one such line.
#include "script/reader/script_version.h"

#include <algorithm>
#include <limits>
#include <string>

namespace silta {
namespace {

// Next token of `line` from `pos`: leading delimiters skipped, ends before the next
// delimiter; `pos` moves past that delimiter (as the C library's tokenizer does).
std::u16string_view NextToken(std::u16string_view line, size_t& pos, std::u16string_view delimiters) {
    while (pos < line.size() && delimiters.find(line[pos]) != std::u16string_view::npos) ++pos;
    const size_t start = pos;
    while (pos < line.size() && delimiters.find(line[pos]) == std::u16string_view::npos) ++pos;
    const std::u16string_view token = line.substr(start, pos - start);
    if (pos < line.size()) ++pos;
    return token;
}

// A field of the version: its digits, held at the largest 32-bit number.
uint64_t ReadVersionField(std::u16string_view digits) {
    constexpr uint64_t kLimit = std::numeric_limits<uint32_t>::max();
    uint64_t value = 0;
    for (char16_t c : digits) value = std::min(kLimit, value * 10 + uint64_t(c - u'0'));
    return value;
}

}  // namespace

bool ReadVersionLine(std::u16string_view line, uint32_t& version) {
    size_t pos = 0;
    if (NextToken(line, pos, u" #\t") != u"define") return false;
    if (NextToken(line, pos, u" \t") != u"scriptversion") return false;
    std::u16string number(NextToken(line, pos, u" \t"));
    std::erase_if(number, [](char16_t c) { return c == u'\r' || c == u' ' || c == u'\t'; });
    if (!std::all_of(number.begin(), number.end(), [](char16_t c) { return (c >= u'0' && c <= u'9') || c == u'.'; }))
        return false;

    uint64_t fields[3] = {};
    size_t found = 0;
    for (size_t p = 0; p < number.size() && found < 3;) {
        size_t dot = number.find(u'.', p);
        if (dot == std::u16string::npos) dot = number.size();
        if (dot > p) fields[found++] = ReadVersionField(std::u16string_view(number).substr(p, dot - p));
        p = dot + 1;
    }
    if (found < 3) return false;
    const uint64_t value = fields[0] * 100000 + fields[1] * 1000 + fields[2];
    version = uint32_t(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
    return true;
}

}  // namespace silta
