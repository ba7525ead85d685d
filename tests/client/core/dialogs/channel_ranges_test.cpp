/*
 * Tests the parser that turns a typed list of channels into selection flags, and the functions
 * that turn its result into each dialog's own code. The table runs each text twice, with and
 * without a flag vector, and expects the same result. Flags are compared for failing texts too,
 * since a failure can leave part of the selection set.
 */
#include "client/core/dialogs/channel_ranges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace silta {
namespace {

struct ChannelRangeCase {
    std::u16string text;
    uint32_t count;
    ChannelRangeResult result;
    std::vector<int> channels;  // 1-based, the flags set afterwards
};

constexpr ChannelRangeResult kRangesParsed{ChannelRangeStatus::Ranges, false};
constexpr ChannelRangeResult kRangesEmpty{ChannelRangeStatus::Empty, false};
constexpr ChannelRangeResult kRangesMalformed{ChannelRangeStatus::Malformed, false};
constexpr ChannelRangeResult kOneOutOfRange{ChannelRangeStatus::OutOfRange, false};
// The second member is true when the offending item is a range, even if just one end is outside:
// 7-9 with 8 channels gives true, a lone 9 gives false.
constexpr ChannelRangeResult kSeveralOutOfRange{ChannelRangeStatus::OutOfRange, true};

class ChannelRangesTable : public ::testing::TestWithParam<ChannelRangeCase> {};

TEST_P(ChannelRangesTable, ParsesAndSelects) {
    const ChannelRangeCase& c = GetParam();
    // The flags start at 1, so the test fails if the parser only sets flags and never clears them.
    // The extra two keep the vector non-empty when count is 0.
    std::vector<uint8_t> selected(c.count + 2, 1);  // stale flags must go
    EXPECT_EQ(ParseChannelRanges(c.text, &selected, c.count), c.result);
    std::vector<int> set;
    for (uint32_t i = 0; i < c.count; ++i) {
        if (selected[i]) set.push_back(int(i) + 1);
    }
    EXPECT_EQ(set, c.channels);
    // Without flags the result is the same.
    EXPECT_EQ(ParseChannelRanges(c.text, nullptr, c.count), c.result);
}

// Items before a malformed one stay selected, so 1,a leaves channel 1 set. A range is checked
// whole before it is applied, so 1-10 with 8 channels sets nothing. The two long numbers are 2^64
// + 1 and 2^32 + 1, which would both wrap to channel 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, ChannelRangesTable,
    ::testing::Values(
        ChannelRangeCase{u"1-10, 12;14", 16, kRangesParsed, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14}},
        ChannelRangeCase{u"10-5", 16, kRangesParsed, {5, 6, 7, 8, 9, 10}},
        ChannelRangeCase{u"8-1", 8, kRangesParsed, {1, 2, 3, 4, 5, 6, 7, 8}},
        ChannelRangeCase{u"1-4-8", 8, kRangesParsed, {1, 2, 3, 4, 5, 6, 7, 8}},
        ChannelRangeCase{u"5,,7", 8, kRangesParsed, {5, 7}},
        ChannelRangeCase{u" ,;-- ; ", 8, kRangesEmpty, {}},
        ChannelRangeCase{u"", 0, kRangesEmpty, {}},
        ChannelRangeCase{u"1", 0, kOneOutOfRange, {}},  // a device without inputs takes only empty text
        ChannelRangeCase{u"0", 8, kOneOutOfRange, {}},
        ChannelRangeCase{u"9", 8, kOneOutOfRange, {}},
        ChannelRangeCase{u"7-9", 8, kSeveralOutOfRange, {}},
        ChannelRangeCase{u"9-10", 8, kSeveralOutOfRange, {}},
        ChannelRangeCase{u"1-10", 8, kSeveralOutOfRange, {}},
        // Too long to fit in any integer: out of range, never wrapped into range.
        ChannelRangeCase{u"18446744073709551617", 8, kOneOutOfRange, {}},
        ChannelRangeCase{u"1-4294967297", 8, kSeveralOutOfRange, {}},
        ChannelRangeCase{u"3a", 8, kRangesMalformed, {}},
        ChannelRangeCase{u"1,a", 8, kRangesMalformed, {1}},
        ChannelRangeCase{u"1,-,3", 8, kRangesMalformed, {1}},
        ChannelRangeCase{u"2-x", 8, kRangesMalformed, {}},
        ChannelRangeCase{u"\u0661", 8, kRangesMalformed, {}}));  // digits are ASCII only

// The codes do not share a meaning: 0 is success for the video dialog but a refusal for the other
// two. Only autocalibration tells empty from malformed text, and only the video dialog tells a
// single number out of range from a range.
struct RangeCodeCase {
    ChannelRangeResult result;
    int autocalibrate;
    int setMultiple;
    int setMultipleVideo;
};

TEST(ChannelRangeCodes, EachDialogMapsTheResult) {
    const RangeCodeCase cases[] = {
        {kRangesParsed, 2, 1, 0},
        {kRangesEmpty, 1, 0, 1},
        {kRangesMalformed, 0, 0, 1},
        {kOneOutOfRange, 0, 0, 2},
        {kSeveralOutOfRange, 0, 0, 3},
    };
    for (const RangeCodeCase& c : cases) {
        SCOPED_TRACE(int(c.result.status));
        EXPECT_EQ(AutocalibrateRangeCode(c.result), c.autocalibrate);
        EXPECT_EQ(SetMultipleRangeCode(c.result), c.setMultiple);
        EXPECT_EQ(SetMultipleVideoRangeCode(c.result), c.setMultipleVideo);
    }
}

}  // namespace
}  // namespace silta
