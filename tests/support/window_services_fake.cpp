#include "tests/support/window_services_fake.h"

namespace silta::test {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

}  // namespace

bool FakeScriptWindowServices::ParseTriggerByteSequence(CSiltaTriggerEntry& entry, std::u16string_view text) {
    triggerTexts.emplace_back(text);
    std::u16string s;
    for (char16_t c : text) s.push_back(c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c);
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    s = s.substr(b, e - b);
    for (char16_t c : s)
        if (!(HexValue(c) >= 0 || c == u'x' || c == u' ')) return false;
    uint32_t count = 0;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == u' ') { ++i; continue; }
        size_t j = i;
        while (j < s.size() && s[j] != u' ') ++j;
        const std::u16string_view token(s.data() + i, j - i);
        if (count == entry.sequence.size()) return false;
        if (token.size() < 3 || token.size() > 4 || token[0] != u'0' || token[1] != u'x') return false;
        int value = 0;
        for (size_t k = 2; k < token.size(); ++k) {
            const int v = HexValue(token[k]);
            if (v < 0) return false;
            value = value * 16 + v;
        }
        entry.sequence[count++] = static_cast<uint8_t>(value);
        i = j;
    }
    entry.count = count;
    return true;
}

}  // namespace silta::test
