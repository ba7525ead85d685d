/*
 * Turns macro text into trigger bytes and back. Parsing fills a copy of the entry and stores it
 * only after the last group has passed; formatting writes such an entry in lower case with two
 * digits per byte, so "0xA" comes back as "0x0a".
 */
#include "script/commands/trigger_byte_sequence.h"

#include <algorithm>
#include <cstdint>

namespace silta {

namespace {

bool IsTrimmed(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

}  // namespace

bool ParseTriggerByteSequenceText(CSiltaTriggerEntry& entry, std::u16string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsTrimmed(text.back())) text.remove_suffix(1);

    CSiltaTriggerEntry scratch = entry;
    uint32_t count = 0;
    size_t i = 0;
    while (i < text.size()) {
        // Only a blank separates groups: with a tab between them, 0x1b and 0x5b form one token of
        // nine characters, which is refused.
        if (text[i] == u' ') {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && text[end] != u' ') ++end;
        std::u16string token(text.substr(i, end - i));
        // Lets 0X1B pass, since the prefix test and HexDigit know lower case only.
        for (char16_t& c : token)
            if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        i = end;
        // Tested before the store below, so a group too many never writes past the array.
        if (count == scratch.sequence.size()) return false;
        if (token.size() < 3 || token.size() > 4 || token[0] != u'0' || token[1] != u'x') return false;
        int value = 0;
        for (size_t k = 2; k < token.size(); ++k) {
            const int digit = HexDigit(token[k]);
            if (digit < 0) return false;
            // 0x1b gives 1, then 1 * 16 + 11 = 27; two digits at most keep the value within 255.
            value = value * 16 + digit;
        }
        scratch.sequence[count++] = static_cast<uint8_t>(value);
    }
    scratch.count = count;
    entry = scratch;
    return true;
}

std::u16string FormatTriggerByteSequence(const CSiltaTriggerEntry& entry) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string text;
    const size_t count = std::min<size_t>(entry.count, entry.sequence.size());
    for (size_t i = 0; i < count; ++i) {
        if (i != 0) text += u' ';
        text += u"0x";
        text += kDigits[entry.sequence[i] >> 4];
        text += kDigits[entry.sequence[i] & 0x0F];
    }
    return text;
}

}  // namespace silta
