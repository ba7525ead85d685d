/*
 * Reads tokens that join a fixed word to a number, such as "id5", "madi2out" or "10sec", together
 * with the words that mean no selection. Numbers after a prefix count from 1 in scripts and are
 * stored from 0, while seconds and levels are stored as written. Check followed by Parse examines
 * the token twice; TryParse recognises and stores in one call and changes nothing on failure.
 * Several Parse methods cut the prefix off by length without comparing it, so they need a token
 * that Check has accepted. The helpers at the top carry the shared matching and arithmetic.
 */
#include "script/args/prefixed_arg_types.h"

#include <cstring>
#include <span>

#include "script/args/arg_number.h"

namespace silta {
namespace {

// The token's first units are the prefix's (the token is at least as long). Inline and
// unit by unit: every statement asks several times, for short constant words that a
// library compare call costs more than.
inline bool StartsWithUnits(std::u16string_view token, std::u16string_view prefix) {
    // There is no bounds test on token, so callers compare the lengths first.
    for (size_t i = 0; i < prefix.size(); ++i)
        if (token[i] != prefix[i]) return false;
    return true;
}

// The same for a prefix known only at run time, four units at a time (for a constant
// word shorter than four, GCC warns of the wide reads it never makes).
inline bool StartsWithPrefix(std::u16string_view token, std::u16string_view prefix) {
    const size_t n = prefix.size();
    size_t i = 0;
    // Each round compares four 16-bit units as one 64-bit value; memcpy avoids any alignment
    // demand on the text. A prefix of seven units takes one such round and three single
    // comparisons below.
    for (; i + 4 <= n; i += 4) {
        uint64_t a = 0, b = 0;
        std::memcpy(&a, token.data() + i, sizeof a);
        std::memcpy(&b, prefix.data() + i, sizeof b);
        if (a != b) return false;
    }
    for (; i < n; ++i)
        if (token[i] != prefix[i]) return false;
    return true;
}

// The token is the word.
inline bool SameWord(std::u16string_view token, std::u16string_view word) {
    return token.size() == word.size() && StartsWithUnits(token, word);
}

// The number after `prefix`, when the token is longer than the prefix, starts with it
// and the rest is an unsigned number.
inline bool HasPrefixedNumber(std::u16string_view token, std::u16string_view prefix) {
    const size_t n = prefix.size();
    // Requiring a longer token does two jobs: it makes the unchecked prefix comparison valid and
    // guarantees at least one character for the digit loop, so "id" alone is refused.
    if (token.size() <= n || !StartsWithUnits(token, prefix)) return false;
    // The subtraction is unsigned, so a character below "0" wraps to a huge number and one
    // comparison rejects both sides of the digit range.
    for (size_t i = n; i < token.size(); ++i)
        if (unsigned(token[i]) - u'0' > 9) return false;
    return true;
}

// HasPrefixedNumber and the number read in one pass; `number` untouched when false.
inline bool ReadPrefixedNumber(std::u16string_view token, std::u16string_view prefix, int32_t& number) {
    const size_t n = prefix.size();
    if (token.size() <= n || !StartsWithUnits(token, prefix)) return false;
    return ReadUnsignedNumber(token.substr(n), number);
}

// N - 1 in a byte: the low 8 bits.
uint8_t ByteMinusOne(int32_t n) { return LowByte(int64_t(n) - 1); }
uint8_t ByteMinusOne(std::u16string_view digits) { return ByteMinusOne(ReadDecimal(digits)); }
// The subtraction is done unsigned, where wrapping is defined: 1 gives 0, and 0 gives 4294967295.
uint32_t UIntMinusOne(int32_t n) { return uint32_t(n) - 1u; }
uint32_t UIntMinusOne(std::u16string_view digits) { return UIntMinusOne(ReadDecimal(digits)); }

bool IsOneOf(std::u16string_view token, std::initializer_list<std::u16string_view> words) {
    for (std::u16string_view w : words)
        if (token == w) return true;
    return false;
}

// 255 when the token is one of `none`.
inline bool ReadNone(std::u16string_view token, std::span<const std::u16string_view> none, uint8_t& value) {
    // Writes only on a match, so it can be the last alternative in a TryParse chain without
    // disturbing value when the token is refused.
    for (std::u16string_view w : none) {
        if (SameWord(token, w)) {
            value = 255;
            return true;
        }
    }
    return false;
}

// "prefix"N as N - 1 in a byte.
inline bool ReadPrefixedByte(std::u16string_view token, std::u16string_view prefix, uint8_t& value) {
    int32_t n = 0;
    if (!ReadPrefixedNumber(token, prefix, n)) return false;
    value = ByteMinusOne(n);
    return true;
}

// "prefix"N as N - 1 in 32 bits.
inline bool ReadPrefixedUInt(std::u16string_view token, std::u16string_view prefix, uint32_t& value) {
    int32_t n = 0;
    if (!ReadPrefixedNumber(token, prefix, n)) return false;
    value = UIntMinusOne(n);
    return true;
}

// The words as constants, their lengths known where the one-pass readers are inlined.
constexpr std::u16string_view kIdWord = u"id";
constexpr std::u16string_view kChannelWord = u"channel";
constexpr std::u16string_view kChannelGroupWord = u"channelgroup";
constexpr std::u16string_view kInWord = u"in";
constexpr std::u16string_view kOutWord = u"out";
// These lists serve TryParse, while the Check methods spell out the same words themselves. A word
// added in one place must be added in the other, or the two will accept different tokens.
constexpr std::u16string_view kDeviceNone[] = {u"disabled", u"undefined", u"none"};
constexpr std::u16string_view kChannelNone[] = {u"undefined", u"disabled", u"off"};
constexpr std::u16string_view kChannelGroupNone[] = {u"undefined", u"disabled"};

// The MADI stream forms: prefix, number, "in" or "out" (the last character decides).
bool SplitMadiStream(std::u16string_view token, std::u16string_view prefix, size_t minimumLength,
                     std::u16string_view& number, bool& output) {
    // The callers pass the length of the prefix plus "in", so a token must have at least one more
    // character: "madi1in" has 7, above the 6 passed for "madi".
    if (token.size() <= minimumLength || !token.starts_with(prefix)) return false;
    std::u16string_view suffix;
    if (token.back() == u'n') suffix = u"in";
    else if (token.back() == u't') suffix = u"out";
    else return false;
    // The last character only chose a candidate, so the full suffix is compared here. The length
    // test keeps prefix and suffix from overlapping, which would make the count in the next substr
    // wrap; the minimum lengths 6 and 9 already ensure it, a smaller one would not.
    if (!token.ends_with(suffix) || token.size() < prefix.size() + suffix.size()) return false;
    number = token.substr(prefix.size(), token.size() - prefix.size() - suffix.size());
    output = suffix == u"out";
    // Whatever lies between prefix and suffix must be a plain number. This is also what keeps
    // "madicat1in" out of the "madi" form, since "cat1" is left over.
    return IsUnsignedNumber(number);
}

uint8_t MadiStreamValue(std::u16string_view number, bool output) {
    // Inputs and outputs alternate: "madi1in" is 0, "madi1out" 1, "madi2in" 2 and "madi2out" 3.
    // The 64-bit arithmetic keeps the doubling from overflowing. Stream 128 out reaches 255, and
    // the low byte starts again at 0 with stream 129 in.
    return LowByte(2 * (int64_t(ReadDecimal(number)) - 1) + (output ? 1 : 0));
}

// A MADI stream split once; `value` untouched when the token is none.
bool ReadMadiStream(std::u16string_view token, std::u16string_view prefix, size_t minimumLength, uint8_t& value) {
    std::u16string_view number;
    bool output = false;
    if (!SplitMadiStream(token, prefix, minimumLength, number, output)) return false;
    value = MadiStreamValue(number, output);
    return true;
}

// The signed number before `suffix`.
bool HasNumberBefore(std::u16string_view token, std::u16string_view suffix) {
    // The length test comes first so that something is left in front of the suffix and the substr
    // count cannot wrap.
    return token.size() > suffix.size() && token.ends_with(suffix) &&
           IsSignedNumber(token.substr(0, token.size() - suffix.size()));
}

// HasNumberBefore and the number limited to a signed byte, in one pass.
bool ReadGainBefore(std::u16string_view token, std::u16string_view suffix, int8_t& value) {
    int32_t n = 0;
    if (token.size() <= suffix.size() || !token.ends_with(suffix) ||
        !ReadSignedNumber(token.substr(0, token.size() - suffix.size()), n))
        return false;
    // Saturates where the stream and channel types wrap, so a level beyond the range stays at the
    // nearest limit: "200db" is stored as 127.
    value = SaturateToInt8(n);
    return true;
}

}  // namespace

bool CArgTypeDevice::Check(std::u16string_view token) const {
    if (HasPrefixedNumber(token, u"id")) return true;
    return token.size() > 2 && IsOneOf(token, {u"disabled", u"undefined", u"none"});
}

void CArgTypeDevice::Parse(std::u16string_view token) {
    // Any token that is not "id" and a number becomes 255, even one that Check refuses, whereas
    // TryParse would leave value alone. Only call this after Check.
    value = HasPrefixedNumber(token, u"id") ? ByteMinusOne(token.substr(2)) : 255;
}

bool CArgTypeDevice::TryParse(std::u16string_view token) {
    // The order of the two attempts does not affect the result, as no word in the list starts with
    // "id"; the numbered form is simply tried first.
    return ReadPrefixedByte(token, kIdWord, value) || ReadNone(token, kDeviceNone, value);
}

bool CArgTypeChannel::Check(std::u16string_view token) const {
    // "channelgroup1" is not taken for a channel, because the character after "channel" must
    // already be a digit.
    return HasPrefixedNumber(token, u"channel") || IsOneOf(token, {u"undefined", u"disabled", u"off"});
}

void CArgTypeChannel::Parse(std::u16string_view token) {
    // 7 is the length of "channel"; "channel12" leaves "12" and stores 11.
    value = HasPrefixedNumber(token, u"channel") ? ByteMinusOne(token.substr(7)) : 255;
}

bool CArgTypeChannel::TryParse(std::u16string_view token) {
    return ReadPrefixedByte(token, kChannelWord, value) || ReadNone(token, kChannelNone, value);
}

bool CArgTypeChannelGroup::Check(std::u16string_view token) const {
    // No accepted form is shorter than three characters, the shortest being "id" with one digit,
    // so short tokens leave early.
    if (token.size() < 3) return false;
    return HasPrefixedNumber(token, u"id") || HasPrefixedNumber(token, u"channelgroup") ||
           IsOneOf(token, {u"undefined", u"disabled"});
}

void CArgTypeChannelGroup::Parse(std::u16string_view token) {
    // Both spellings store the same code: "id3" and "channelgroup3" each give 2. The offsets 2 and
    // 12 are the lengths of the two words and must follow any change to them.
    if (HasPrefixedNumber(token, u"id")) value = ByteMinusOne(token.substr(2));
    else if (HasPrefixedNumber(token, u"channelgroup")) value = ByteMinusOne(token.substr(12));
    else value = 255;
}

bool CArgTypeChannelGroup::TryParse(std::u16string_view token) {
    if (token.size() < 3) return false;
    return ReadPrefixedByte(token, kIdWord, value) || ReadPrefixedByte(token, kChannelGroupWord, value) ||
           ReadNone(token, kChannelGroupNone, value);
}

bool CArgTypePrefixedByte::Check(std::u16string_view token) const { return HasPrefixedNumber(token, prefix_); }
// The prefix is skipped by its length and not compared. A token shorter than the prefix makes
// substr throw std::out_of_range, so Check has to come first.
void CArgTypePrefixedByte::Parse(std::u16string_view token) { value = ByteMinusOne(token.substr(prefix_.size())); }
bool CArgTypePrefixedByte::TryParse(std::u16string_view token) {
    const size_t n = prefix_.size();
    int32_t number = 0;
    // The prefix is a member known only at run time, hence the block-wise comparison. The length
    // test must stay first, since that comparison reads token without bounds checks.
    if (token.size() <= n || !StartsWithPrefix(token, prefix_) || !ReadUnsignedNumber(token.substr(n), number))
        return false;
    value = ByteMinusOne(number);
    return true;
}

bool CArgTypeInput::Check(std::u16string_view token) const { return HasPrefixedNumber(token, u"in"); }
// The result is kept in 32 bits, so "in300" gives 299 where a byte-valued type would wrap.
void CArgTypeInput::Parse(std::u16string_view token) { value = UIntMinusOne(token.substr(2)); }
bool CArgTypeInput::TryParse(std::u16string_view token) { return ReadPrefixedUInt(token, kInWord, value); }

bool CArgTypeOutput::Check(std::u16string_view token) const { return HasPrefixedNumber(token, u"out"); }
// The offset 3 is the length of "out"; "out1" gives 0, the same number as "in1" for an input.
void CArgTypeOutput::Parse(std::u16string_view token) { value = UIntMinusOne(token.substr(3)); }
bool CArgTypeOutput::TryParse(std::u16string_view token) { return ReadPrefixedUInt(token, kOutWord, value); }

bool CArgTypeDeviceChannel::Check(std::u16string_view token) const {
    return HasPrefixedNumber(token, u"in") || HasPrefixedNumber(token, u"out");
}

void CArgTypeDeviceChannel::Parse(std::u16string_view token) {
    if (HasPrefixedNumber(token, u"in")) {
        value = UIntMinusOne(token.substr(2));
        input = 1;
    } else {
        // This branch takes whatever is not an input as an output without looking at the prefix,
        // which holds only for tokens that passed Check.
        value = UIntMinusOne(token.substr(3));
        input = 0;
    }
}

bool CArgTypeDeviceChannel::TryParse(std::u16string_view token) {
    int32_t n = 0;
    // The direction is set only after the number has been read, so a refused token changes neither
    // input nor value.
    if (ReadPrefixedNumber(token, kInWord, n)) input = 1;
    else if (ReadPrefixedNumber(token, kOutWord, n)) input = 0;
    else return false;
    value = UIntMinusOne(n);
    return true;
}

bool CArgTypePortMADI::Check(std::u16string_view token) const {
    std::u16string_view number;
    bool output = false;
    // Only the verdict counts here; number and output merely receive the parts.
    return SplitMadiStream(token, u"madi", 6, number, output);
}

void CArgTypePortMADI::Parse(std::u16string_view token) {
    std::u16string_view number;
    bool output = false;
    // The split is repeated here, so this Parse is harmless for a refused token and keeps the old
    // value.
    if (SplitMadiStream(token, u"madi", 6, number, output)) value = MadiStreamValue(number, output);
}

bool CArgTypePortMADI::TryParse(std::u16string_view token) { return ReadMadiStream(token, u"madi", 6, value); }

bool CArgTypePortMADICAT::Check(std::u16string_view token) const {
    std::u16string_view number;
    bool output = false;
    return SplitMadiStream(token, u"madicat", 9, number, output);
}

void CArgTypePortMADICAT::Parse(std::u16string_view token) {
    std::u16string_view number;
    bool output = false;
    // "madicat2in" leaves the number "2" and gives 2 * (2 - 1) + 0 = 2, numbered just like the
    // "madi" form.
    if (SplitMadiStream(token, u"madicat", 9, number, output)) value = MadiStreamValue(number, output);
}

bool CArgTypePortMADICAT::TryParse(std::u16string_view token) { return ReadMadiStream(token, u"madicat", 9, value); }

bool CArgTypeSec::Check(std::u16string_view token) const {
    return token.size() > 3 && token.ends_with(u"sec") && IsUnsignedNumber(token.substr(0, token.size() - 3));
}

// The whole token is passed, "sec" included, so this depends on ReadDecimal taking the leading
// number and stopping at the letters. Nothing is subtracted: "10sec" stores 10.
void CArgTypeSec::Parse(std::u16string_view token) { value = LowByte(ReadDecimal(token)); }
bool CArgTypeSec::TryParse(std::u16string_view token) {
    int32_t n = 0;
    if (token.size() <= 3 || !token.ends_with(u"sec") || !ReadUnsignedNumber(token.substr(0, token.size() - 3), n))
        return false;
    // Keeps the low 8 bits, as Parse does, so both readings agree above 255: "256sec" stores 0.
    value = LowByte(n);
    return true;
}

bool CArgTypeGain::Check(std::u16string_view token) const { return HasNumberBefore(token, u"db"); }
// The suffix is left on for ReadDecimal here too; the limiting must match ReadGainBefore so that
// both ways of reading store the same level.
void CArgTypeGain::Parse(std::u16string_view token) { value = SaturateToInt8(ReadDecimal(token)); }
bool CArgTypeGain::TryParse(std::u16string_view token) { return ReadGainBefore(token, u"db", value); }

// The suffix is matched at the very end of the token, so "-18dbfs" belongs to this type alone and
// "-6db" only to the gain type.
bool CArgTypeDBFS::Check(std::u16string_view token) const { return HasNumberBefore(token, u"dbfs"); }
void CArgTypeDBFS::Parse(std::u16string_view token) { value = SaturateToInt8(ReadDecimal(token)); }
bool CArgTypeDBFS::TryParse(std::u16string_view token) { return ReadGainBefore(token, u"dbfs", value); }

// These explicit instantiations emit the template's code in this unit although nothing here calls
// it, so that other units can link to it. The template's definition must be visible at this point,
// and the TryParse bodies above are available for inlining.
template CArgType* CopyParseArgType<CArgTypeDevice>(void*, const CArgType&, std::u16string_view);
template CArgType* CopyParseArgType<CArgTypeChannel>(void*, const CArgType&, std::u16string_view);
template CArgType* CopyParseArgType<CArgTypePortMADIShort>(void*, const CArgType&, std::u16string_view);
template CArgType* CopyParseArgType<CArgTypePortMADICATShort>(void*, const CArgType&, std::u16string_view);
template CArgType* CopyParseArgType<CArgTypeInput>(void*, const CArgType&, std::u16string_view);
template CArgType* CopyParseArgType<CArgTypeOutput>(void*, const CArgType&, std::u16string_view);
template CArgType* CopyParseArgType<CArgTypeDeviceChannel>(void*, const CArgType&, std::u16string_view);
template CArgType* CopyParseArgType<CArgTypePortMADI>(void*, const CArgType&, std::u16string_view);
template CArgType* CopyParseArgType<CArgTypePortMADICAT>(void*, const CArgType&, std::u16string_view);

}  // namespace silta
