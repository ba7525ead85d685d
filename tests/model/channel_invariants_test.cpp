// The mapping-invariant checker must itself catch the faults it exists for.

#include <gtest/gtest.h>

#include "model/ports/device_port.h"
#include "tests/support/channel_invariants.h"

namespace silta {
namespace {

// Four inputs and four outputs exactly fill the eight channels; the tests below start from this
// valid state or break one rule of it.
CSiltaChannelSet Plain() {
    CSiltaChannelSet set;
    EXPECT_TRUE(set.Allocate(8));
    set.SetCounts(4, 4);
    return set;
}

// Output n lands on channel n, which an input already holds.
struct OutputsOverInputs : CSiltaChannelSet {
    int OutputToChannel(int n) const override { return n; }
};

// Only the index lookup falls back to the base rule; the port's other mappings stay, so the two
// directions disagree.
struct PlainIndexOnUpperHalfPort : CSiltaDevicePort {
    int GetIndexInGroup(int ch) const override { return CSiltaChannelSet::GetIndexInGroup(ch); }
};

// With eight channels, a write to channel 8 ends up in channel 0 (8 & 7).
struct WrappingSetter : CSiltaChannelSet {
    void SetGain(int ch, int8_t v) override { CSiltaChannelSet::SetGain(ch & 7, v); }
};

// Answers 0 where no record exists, which the check must not accept as neutral.
struct LoudOutside : CSiltaChannelSet {
    int8_t GetLevel(int ch) const override { return Record(ch) ? CSiltaChannelSet::GetLevel(ch) : 0; }
};

TEST(ChannelInvariantsTest, AcceptsASoundSet) {
    CSiltaChannelSet set = Plain();
    EXPECT_TRUE(test::CheckChannelInvariants(set));
}

TEST(ChannelInvariantsTest, CatchesOverlappingDirections) {
    OutputsOverInputs set;
    ASSERT_TRUE(set.Allocate(8));
    set.SetCounts(4, 4);
    EXPECT_FALSE(test::CheckChannelMapping(set));
}

TEST(ChannelInvariantsTest, CatchesAnIndexThatDoesNotMapBack) {
    // The port is given a pointer to this, so it is declared first and outlives the port.
    CSiltaModuleCode code{1, 5};  // eight inputs on the upper half
    PlainIndexOnUpperHalfPort port;
    ASSERT_TRUE(port.Allocate(16));
    port.AttachModuleCode(&code);
    port.ApplyModuleCode();
    EXPECT_FALSE(test::CheckChannelMapping(port));
}

TEST(ChannelInvariantsTest, CatchesCountsThatDoNotFit) {
    CSiltaChannelSet set = Plain();
    // 6 + 6 needs twelve channels, but only eight are allocated.
    set.SetCounts(6, 6);
    EXPECT_FALSE(test::CheckChannelMapping(set));
}

TEST(ChannelInvariantsTest, CatchesAWrongSentinel) {
    CSiltaChannelSet set = Plain();
    // The set itself is valid here; only the expected sentinel is wrong.
    EXPECT_FALSE(test::CheckChannelMapping(set, {.inputSentinel = 128}));
}

TEST(ChannelInvariantsTest, CatchesASetterThatReachesIntoRange) {
    WrappingSetter set;
    ASSERT_TRUE(set.Allocate(8));
    EXPECT_FALSE(test::CheckOutOfRangeNeutral(set));
}

TEST(ChannelInvariantsTest, CatchesAGetterThatIsNotNeutral) {
    LoudOutside set;
    ASSERT_TRUE(set.Allocate(8));
    EXPECT_FALSE(test::CheckOutOfRangeNeutral(set));
}

}  // namespace
}  // namespace silta
