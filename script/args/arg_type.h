#pragma once
// Argument types of the script language: each decides whether a token is acceptable
// (Check) and then stores its value (Parse, only after Check accepted the same token;
// TryParse does both).
// A command owns one per argument position and reads the public value fields.
// Tokens are statement arguments: bare tokens are lower case without blanks, literal
// contents verbatim; every comparison is exact.

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

namespace silta {

class CArgType {
public:
    [[nodiscard]] virtual bool Check(std::u16string_view token) const = 0;
    virtual void Parse(std::u16string_view token) = 0;
    // Check and Parse in one: false (the value untouched) where Check refuses the token.
    // The compiler parses with it; types whose Check and Parse share work override it.
    // A type that overrides Check or Parse overrides TryParse as well: one inherited from
    // a base type reads the token the base's way.
    [[nodiscard]] virtual bool TryParse(std::u16string_view token) {
        if (!Check(token)) return false;
        Parse(token);
        return true;
    }

protected:
    // Never destroyed through this base: the command's store destroys each type as what
    // it is, and only the few that own memory at all.
    ~CArgType() = default;
};

// A compiled command's own copy of a type, made at `at` from its keyword's prototype.
template <class T>
CArgType* CopyArgType(void* at, const CArgType& from) {
    return ::new (at) T(static_cast<const T&>(from));
}
// The copy, with the statement's argument parsed into it; null when the type refuses it.
// T is the type as built, so its TryParse is called directly. The types most statements
// use instantiate it beside their TryParse, which it then takes in.
template <class T>
[[gnu::flatten]] CArgType* CopyParseArgType(void* at, const CArgType& from, std::u16string_view token) {
    T* type = ::new (at) T(static_cast<const T&>(from));
    return type->T::TryParse(token) ? type : nullptr;
}

// Unsigned 8-bit number. Every type derived from it starts at 255 ("none").
class CArgTypeByte : public CArgType {
public:
    CArgTypeByte() = default;
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;
    // Sets the value without a token (commands built in code).
    virtual void StoreValue(uint8_t v) { value = v; }

    uint8_t value = 0;

protected:
    explicit CArgTypeByte(uint8_t start) : value(start) {}
};

// Unsigned 32-bit number.
class CArgTypeUInt : public CArgType {
public:
    CArgTypeUInt() = default;
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;
    virtual void StoreValue(uint32_t v) { value = v; }

    uint32_t value = 0;
};

// Signed 8-bit number.
class CArgTypeChar : public CArgType {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;
    virtual void StoreValue(int8_t v) { value = v; }

    int8_t value = 0;
};

// Signed 32-bit number.
class CArgTypeInt : public CArgType {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;

    int32_t value = 0;
};

// Any token; normally a string literal's content. The value is a view of the token: a
// command parses from a copy of its statement that lives as long as it does (its own,
// or the tokenized script its compile's arena keeps).
class CArgTypeString : public CArgType {
public:
    [[nodiscard]] bool Check(std::u16string_view token) const override;
    void Parse(std::u16string_view token) override;
    [[nodiscard]] bool TryParse(std::u16string_view token) override;

    std::u16string_view value;
};

extern template CArgType* CopyParseArgType<CArgTypeString>(void*, const CArgType&, std::u16string_view);

}  // namespace silta
