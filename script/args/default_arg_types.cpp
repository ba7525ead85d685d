/*
 * Reads tokens that are either the word "default" or a value, with isDefault recording which.
 * "default" leaves the previous value in place, so isDefault has to be read first.
 */
#include "script/args/default_arg_types.h"

#include "script/args/arg_number.h"

namespace silta {
namespace {

constexpr std::u16string_view kDefault = u"default";

// Needs two digits already checked, since HexDigitValue's -1 would spoil the sum; "1f" gives 31.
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
    // Keeps the substr calls and pair indexing in range; another length changes nothing.
    if (token.size() != 8) return;
    // "0x112233" becomes 0x00332211.
    color = HexByte(token.substr(2, 2)) | HexByte(token.substr(4, 2)) << 8 | HexByte(token.substr(6, 2)) << 16;
    isDefault = 0;
}

bool CArgTypeColor::TryParse(std::u16string_view token) {
    if (token == kDefault) {
        isDefault = 1;
        return true;
    }
    if (token.size() != 8 || token[0] != u'0' || token[1] != u'x') return false;
    // Gathered apart from the field, so a bad digit leaves the colour as it was.
    uint32_t rgb = 0;
    for (char16_t c : token.substr(2)) {
        const int digit = HexDigitValue(c);
        if (digit < 0) return false;
        rgb = rgb << 4 | uint32_t(digit);
    }
    // RRGGBB as 0x00BBGGRR.
    color = (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
    isDefault = 0;
    return true;
}

bool CArgTypeIntDefault::Check(std::u16string_view token) const {
    return token == kDefault || IsSignedNumber(token);
}

void CArgTypeIntDefault::Parse(std::u16string_view token) {
    if (token == kDefault) {
        isDefault = 1;
        return;
    }
    value = ReadDecimal(token);
    isDefault = 0;
}

bool CArgTypeIntDefault::TryParse(std::u16string_view token) {
    if (token == kDefault) {
        isDefault = 1;
        return true;
    }
    // isDefault is cleared only once the number is accepted, so a refused token changes neither
    // field.
    if (!ReadSignedNumber(token, value)) return false;
    isDefault = 0;
    return true;
}

}  // namespace silta
