// The plain channel set: counts, mapping, neutral values out of range, allocation and
// the input-record moves of SetLayout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/channels/channel_set.h"
#include "model/channels/level_settings.h"
#include "tests/support/channel_invariants.h"

namespace silta {
namespace {

// One letter per record index, so a name shows which record a value came from after a move. Index
// 0 gives "chA" and 15 gives "chP". Past index 25 the character is no longer a letter, but it
// still differs for each index used here.
std::u16string Tag(int i) { return u"ch" + std::u16string(1, static_cast<char16_t>(u'A' + i)); }

// Builds a set whose record count is independent of its input and output counts, so tests can
// leave records unassigned or claim more channels than exist. Allocation comes first because names
// need records to land in. The check is an EXPECT because gtest's ASSERT macros can't be used in a
// function that returns a value.
CSiltaChannelSet TaggedSet(uint32_t records, uint32_t inputs, uint32_t outputs) {
    CSiltaChannelSet set;
    EXPECT_TRUE(set.Allocate(records));
    set.SetCounts(inputs, outputs);
    for (uint32_t i = 0; i < records; ++i) set.SetName(static_cast<int>(i), Tag(static_cast<int>(i)));
    return set;
}

// Walks the full record count rather than inputs plus outputs, so records outside both groups are
// compared too.
std::vector<std::u16string> Names(const CSiltaChannelSet& set) {
    std::vector<std::u16string> out;
    for (uint32_t i = 0; i < set.GetChannelCount(kAllChannelsKind); ++i) out.push_back(set.GetName(static_cast<int>(i)));
    return out;
}

TEST(ChannelSetTest, InputsFirstThenOutputs) {
    CSiltaChannelSet set = TaggedSet(32, 16, 16);
    EXPECT_EQ(set.GetChannelCount(0), 32u);  // the kind is ignored
    EXPECT_EQ(set.GetInputCount(5), 16u);
    EXPECT_EQ(set.InputToChannel(3), 3);
    // Outputs are numbered after the inputs: 16 inputs + output 3 = channel 19.
    EXPECT_EQ(set.OutputToChannel(3), 19);
    EXPECT_TRUE(set.IsInput(15));
    EXPECT_FALSE(set.IsInput(16));
    EXPECT_EQ(set.GetIndexInGroup(15), 15);
    EXPECT_EQ(set.GetIndexInGroup(16), 0);
    EXPECT_EQ(set.GetGainMin(0), 0);
    EXPECT_EQ(set.GetGainMax(0), 50);
    // Channel 16 is the first output, so the gain range switches here from the input range 0 to 50
    // to the output range -10 to 0.
    EXPECT_EQ(set.GetGainMin(16), -10);
    EXPECT_EQ(set.GetGainMax(16), 0);
    EXPECT_EQ(set.GetGainStep(5), 10);
    EXPECT_TRUE(set.HasGain(20));
    EXPECT_EQ(set.GetConnectorKind(0), -1);
    EXPECT_EQ(set.GetPartnerFlags(0), 0);
    EXPECT_TRUE(test::CheckChannelInvariants(set, {.inputSentinel = 16, .outputSentinel = 32}));
}

// With 4 inputs and 4 outputs, channels 0-3 are inputs and 4-7 outputs, so channel 7 is output 7 -
// 4 = 3. Records 8-11 exist but have no group index.
TEST(ChannelSetTest, RecordsPastTheOutputsBelongToNeitherSide) {
    CSiltaChannelSet set = TaggedSet(12, 4, 4);
    EXPECT_EQ(set.GetIndexInGroup(7), 3);
    EXPECT_EQ(set.GetIndexInGroup(8), -1);
    EXPECT_TRUE(test::CheckChannelInvariants(set));
}

// The valid records get a gain and flags that differ from a fresh record's 0, so a bad index that
// reached a real record would show up as a wrong value.
TEST(ChannelSetTest, OutOfRangeIndexesAreNeutral) {
    CSiltaChannelSet set = TaggedSet(16, 8, 8);
    for (int ch = 0; ch < 16; ++ch) {
        set.SetGain(ch, 7);
        set.SetPad(ch, 0);
        set.SetFlags(ch, 0x0F);
    }
    EXPECT_TRUE(test::CheckOutOfRangeNeutral(set));
    EXPECT_EQ(set.GetIndexInGroup(16), -1);
    EXPECT_EQ(set.GetIndexInGroup(-1), -1);
    EXPECT_EQ(set.GetLevel(99), -60);
    EXPECT_EQ(set.GetPeak(-3), -127);
    // Channel 16 is one past the last record. It must give 0 here, not the -10 that an output
    // reports.
    EXPECT_EQ(set.GetGainMin(16), 0);
    EXPECT_EQ(set.GetGainMax(-1), 0);

    CSiltaChannelSet empty;
    EXPECT_TRUE(test::CheckChannelInvariants(empty));
}

TEST(ChannelSetTest, FlagsSetClearAndCombine) {
    CSiltaChannelSet set = TaggedSet(4, 2, 2);
    EXPECT_EQ(set.GetAllFlags(), 0u);
    set.SetFlags(0, kChannelGainPadChanged | kChannelAnalogWrite);
    // SetFlags adds to the bits already there: the first call's bits survive this one, and
    // together they make 0x85. Channel 3 then adds 0x08 to the union, giving 0x8D.
    set.SetFlags(0, kChannelPhantomChanged);
    set.SetFlags(3, kChannelNameChanged);
    EXPECT_EQ(set.GetFlags(0), 0x85);
    EXPECT_EQ(set.GetAllFlags(), 0x8Du);
    set.ClearFlags(0, kChannelGainPadChanged | kChannelAnalogWrite);
    EXPECT_EQ(set.GetFlags(0), kChannelPhantomChanged);
    // Channel 0 keeps 0x04 and channel 3 still holds 0x08, so the union is 0x0C. Clearing one
    // channel leaves the others alone.
    EXPECT_EQ(set.GetAllFlags(), 0x0Cu);
}

TEST(ChannelSetTest, AllocateStartsOverWithDefaults) {
    CSiltaChannelSet set = TaggedSet(8, 8, 0);
    set.SetGain(2, 30);
    // Reallocating discards the old records even where the index still exists, so channel 2 loses
    // its gain and name. The input count stays at 8 although 4 records remain, so a count can
    // exceed the records.
    ASSERT_TRUE(set.Allocate(4));
    EXPECT_EQ(set.GetChannelCount(kAllChannelsKind), 4u);
    EXPECT_EQ(set.GetGain(2), 0);
    EXPECT_EQ(set.GetName(2), u"");
    EXPECT_EQ(set.GetInputCount(kAllChannelsKind), 8u);  // the counts are the owner's
    ASSERT_TRUE(set.Allocate(0));
    EXPECT_EQ(set.GetChannelCount(kAllChannelsKind), 0u);
}

TEST(ChannelSetTest, AllocateRefusesMoreChannelsThanAWordCanName) {
    CSiltaChannelSet set = TaggedSet(8, 8, 0);
    // 0x10000 is 65536, one more than a 16-bit word can number. A refused call also drops the 8
    // old records and leaves the set empty, so callers can't go on using the previous contents
    // after a failure.
    EXPECT_FALSE(set.Allocate(0x10000));
    EXPECT_EQ(set.GetChannelCount(kAllChannelsKind), 0u);
    EXPECT_FALSE(set.Allocate(UINT32_MAX));
    EXPECT_EQ(set.GetChannelCount(kAllChannelsKind), 0u);
}

// One SetLayout case. Source records that aren't overwritten keep their contents, which is why a
// tag can appear twice in the expected list.
struct LayoutMove {
    const char* name;
    uint32_t records, oldInputs, newInputs;
    std::vector<int> expectedTags;  // tag index found in each record afterwards
};

class SetLayoutTest : public ::testing::TestWithParam<LayoutMove> {};

TEST_P(SetLayoutTest, InputRecordsMoveWithTheirInputs) {
    const auto& c = GetParam();
    CSiltaChannelSet set = TaggedSet(c.records, c.oldInputs, 0);
    set.SetLayout(c.newInputs, 3);
    EXPECT_EQ(set.GetInputCount(kAllChannelsKind), c.newInputs);
    EXPECT_EQ(set.GetOutputCount(kAllChannelsKind), 3u);
    std::vector<std::u16string> expected;
    for (int t : c.expectedTags) expected.push_back(Tag(t));
    EXPECT_EQ(Names(set), expected);
}

// Records shift by the new input count minus the old one, each count first limited to the records
// present. With 4 records, going from 40 to 2 inputs counts as 4 to 2, so tags 2 and 3 land in
// records 0 and 1. Going from 2 to 40 counts as 2 to 4, so tags 0 and 1 land in records 2 and 3.
INSTANTIATE_TEST_SUITE_P(
    Moves, SetLayoutTest,
    ::testing::Values(
        // Shrinking keeps the last inputs: 8-15 move to 0-7.
        LayoutMove{"Shrink16To8", 16, 16, 8, {8, 9, 10, 11, 12, 13, 14, 15, 8, 9, 10, 11, 12, 13, 14, 15}},
        // Growing puts the old inputs last: 0-7 move to 8-15 (overlap read before written).
        LayoutMove{"Grow4To8", 8, 4, 8, {0, 1, 2, 3, 0, 1, 2, 3}},
        LayoutMove{"Grow8To16", 16, 8, 16, {0, 1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7}},
        LayoutMove{"GrowFromNothingMovesNothing", 4, 0, 4, {0, 1, 2, 3}},
        LayoutMove{"SameCountMovesNothing", 4, 2, 2, {0, 1, 2, 3}},
        // Counts beyond the records move only the records that exist.
        LayoutMove{"OldCountBeyondRecords", 4, 40, 2, {2, 3, 2, 3}},
        LayoutMove{"NewCountBeyondRecords", 4, 2, 40, {0, 1, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChannelSetTest, MovedRecordCarriesItsMeter) {
    ResetLevelSettings();
    CSiltaChannelSet set = TaggedSet(16, 8, 8);
    set.SetLevelWindow(2, 3);
    for (int8_t r : {-10, -20, -30}) set.AddLevelSample(2, r);
    set.SetExtra(2, 1);
    set.SetSource(2, {4, 77});
    // Growing from 8 to 16 inputs shifts the old inputs up by 8, so channel 2 is found at 10.
    set.SetLayout(16, 0);
    const CSiltaChannelRecord* moved = set.Record(10);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->name, Tag(2));
    EXPECT_EQ(moved->gainLock, 1);
    EXPECT_EQ(moved->source, (CSiltaChannelSource{4, 77}));
    EXPECT_EQ(moved->ring.OldestFirst(), (std::vector<int16_t>{-10, -20, -30}));
    // The fourth sample pushes -10 out of the three-sample window. The result therefore depends on
    // the window length having moved along with the stored samples.
    set.AddLevelSample(10, -40);
    EXPECT_EQ(set.GetLevel(10), -30);  // (-20 - 30 - 40) / 3
}

}  // namespace
}  // namespace silta
