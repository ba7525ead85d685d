/*
 * Reads dotted decimal and dashed hexadecimal addresses into byte arrays. One template holds the
 * logic for both kinds and is given a strict splitter, a separator and a function that reads one
 * part. Check and TryParse go through the strict splitter, while Parse splits on the separator
 * alone and leaves validation to an earlier Check.
 */
#include "script/args/network_address_arg_types.h"

#include <algorithm>
#include <span>

#include "script/args/arg_number.h"

namespace silta {
namespace {

// How many non-empty parts `token` has between `separator`s; the first of them, as many
// as fit, in `parts`.
size_t SplitSkippingEmpty(std::u16string_view token, char16_t separator, std::span<std::u16string_view> parts) {
    size_t count = 0;
    size_t start = 0;
    while (start <= token.size()) {
        size_t end = token.find(separator, start);
        if (end == std::u16string_view::npos) end = token.size();
        if (end > start) {
            if (count < parts.size()) parts[count] = token.substr(start, end - start);
            // Counting goes on after the array is full, so "1.2.3.4.5" gives 5 and the callers'
            // comparison with the array size rejects it.
            ++count;
        }
        // Steps past the separator. After the last part start becomes size + 1, which ends the
        // loop; a trailing separator gives one more round with an empty part, which is skipped.
        start = end + 1;
    }
    return count;
}

// Four parts of three digits and three dots: 4 * 3 + 3 = 15.
constexpr size_t kLongestAddress = 15;

using IPParts = std::array<std::u16string_view, 4>;
using MACParts = std::array<std::u16string_view, 6>;

// The parts of a token the IP type accepts; false for any other token.
bool SplitIP(std::u16string_view token, IPParts& parts) {
    if (token.size() > kLongestAddress) return false;
    for (char16_t c : token)
        if (!(c == u'.' || (c >= u'0' && c <= u'9'))) return false;
    if (SplitSkippingEmpty(token, u'.', parts) != parts.size()) return false;
    // The length is tested first, so ReadDecimal sees at most three digits; "256" then fails on
    // its value.
    for (std::u16string_view part : parts)
        if (part.size() > 3 || ReadDecimal(part) > 255) return false;
    return true;
}

// Likewise for the MAC type.
bool SplitMAC(std::u16string_view token, MACParts& parts) {
    // Six pairs and five dashes: 6 * 2 + 5 = 17. Together with the six parts of two digits
    // required below, this leaves no room for a doubled, leading or trailing dash.
    if (token.size() != 17) return false;
    for (char16_t c : token)
        if (c != u'-' && HexDigitValue(c) < 0) return false;
    if (SplitSkippingEmpty(token, u'-', parts) != parts.size()) return false;
    for (std::u16string_view part : parts)
        if (part.size() != 2) return false;
    return true;
}

uint8_t DecimalPart(std::u16string_view part) { return uint8_t(ReadDecimal(part)); }
// "1f" gives 1 * 16 + 15 = 31. Both characters are read without a length test, so the part must be
// a full pair, as SplitMAC requires.
uint8_t HexPair(std::u16string_view pair) { return uint8_t(HexDigitValue(pair[0]) * 16 + HexDigitValue(pair[1])); }

// An address type's readings, from how it splits a token and reads one part.
template <size_t N>
struct AddressReading {
    bool (*split)(std::u16string_view, std::array<std::u16string_view, N>&);
    char16_t separator;
    uint8_t (*read)(std::u16string_view);

    bool Check(std::u16string_view token) const {
        std::array<std::u16string_view, N> parts;
        return split(token, parts);
    }
    void Parse(std::u16string_view token, std::array<uint8_t, N>& address) const {
        std::array<std::u16string_view, N> parts;
        // The count can exceed N, as only the first N parts are stored, so it is capped before
        // indexing. With fewer parts the remaining bytes of address keep their old values.
        const size_t count = std::min(SplitSkippingEmpty(token, separator, parts), N);
        for (size_t i = 0; i < count; ++i) address[i] = read(parts[i]);
    }
    bool TryParse(std::u16string_view token, std::array<uint8_t, N>& address) const {
        std::array<std::u16string_view, N> parts;
        // The whole token is validated before the first byte is written, so a rejected token
        // leaves address unchanged.
        if (!split(token, parts)) return false;
        for (size_t i = 0; i < N; ++i) address[i] = read(parts[i]);
        return true;
    }
};

constexpr AddressReading<4> kIPReading{SplitIP, u'.', DecimalPart};
constexpr AddressReading<6> kMACReading{SplitMAC, u'-', HexPair};

}  // namespace

bool CArgTypeIP::Check(std::u16string_view token) const { return kIPReading.Check(token); }
void CArgTypeIP::Parse(std::u16string_view token) { kIPReading.Parse(token, address); }
bool CArgTypeIP::TryParse(std::u16string_view token) { return kIPReading.TryParse(token, address); }

bool CArgTypeMAC::Check(std::u16string_view token) const { return kMACReading.Check(token); }
void CArgTypeMAC::Parse(std::u16string_view token) { kMACReading.Parse(token, address); }
bool CArgTypeMAC::TryParse(std::u16string_view token) { return kMACReading.TryParse(token, address); }

}  // namespace silta
