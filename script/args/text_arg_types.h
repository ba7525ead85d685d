#pragma once
// Text-valued argument types with a fixed form. Each checks a token whole before it
// writes the text its `value` shows: TryParse is Check then Parse, not the plain string's.

#include <string>
#include <string_view>

#include "script/args/arg_type.h"

namespace silta {

// One or more groups "0x" and two lower-case hexadecimal digits, written together
// ("0x0d0x0a"); stored as the groups joined by single blanks ("0x0d 0x0a").
class CArgTypeBytes : public CArgTypeString {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;

private:
    std::u16string text_;  // what `value` shows
};

// "com1" to "com8"; stored in upper case ("COM3").
class CArgTypePortCOM : public CArgTypeString {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;

private:
    std::u16string text_;  // what `value` shows
};

}  // namespace silta
