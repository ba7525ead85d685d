/*
 * Checks and stores two kinds of text argument, runs of byte groups and COM port names. Parse
 * builds the stored spelling in text_ and then sets value from it; it checks nothing itself, so
 * Check must have accepted the token first, as TryParse arranges.
 */
#include "script/args/text_arg_types.h"

#include "script/args/arg_number.h"

namespace silta {
namespace {

constexpr size_t kGroupLength = 4;

// The type's own Check then its Parse, called directly.
template <typename T>
bool CheckThenParse(T& type, std::u16string_view token) {
    // A refused token leaves the text stored earlier untouched.
    if (!type.T::Check(token)) return false;
    type.T::Parse(token);
    return true;
}

}  // namespace

bool CArgTypeBytes::Check(std::u16string_view token) const {
    // With whole groups of four, the loop can read up to token[i + 3] without passing the end.
    if (token.empty() || token.size() % kGroupLength != 0) return false;
    for (size_t i = 0; i < token.size(); i += kGroupLength) {
        if (token[i] != u'0' || token[i + 1] != u'x' || HexDigitValue(token[i + 2]) < 0 ||
            HexDigitValue(token[i + 3]) < 0)
            return false;
    }
    return true;
}

void CArgTypeBytes::Parse(std::u16string_view token) {
    text_.clear();
    for (size_t i = 0; i + kGroupLength <= token.size(); i += kGroupLength) {
        if (i != 0) text_ += u' ';
        text_ += token.substr(i, kGroupLength);
    }
    value = text_;
}

bool CArgTypeBytes::TryParse(std::u16string_view token) { return CheckThenParse(*this, token); }

bool CArgTypePortCOM::Check(std::u16string_view token) const {
    // The size test comes first, so token[3] exists; "com9" and "com10" are refused.
    return token.size() == 4 && token.starts_with(u"com") && token[3] >= u'1' && token[3] <= u'8';
}

void CArgTypePortCOM::Parse(std::u16string_view token) {
    text_.assign(token);
    for (char16_t& c : text_)
        if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    value = text_;
}

bool CArgTypePortCOM::TryParse(std::u16string_view token) { return CheckThenParse(*this, token); }

}  // namespace silta
