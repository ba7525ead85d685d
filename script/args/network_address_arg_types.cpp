#include "script/args/network_address_arg_types.h"

#include <vector>

#include "script/args/arg_number.h"

namespace silta {
namespace {

// The non-empty parts of `token` between `separator`s.
std::vector<std::u16string_view> SplitSkippingEmpty(std::u16string_view token, char16_t separator) {
    std::vector<std::u16string_view> parts;
    size_t start = 0;
    while (start <= token.size()) {
        size_t end = token.find(separator, start);
        if (end == std::u16string_view::npos) end = token.size();
        if (end > start) parts.push_back(token.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

constexpr size_t kLongestAddress = 15;

}  // namespace

bool CArgTypeIP::Check(std::u16string_view token) const {
    if (token.size() > kLongestAddress) return false;
    for (char16_t c : token)
        if (!(c == u'.' || (c >= u'0' && c <= u'9'))) return false;
    const auto parts = SplitSkippingEmpty(token, u'.');
    if (parts.size() != address.size()) return false;
    for (std::u16string_view part : parts)
        if (part.size() > 3 || ReadDecimal(part) > 255) return false;
    return true;
}

void CArgTypeIP::Parse(std::u16string_view token) {
    const auto parts = SplitSkippingEmpty(token, u'.');
    for (size_t i = 0; i < parts.size() && i < address.size(); ++i) address[i] = uint8_t(ReadDecimal(parts[i]));
}

bool CArgTypeMAC::Check(std::u16string_view token) const {
    if (token.size() != 17) return false;
    for (char16_t c : token)
        if (c != u'-' && HexDigitValue(c) < 0) return false;
    const auto parts = SplitSkippingEmpty(token, u'-');
    if (parts.size() != address.size()) return false;
    for (std::u16string_view part : parts)
        if (part.size() != 2) return false;
    return true;
}

void CArgTypeMAC::Parse(std::u16string_view token) {
    const auto parts = SplitSkippingEmpty(token, u'-');
    for (size_t i = 0; i < parts.size() && i < address.size(); ++i)
        address[i] = uint8_t(HexDigitValue(parts[i][0]) * 16 + HexDigitValue(parts[i][1]));
}

}  // namespace silta
