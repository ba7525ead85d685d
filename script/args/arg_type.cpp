/*
 * Turns tokens into the values of the basic argument types. Numbers are read as signed 32-bit and
 * then narrowed to the field, by the same step in Parse and TryParse, so both store the same value
 * for an accepted token.
 */
#include "script/args/arg_type.h"

#include "script/args/arg_number.h"

namespace silta {

bool CArgTypeByte::Check(std::u16string_view token) const { return IsUnsignedNumber(token); }
// Wraps instead of saturating: "300" stores 44.
void CArgTypeByte::Parse(std::u16string_view token) { value = LowByte(ReadDecimal(token)); }
bool CArgTypeByte::TryParse(std::u16string_view token) {
    int32_t n = 0;
    if (!ReadUnsignedNumber(token, n)) return false;
    value = LowByte(n);
    return true;
}

// Read as a signed 32-bit number first, as every number of the language is.
bool CArgTypeUInt::Check(std::u16string_view token) const { return IsUnsignedNumber(token); }
// Saturates at the signed limit, so "4294967295" stores 2147483647.
void CArgTypeUInt::Parse(std::u16string_view token) { value = uint32_t(ReadDecimal(token)); }
bool CArgTypeUInt::TryParse(std::u16string_view token) {
    int32_t n = 0;
    if (!ReadUnsignedNumber(token, n)) return false;
    value = uint32_t(n);
    return true;
}

bool CArgTypeChar::Check(std::u16string_view token) const { return IsSignedNumber(token); }
// "200" stores 127 and "-200" stores -128.
void CArgTypeChar::Parse(std::u16string_view token) { value = SaturateToInt8(ReadDecimal(token)); }
bool CArgTypeChar::TryParse(std::u16string_view token) {
    int32_t n = 0;
    if (!ReadSignedNumber(token, n)) return false;
    value = SaturateToInt8(n);
    return true;
}

bool CArgTypeInt::Check(std::u16string_view token) const { return IsSignedNumber(token); }
void CArgTypeInt::Parse(std::u16string_view token) { value = ReadDecimal(token); }
// Reads straight into the field, which ReadSignedNumber leaves alone when it refuses.
bool CArgTypeInt::TryParse(std::u16string_view token) { return ReadSignedNumber(token, value); }

bool CArgTypeString::Check(std::u16string_view) const { return true; }
void CArgTypeString::Parse(std::u16string_view token) { value = token; }
bool CArgTypeString::TryParse(std::u16string_view token) {
    value = token;
    return true;
}

// Supplies the one definition that the header's extern template declaration tells other files to
// link against.
template CArgType* CopyParseArgType<CArgTypeString>(void*, const CArgType&, std::u16string_view);

}  // namespace silta
