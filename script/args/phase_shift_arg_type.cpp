#include "script/args/phase_shift_arg_type.h"

#include <algorithm>
#include <string>
#include <vector>

#include "script/args/arg_number.h"
#include "script/args/keyword_tables.h"

namespace silta {
namespace {

constexpr std::u16string_view kAmountCharacters = u"+-.e0123456789";

ScriptKeywordTable UnitKeywords() {
    static const std::vector<ScriptKeyword> table = {
        {u"", 1},        {u"frame", 0},  {u"frames", 0},   {u"line", 1},    {u"lines", 1},
        {u"pixel", 2},   {u"pixels", 2}, {u"%", 3},        {u"percent", 3}, {u"\u00B0", 4},
        {u"deg", 4},     {u"degree", 4}, {u"degrees", 4},  {u"undefined", 255},
    };
    return table;
}

// The token with "," as "." and U+2212 as "-", split into amount and unit.
void Split(std::u16string_view token, std::u16string& amount, std::u16string_view& unit) {
    std::u16string copy(token);
    for (char16_t& c : copy) {
        if (c == u',') c = u'.';
        else if (c == 0x2212) c = u'-';
    }
    const size_t end = std::min(copy.find_first_not_of(kAmountCharacters), copy.size());
    amount = copy.substr(0, end);
    unit = token.substr(end);
}

bool IsAmount(std::u16string amount) {
    if (amount.empty()) return false;
    if (amount.front() == u'-') amount.erase(0, 1);
    const size_t e = amount.find(u'e');
    if (e != std::u16string::npos) {
        if (e + 1 == amount.size()) return false;
        const bool sign = amount[e + 1] == u'+' || amount[e + 1] == u'-';
        amount.erase(e, sign ? 2 : 1);
    }
    const size_t dot = amount.find(u'.');
    if (dot != std::u16string::npos) {
        if (e != std::u16string::npos && dot >= e) return false;
        amount.erase(dot, 1);
    }
    return IsUnsignedNumber(amount);
}

// The amount's text and the unit of a token the type accepts; false for any other token.
bool SplitPhaseShift(std::u16string_view token, std::u16string& amount, uint32_t& unit) {
    std::u16string_view unitText;
    Split(token, amount, unitText);
    return IsAmount(amount) && FindScriptKeyword(UnitKeywords(), unitText, unit);
}

}  // namespace

bool CArgTypePhaseShift::Check(std::u16string_view token) const {
    std::u16string amountText;
    uint32_t u = 0;
    return SplitPhaseShift(token, amountText, u);
}

void CArgTypePhaseShift::Parse(std::u16string_view token) {
    std::u16string amountText;
    std::u16string_view unitText;
    Split(token, amountText, unitText);
    amount = ReadAmount(amountText);
    uint32_t u = 1;
    if (FindScriptKeyword(UnitKeywords(), unitText, u)) unit = u;
}

bool CArgTypePhaseShift::TryParse(std::u16string_view token) {
    std::u16string amountText;
    uint32_t u = 0;
    if (!SplitPhaseShift(token, amountText, u)) return false;
    amount = ReadAmount(amountText);
    unit = u;
    return true;
}

}  // namespace silta
