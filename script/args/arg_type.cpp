#include "script/args/arg_type.h"

#include "script/args/arg_number.h"

namespace silta {

bool CArgTypeByte::Check(std::u16string_view token) const { return IsUnsignedNumber(token); }
void CArgTypeByte::Parse(std::u16string_view token) { value = LowByte(ReadDecimal(token)); }

// Read as a signed 32-bit number first, as every number of the language is.
bool CArgTypeUInt::Check(std::u16string_view token) const { return IsUnsignedNumber(token); }
void CArgTypeUInt::Parse(std::u16string_view token) { value = uint32_t(ReadDecimal(token)); }

bool CArgTypeChar::Check(std::u16string_view token) const { return IsSignedNumber(token); }
void CArgTypeChar::Parse(std::u16string_view token) { value = SaturateToInt8(ReadDecimal(token)); }

bool CArgTypeInt::Check(std::u16string_view token) const { return IsSignedNumber(token); }
void CArgTypeInt::Parse(std::u16string_view token) { value = ReadDecimal(token); }

bool CArgTypeString::Check(std::u16string_view) const { return true; }
void CArgTypeString::Parse(std::u16string_view token) { value = token; }

}  // namespace silta
