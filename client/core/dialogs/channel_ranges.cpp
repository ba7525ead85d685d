/*
 * Turns a typed list of channels and ranges into per-channel flags and a status, then maps that
 * status to the number each dialog acts on. The text is normalised first, with spaces dropped and
 * semicolons made commas, then cut into items from the left. The first bad item ends the parse
 * with its own status. The code functions look only at the returned result, not at the flags.
 */
#include "client/core/dialogs/channel_ranges.h"

#include <algorithm>
#include <optional>
#include <string>

namespace silta {
namespace {

bool IsRangeTrim(char16_t c) { return c == u',' || c == u'-'; }

// Stray dashes around an item are forgiven, so "-5-" reads as 5. An item of dashes alone, as in
// "1,-,2", becomes empty and is then malformed.
std::u16string_view TrimDashes(std::u16string_view item) {
    while (!item.empty() && item.front() == u'-') item.remove_prefix(1);
    while (!item.empty() && item.back() == u'-') item.remove_suffix(1);
    return item;
}

// Digits only, at least one. A value beyond any channel count saturates: a number too
// long to fit is out of range, not an overflow.
std::optional<uint64_t> ReadRangeNumber(std::u16string_view digits) {
    if (digits.empty()) return std::nullopt;
    constexpr uint64_t kSaturated = uint64_t(1) << 40;
    uint64_t value = 0;
    for (char16_t c : digits) {
        if (c < u'0' || c > u'9') return std::nullopt;
        // With value capped at 2^40, the next value * 10 + 9 still fits 64 bits, and the cap lies
        // above every uint32_t count.
        value = std::min(kSaturated, value * 10 + uint64_t(c - u'0'));
    }
    return value;
}

}  // namespace

ChannelRangeResult ParseChannelRanges(std::u16string_view text, std::vector<uint8_t>* selected, uint32_t count) {
    if (selected) {
        // The vector only grows; flags past count keep their values.
        if (selected->size() < count) selected->resize(count);
        std::fill(selected->begin(), selected->begin() + count, uint8_t(0));
    }
    std::u16string clean;
    clean.reserve(text.size());
    for (char16_t c : text) {
        // Spaces go even inside a number, so "1 2" reads as 12.
        if (c == u' ') continue;
        clean.push_back(c == u';' ? u',' : c);
    }
    std::u16string_view rest(clean);
    while (!rest.empty() && IsRangeTrim(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && IsRangeTrim(rest.back())) rest.remove_suffix(1);
    if (rest.empty()) return {ChannelRangeStatus::Empty, false};

    while (!rest.empty()) {
        if (rest.front() == u',') {
            rest.remove_prefix(1);
            continue;
        }
        const size_t comma = rest.find(u',');
        const std::u16string_view item = TrimDashes(rest.substr(0, comma));
        rest = comma == std::u16string_view::npos ? std::u16string_view() : rest.substr(comma + 1);

        std::optional<uint64_t> low;
        std::optional<uint64_t> high;
        const size_t firstDash = item.find(u'-');
        if (firstDash == std::u16string_view::npos) {
            low = high = ReadRangeNumber(item);
        } else {
            low = ReadRangeNumber(item.substr(0, firstDash));
            high = ReadRangeNumber(item.substr(item.rfind(u'-') + 1));
        }
        if (!low || !high) return {ChannelRangeStatus::Malformed, false};
        // A reversed range is accepted: "8-3" means 3 to 8.
        if (*high < *low) std::swap(low, high);
        if (*low < 1 || *high > count) return {ChannelRangeStatus::OutOfRange, *low != *high};
        // Channels start at 1 and the fill's end is exclusive, so "2-4" sets indexes 1 to 3.
        if (selected) std::fill(selected->begin() + long(*low - 1), selected->begin() + long(*high), uint8_t(1));
    }
    return {ChannelRangeStatus::Ranges, false};
}

int AutocalibrateRangeCode(const ChannelRangeResult& result) {
    switch (result.status) {
    case ChannelRangeStatus::Empty: return 1;
    case ChannelRangeStatus::Ranges: return 2;
    default: return 0;
    }
}

int SetMultipleRangeCode(const ChannelRangeResult& result) {
    return result.status == ChannelRangeStatus::Ranges ? 1 : 0;
}

// The codes are not interchangeable between dialogs: 2 means success for autocalibration but one
// channel out of range here.
int SetMultipleVideoRangeCode(const ChannelRangeResult& result) {
    switch (result.status) {
    case ChannelRangeStatus::Ranges: return 0;
    case ChannelRangeStatus::OutOfRange: return result.several ? 3 : 2;
    default: return 1;
    }
}

}  // namespace silta
