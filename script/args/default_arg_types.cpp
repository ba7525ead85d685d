#include "script/args/default_arg_types.h"

#include "script/args/arg_number.h"

namespace silta {
namespace {

constexpr std::u16string_view kDefault = u"default";

uint32_t HexByte(std::u16string_view pair) { return uint32_t(HexDigitValue(pair[0]) * 16 + HexDigitValue(pair[1])); }

}  // namespace

bool CArgTypeColor::Check(std::u16string_view token) const {
    if (token == kDefault) return true;
    if (token.size() != 8 || !token.starts_with(u"0x")) return false;
    for (char16_t c : token.substr(2))
        if (HexDigitValue(c) < 0) return false;
    return true;
}

void CArgTypeColor::Parse(std::u16string_view token) {
    if (token == kDefault) {
        isDefault = 1;
        return;
    }
    if (token.size() != 8) return;
    color = HexByte(token.substr(2, 2)) | HexByte(token.substr(4, 2)) << 8 | HexByte(token.substr(6, 2)) << 16;
    isDefault = 0;
}

bool CArgTypeIntDefault::Check(std::u16string_view token) const {
    return token == kDefault || IsSignedNumber(token);
}

void CArgTypeIntDefault::Parse(std::u16string_view token) {
    if (token == kDefault) isDefault = 1;
    else value = ReadDecimal(token);
}

}  // namespace silta
