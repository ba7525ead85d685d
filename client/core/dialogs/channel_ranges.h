#pragma once
// The channel-range texts of the autocalibration and set-multiple dialogs ("1-10, 12;14"):
// one parser with a rich result, which each dialog maps to the codes it acts on.

#include <cstdint>
#include <string_view>
#include <vector>

namespace silta {

enum class ChannelRangeStatus : uint8_t {
    Empty,       // nothing but blanks, commas, semicolons and dashes
    Ranges,      // at least one range, all within 1..count
    Malformed,   // an item that is not digits or digits-digits
    OutOfRange,  // an item below 1 or above count (a number too long to fit included)
};

struct ChannelRangeResult {
    ChannelRangeStatus status = ChannelRangeStatus::Empty;
    // Out of range: the first failing item names more than one channel.
    bool several = false;

    friend bool operator==(const ChannelRangeResult&, const ChannelRangeResult&) = default;
};

// Parses `text` for `count` channels. With `selected` (resized to at least count), all
// flags are cleared first and each named channel's flag (index channel - 1) is set as
// the items are read, so the items before a failing one stay set.
ChannelRangeResult ParseChannelRanges(std::u16string_view text, std::vector<uint8_t>* selected, uint32_t count);

// The autocalibration rows: 0 malformed or out of range, 1 empty, 2 ranges.
int AutocalibrateRangeCode(const ChannelRangeResult& result);
// The set-multiple dialog: 1 ranges, 0 anything else (an empty text too).
int SetMultipleRangeCode(const ChannelRangeResult& result);
// The video set-multiple dialog: 0 ranges, 1 malformed or empty, 2 one channel out of
// range, 3 several.
int SetMultipleVideoRangeCode(const ChannelRangeResult& result);

}  // namespace silta
