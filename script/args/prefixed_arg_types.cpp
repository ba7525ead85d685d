#include "script/args/prefixed_arg_types.h"

#include "script/args/arg_number.h"

namespace silta {
namespace {

// The number after `prefix`, when the token is longer than the prefix, starts with it
// and the rest is an unsigned number.
// Inline and compared unit by unit: every statement asks it several times, for short
// prefixes that a library compare call costs more than.
inline bool HasPrefixedNumber(std::u16string_view token, std::u16string_view prefix) {
    const size_t n = prefix.size();
    if (token.size() <= n) return false;
    for (size_t i = 0; i < n; ++i)
        if (token[i] != prefix[i]) return false;
    for (size_t i = n; i < token.size(); ++i)
        if (unsigned(token[i]) - u'0' > 9) return false;
    return true;
}

// N - 1 in a byte: the low 8 bits.
uint8_t ByteMinusOne(std::u16string_view digits) { return LowByte(int64_t(ReadDecimal(digits)) - 1); }
uint32_t UIntMinusOne(std::u16string_view digits) { return uint32_t(ReadDecimal(digits)) - 1u; }

bool IsOneOf(std::u16string_view token, std::initializer_list<std::u16string_view> words) {
    for (std::u16string_view w : words)
        if (token == w) return true;
    return false;
}

// The MADI stream forms: prefix, number, "in" or "out" (the last character decides).
bool SplitMadiStream(std::u16string_view token, std::u16string_view prefix, size_t minimumLength,
                     std::u16string_view& number, bool& output) {
    if (token.size() <= minimumLength || !token.starts_with(prefix)) return false;
    std::u16string_view suffix;
    if (token.back() == u'n') suffix = u"in";
    else if (token.back() == u't') suffix = u"out";
    else return false;
    if (!token.ends_with(suffix) || token.size() < prefix.size() + suffix.size()) return false;
    number = token.substr(prefix.size(), token.size() - prefix.size() - suffix.size());
    output = suffix == u"out";
    return IsUnsignedNumber(number);
}

uint8_t MadiStreamValue(std::u16string_view number, bool output) {
    return LowByte(2 * (int64_t(ReadDecimal(number)) - 1) + (output ? 1 : 0));
}

// The signed number before `suffix`.
bool HasNumberBefore(std::u16string_view token, std::u16string_view suffix) {
    return token.size() > suffix.size() && token.ends_with(suffix) &&
           IsSignedNumber(token.substr(0, token.size() - suffix.size()));
}

}  // namespace

bool CArgTypeDevice::Check(std::u16string_view token) const {
    if (HasPrefixedNumber(token, u"id")) return true;
    return token.size() > 2 && IsOneOf(token, {u"disabled", u"undefined", u"none"});
}

void CArgTypeDevice::Parse(std::u16string_view token) {
    value = HasPrefixedNumber(token, u"id") ? ByteMinusOne(token.substr(2)) : 255;
}

bool CArgTypeChannel::Check(std::u16string_view token) const {
    return HasPrefixedNumber(token, u"channel") || IsOneOf(token, {u"undefined", u"disabled", u"off"});
}

void CArgTypeChannel::Parse(std::u16string_view token) {
    value = HasPrefixedNumber(token, u"channel") ? ByteMinusOne(token.substr(7)) : 255;
}

bool CArgTypeChannelGroup::Check(std::u16string_view token) const {
    if (token.size() < 3) return false;
    return HasPrefixedNumber(token, u"id") || HasPrefixedNumber(token, u"channelgroup") ||
           IsOneOf(token, {u"undefined", u"disabled"});
}

void CArgTypeChannelGroup::Parse(std::u16string_view token) {
    if (HasPrefixedNumber(token, u"id")) value = ByteMinusOne(token.substr(2));
    else if (HasPrefixedNumber(token, u"channelgroup")) value = ByteMinusOne(token.substr(12));
    else value = 255;
}

bool CArgTypePrefixedByte::Check(std::u16string_view token) const { return HasPrefixedNumber(token, prefix_); }
void CArgTypePrefixedByte::Parse(std::u16string_view token) { value = ByteMinusOne(token.substr(prefix_.size())); }

bool CArgTypeInput::Check(std::u16string_view token) const { return HasPrefixedNumber(token, u"in"); }
void CArgTypeInput::Parse(std::u16string_view token) { value = UIntMinusOne(token.substr(2)); }

bool CArgTypeOutput::Check(std::u16string_view token) const { return HasPrefixedNumber(token, u"out"); }
void CArgTypeOutput::Parse(std::u16string_view token) { value = UIntMinusOne(token.substr(3)); }

bool CArgTypeDeviceChannel::Check(std::u16string_view token) const {
    return HasPrefixedNumber(token, u"in") || HasPrefixedNumber(token, u"out");
}

void CArgTypeDeviceChannel::Parse(std::u16string_view token) {
    if (HasPrefixedNumber(token, u"in")) {
        value = UIntMinusOne(token.substr(2));
        input = 1;
    } else {
        value = UIntMinusOne(token.substr(3));
        input = 0;
    }
}

bool CArgTypePortMADI::Check(std::u16string_view token) const {
    std::u16string_view number;
    bool output = false;
    return SplitMadiStream(token, u"madi", 6, number, output);
}

void CArgTypePortMADI::Parse(std::u16string_view token) {
    std::u16string_view number;
    bool output = false;
    if (SplitMadiStream(token, u"madi", 6, number, output)) value = MadiStreamValue(number, output);
}

bool CArgTypePortMADICAT::Check(std::u16string_view token) const {
    std::u16string_view number;
    bool output = false;
    return SplitMadiStream(token, u"madicat", 9, number, output);
}

void CArgTypePortMADICAT::Parse(std::u16string_view token) {
    std::u16string_view number;
    bool output = false;
    if (SplitMadiStream(token, u"madicat", 9, number, output)) value = MadiStreamValue(number, output);
}

bool CArgTypeSec::Check(std::u16string_view token) const {
    return token.size() > 3 && token.ends_with(u"sec") && IsUnsignedNumber(token.substr(0, token.size() - 3));
}

void CArgTypeSec::Parse(std::u16string_view token) { value = LowByte(ReadDecimal(token)); }

bool CArgTypeGain::Check(std::u16string_view token) const { return HasNumberBefore(token, u"db"); }
void CArgTypeGain::Parse(std::u16string_view token) { value = SaturateToInt8(ReadDecimal(token)); }

bool CArgTypeDBFS::Check(std::u16string_view token) const { return HasNumberBefore(token, u"dbfs"); }
void CArgTypeDBFS::Parse(std::u16string_view token) { value = SaturateToInt8(ReadDecimal(token)); }

}  // namespace silta
