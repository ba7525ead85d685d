/*
 * Turns a script token into a number by looking it up in a keyword table, for a byte-valued base
 * class that is handed its table as a function and for three types tied to a fixed table. Check
 * only tells whether the token is known, Parse stores its code, and TryParse does both with one
 * lookup. In both storing paths a token that matches no keyword leaves the previous value in
 * place.
 */
#include "script/args/keyword_arg_types.h"

namespace silta {

bool CArgTypeKeywordByte::Check(std::u16string_view token) const {
    uint32_t v = 0;
    return FindScriptKeyword(table_(), token, v);
}

void CArgTypeKeywordByte::Parse(std::u16string_view token) {
    uint32_t v = 0;
    if (FindScriptKeyword(table_(), token, v)) value = uint8_t(v);
}

bool CArgTypeKeywordByte::TryParse(std::u16string_view token) {
    uint32_t v = 0;
    if (!FindScriptKeyword(table_(), token, v)) return false;
    // The lookup delivers 32 bits, so a local takes the code and it is narrowed here; codes in
    // these tables must stay within 0 to 255.
    value = uint8_t(v);
    return true;
}

bool CArgTypeSwitch::Check(std::u16string_view token) const {
    uint32_t v = 0;
    return FindScriptKeyword(SwitchKeywords(), token, v);
}

void CArgTypeSwitch::Parse(std::u16string_view token) {
    uint32_t v = 0;
    if (FindScriptKeyword(SwitchKeywords(), token, v)) value = v;
}

// The lookup stores nothing unless it finds the keyword.
bool CArgTypeSwitch::TryParse(std::u16string_view token) { return FindScriptKeyword(SwitchKeywords(), token, value); }

bool CArgTypeInputRange::Check(std::u16string_view token) const {
    uint32_t v = 0;
    return FindScriptKeyword(InputRangeKeywords(), token, v);
}

void CArgTypeInputRange::Parse(std::u16string_view token) {
    uint32_t v = 0;
    if (FindScriptKeyword(InputRangeKeywords(), token, v)) value = v;
}

bool CArgTypeInputRange::TryParse(std::u16string_view token) {
    return FindScriptKeyword(InputRangeKeywords(), token, value);
}

bool CArgTypePortRS::Check(std::u16string_view token) const {
    uint32_t v = 0;
    return FindScriptKeyword(PortRSKeywords(), token, v);
}

void CArgTypePortRS::Parse(std::u16string_view token) {
    uint32_t v = 0;
    // "undefined" arrives here as 255, not as -1, because the table's code is converted unchanged.
    if (FindScriptKeyword(PortRSKeywords(), token, v)) value = int32_t(v);
}

bool CArgTypePortRS::TryParse(std::u16string_view token) {
    uint32_t v = 0;
    if (!FindScriptKeyword(PortRSKeywords(), token, v)) return false;
    value = int32_t(v);
    return true;
}

}  // namespace silta
