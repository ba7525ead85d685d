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

// An optional "-", digits with at most one point, then optionally "e", a sign and digits.
// The digits before the "e" and after it cannot be left out: "e5" and "1e" are no amount.
bool IsAmount(std::u16string_view amount) {
    if (amount.starts_with(u'-')) amount.remove_prefix(1);
    const size_t e = std::min(amount.find(u'e'), amount.size());
    if (e < amount.size()) {
        std::u16string_view exponent = amount.substr(e + 1);
        if (exponent.starts_with(u'+') || exponent.starts_with(u'-')) exponent.remove_prefix(1);
        if (!IsUnsignedNumber(exponent)) return false;
    }
    std::u16string mantissa(amount.substr(0, e));
    const size_t dot = mantissa.find(u'.');
    if (dot != std::u16string::npos) mantissa.erase(dot, 1);
    return IsUnsignedNumber(mantissa);
}

// The amount and the unit of a token the type accepts; false for any other token, an amount
// beyond the range of a double included.
bool SplitPhaseShift(std::u16string_view token, double& amount, uint32_t& unit) {
    std::u16string amountText;
    std::u16string_view unitText;
    Split(token, amountText, unitText);
    if (!IsAmount(amountText) || !FindScriptKeyword(UnitKeywords(), unitText, unit)) return false;
    const std::optional<double> value = ReadAmount(amountText);
    if (!value) return false;
    amount = *value;
    return true;
}

}  // namespace

bool CArgTypePhaseShift::Check(std::u16string_view token) const {
    double a = 0;
    uint32_t u = 0;
    return SplitPhaseShift(token, a, u);
}

void CArgTypePhaseShift::Parse(std::u16string_view token) {
    // A token that passed Check always reads.
    (void)TryParse(token);
}

bool CArgTypePhaseShift::TryParse(std::u16string_view token) {
    double a = 0;
    uint32_t u = 0;
    if (!SplitPhaseShift(token, a, u)) return false;
    amount = a;
    unit = u;
    return true;
}

}  // namespace silta
