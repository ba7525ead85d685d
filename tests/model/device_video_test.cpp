/*
 * Checks a set of 80 video channels, first as an in-memory table and then in its wire form.
 * Setters fill single channels, and the lookups derive spans, counts and per-kind positions from
 * the stored kinds. The wire tests compare written bytes with hand-made hex, then read bytes back
 * into another set. A block is a tag, a first channel, a count and then one record per channel in
 * that span. Change flags stay local to a set, and a reset by reading touches kind and name but
 * leaves the source alone.
 */
#include <gtest/gtest.h>

#include "model/device/video_channel_set.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::BufferOf;
using test::Hex;
using test::ToHex;

// Inputs at 2 and 5, outputs (kinds 1 and 2) at 3, 7 and 9; the rest absent.
CSiltaVideoChannelSet MixedSet() {
    CSiltaVideoChannelSet set;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and would not
    // compile in a function that returns the set.
    EXPECT_TRUE(set.SetKind(2, kVideoKindInput));
    EXPECT_TRUE(set.SetKind(3, kVideoKindOutput));
    EXPECT_TRUE(set.SetKind(5, kVideoKindInput));
    EXPECT_TRUE(set.SetKind(7, kVideoKindOutput2));
    EXPECT_TRUE(set.SetKind(9, kVideoKindOutput));
    return set;
}

TEST(VideoChannelSet, UsedSpanCountsAndLookups) {
    const CSiltaVideoChannelSet set = MixedSet();
    // The span runs from the lowest channel in use to one past the highest, so the count is 10 - 2
    // = 8 and includes the absent channels 4, 6 and 8.
    EXPECT_EQ(set.GetFirstUsed(), 2);
    EXPECT_EQ(set.GetUsedEnd(), 10);
    EXPECT_EQ(set.GetUsedCount(), 8);
    EXPECT_EQ(set.GetInputCount(), 2);
    EXPECT_EQ(set.GetOutputCount(), 3);
    // Lookups count from zero within the inputs (2, 5) or the outputs of both kinds (3, 7, 9). A
    // position outside that list gives -1.
    EXPECT_EQ(set.FindInput(1), 5);
    EXPECT_EQ(set.FindInput(2), -1);
    EXPECT_EQ(set.FindOutput(1), 7);
    EXPECT_EQ(set.FindOutput(-1), -1);
    EXPECT_EQ(set.GetIndexInKind(9), 1);  // only channel 3 below has kind 1
    // Here the two output kinds are counted apart: channel 7 is the only one of its kind, so
    // output 3 below it does not move it to 1.
    EXPECT_EQ(set.GetIndexInKind(7), 0);
    EXPECT_TRUE(set.IsInput(5));
    EXPECT_FALSE(set.IsInput(3));

    // With nothing in use the first channel is -1 and the end is 0, so the same subtraction gives
    // 0 - (-1) = 1. The empty header on the wire carries that 1 as its count.
    const CSiltaVideoChannelSet empty;
    EXPECT_EQ(empty.GetFirstUsed(), -1);
    EXPECT_EQ(empty.GetUsedEnd(), 0);
    EXPECT_EQ(empty.GetUsedCount(), 1);
}

// Valid channels are 0 to 79, so -1 and 80 sit just outside. Getters answer with a fixed neutral
// value there, while setters and GetRecord return false.
TEST(VideoChannelSet, OutOfRangeChannelsAreNeutral) {
    CSiltaVideoChannelSet set = MixedSet();
    for (int ch : {-1, 80, 1000}) {
        SCOPED_TRACE(ch);
        EXPECT_EQ(set.GetName(ch), u"");
        EXPECT_EQ(set.GetLevel(ch), -100.0f);
        EXPECT_EQ(set.GetKind(ch), 255);
        EXPECT_EQ(set.GetStatusCode(ch), 255);
        EXPECT_EQ(set.GetSource(ch), -1);
        EXPECT_EQ(set.GetIndexInKind(ch), -1);
        EXPECT_EQ(set.GetFlags(ch), 0);
        EXPECT_FALSE(set.IsInput(ch));
        EXPECT_FALSE(set.SetName(ch, u"x"));
        EXPECT_FALSE(set.SetFlags(ch, 2));
        CSiltaVideoChannelRecord rec;
        EXPECT_FALSE(set.GetRecord(ch, rec));
    }
}

TEST(VideoChannelSet, SetStatusKeepsSourceNameAndFlags) {
    CSiltaVideoChannelSet set;
    ASSERT_TRUE(set.SetSource(4, 1));
    ASSERT_TRUE(set.SetName(4, u"Cam"));
    ASSERT_TRUE(set.SetFlags(4, kVideoFlagName));
    // Source, name and flags differ from what channel 4 already holds, so copying the whole record
    // instead of its status fields would show below.
    CSiltaVideoChannelRecord status;
    status.level = -12.5f;
    status.statusValue = 7;
    status.kind = kVideoKindOutput;
    status.statusCode = 2;
    status.statusFlag = 1;
    status.source = 9;
    status.name = u"ignored";
    status.flags = 0x7F;
    ASSERT_TRUE(set.SetStatus(4, status));
    CSiltaVideoChannelRecord got;
    ASSERT_TRUE(set.GetRecord(4, got));
    EXPECT_EQ(got.level, -12.5f);
    EXPECT_EQ(got.statusValue, 7);
    EXPECT_EQ(got.kind, kVideoKindOutput);
    EXPECT_EQ(got.statusCode, 2);
    EXPECT_EQ(got.statusFlag, 1);
    EXPECT_EQ(got.source, 1);
    EXPECT_EQ(got.name, u"Cam");
    EXPECT_EQ(got.flags, kVideoFlagName);
    // Only channel 4 carries flags, so the value for the whole set equals its own and drops to 0
    // once they are cleared.
    EXPECT_EQ(set.GetAllFlags(), kVideoFlagName);
    ASSERT_TRUE(set.ClearFlags(4, kVideoFlagName));
    EXPECT_EQ(set.GetAllFlags(), 0);
}

TEST(VideoChannelSetWire, NothingInUseWritesTheEmptyHeaderAndReadingItResetsAll) {
    CSiltaDataBuffer b;
    ASSERT_TRUE(CSiltaVideoChannelSet().WriteUsed(b));
    EXPECT_EQ(ToHex(b.Bytes()), ToHex(Hex("0A FF FF FF FF 01 00 00 00")));

    // All 80 channels are filled first, so a reset that skipped either end of the set would leave
    // a kind or name behind.
    CSiltaVideoChannelSet set;
    for (int ch = 0; ch < 80; ++ch) {
        ASSERT_TRUE(set.SetKind(ch, kVideoKindOutput));
        ASSERT_TRUE(set.SetName(ch, u"n"));
        ASSERT_TRUE(set.SetSource(ch, 3));
    }
    const auto bytes = Hex("0A FF FF FF FF 01 00 00 00");
    CSiltaDataBuffer in = BufferOf(bytes);
    ASSERT_TRUE(set.Read(in));
    EXPECT_EQ(in.Remaining(), 0u);
    for (int ch = 0; ch < 80; ++ch) {
        EXPECT_EQ(set.GetKind(ch), kVideoKindAbsent) << ch;
        EXPECT_EQ(set.GetName(ch), u"") << ch;
        EXPECT_EQ(set.GetSource(ch), 3) << ch;  // a reset keeps everything else
    }
}

// Numbers go low byte first, so 0x1234 is sent as 34 12. A name's count word includes the closing
// zero unit: "A" counts 2 and an empty name counts 1.
TEST(VideoChannelSetWire, UsedSpanGolden) {
    CSiltaVideoChannelSet set;
    ASSERT_TRUE(set.SetKind(2, kVideoKindInput));
    ASSERT_TRUE(set.SetStatusValue(2, 0x1234));
    ASSERT_TRUE(set.SetStatusCode(2, 3));
    ASSERT_TRUE(set.SetStatusFlag(2, 1));
    ASSERT_TRUE(set.SetName(2, u"A"));
    ASSERT_TRUE(set.SetFlags(2, kVideoFlagName));  // never on the wire
    CSiltaDataBuffer b;
    ASSERT_TRUE(set.WriteUsed(b));
    // tag, first 2, count 1; level -100.0f, source -1, value, kind, code, flag, "A".
    EXPECT_EQ(ToHex(b.Bytes()),
              ToHex(Hex("0A 02000000 01000000  0000C8C2 FFFFFFFF 3412 00 03 01  0200 4100 0000")));

    CSiltaVideoChannelSet back;
    ASSERT_TRUE(back.Read(b));
    CSiltaVideoChannelRecord rec;
    ASSERT_TRUE(back.GetRecord(2, rec));
    EXPECT_EQ(rec.kind, kVideoKindInput);
    EXPECT_EQ(rec.statusValue, 0x1234);
    EXPECT_EQ(rec.name, u"A");
    EXPECT_EQ(rec.flags, 0);
}

// Unlike WriteUsed, a given count starts at channel 0 whether or not anything is in use, so absent
// channels are sent as full default records.
TEST(VideoChannelSetWire, WriteWithCountSendsChannelsFromZero) {
    CSiltaVideoChannelSet set;
    CSiltaDataBuffer b;
    ASSERT_TRUE(set.Write(b, 2));
    // Two absent default records: level, source -1, value 0, kind 255, code 255, flag 0, "".
    EXPECT_EQ(ToHex(b.Bytes()), ToHex(Hex("0A 00000000 02000000"
                                          "0000C8C2 FFFFFFFF 0000 FF FF 00 0100 0000"
                                          "0000C8C2 FFFFFFFF 0000 FF FF 00 0100 0000")));
}

// The name becomes part of the generated test's name, so it may hold only letters, digits and
// underscores.
struct HeaderCase {
    const char* name;
    const char* hex;
    bool accepted;
};

class VideoHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(VideoHeader, RefusesHeadersThatReachOutsideTheSet) {
    CSiltaVideoChannelSet set;
    // Gives channel 0 a kind that a reset would wipe, which shows whether the header was checked
    // before the set was changed.
    ASSERT_TRUE(set.SetKind(0, kVideoKindInput));
    const auto bytes = Hex(GetParam().hex);
    CSiltaDataBuffer b = BufferOf(bytes);
    EXPECT_EQ(set.Read(b), GetParam().accepted);
    if (!GetParam().accepted) {
        EXPECT_EQ(set.GetKind(0), kVideoKindInput) << "a refused header resets nothing";
    }
}

// One absent default record, for the accepted cases that carry one.
#define ONE_RECORD "0000C8C2 FFFFFFFF 0000 FF FF 00 0100 0000"
// First plus count may reach 80 but not pass it: 79 + 1 and 80 + 0 are accepted, 79 + 2 is
// refused. A first of -1 is accepted with any count shown and needs no records. First -5 with
// count 10 sums to a harmless 5, so first needs its own check, and 0x7FFFFFFF + 2 does not fit a
// signed 32-bit sum.
INSTANTIATE_TEST_SUITE_P(
    Cases, VideoHeader,
    ::testing::Values(HeaderCase{"none_in_use", "0A FFFFFFFF 01000000", true},
                      HeaderCase{"none_in_use_any_count", "0A FFFFFFFF 05000000", true},
                      HeaderCase{"last_channel", "0A 4F000000 01000000" ONE_RECORD, true},
                      HeaderCase{"empty_at_end", "0A 50000000 00000000", true},
                      HeaderCase{"wrong_tag", "0B FFFFFFFF 01000000", false},
                      HeaderCase{"first_below_minus_one", "0A FEFFFFFF 01000000", false},
                      HeaderCase{"negative_first_within_sum", "0A FBFFFFFF 0A000000" ONE_RECORD, false},
                      HeaderCase{"negative_count", "0A 00000000 FFFFFFFF", false},
                      HeaderCase{"past_the_end", "0A 4F000000 02000000" ONE_RECORD ONE_RECORD, false},
                      HeaderCase{"count_81", "0A 00000000 51000000", false},
                      HeaderCase{"sum_wraps", "0A FFFFFF7F 02000000", false}),
    [](const auto& info) { return std::string(info.param.name); });
#undef ONE_RECORD

// The block is 157 bytes: 9 of header, eight 17-byte records and 12 more for "Studio". Cuts
// therefore fall in the header, between records and inside a name, and each read starts with a
// fresh set.
TEST(VideoChannelSetWire, EveryTruncatedPrefixIsRefused) {
    CSiltaVideoChannelSet set = MixedSet();
    ASSERT_TRUE(set.SetName(5, u"Studio"));
    CSiltaDataBuffer b;
    ASSERT_TRUE(set.WriteUsed(b));
    const std::vector<uint8_t> full(b.Bytes().begin(), b.Bytes().end());
    EXPECT_TRUE(test::PrefixesAccepted(full, [](CSiltaDataBuffer& in) {
                    CSiltaVideoChannelSet s;
                    return s.Read(in);
                }).empty());
}

}  // namespace
}  // namespace silta
