/*
 * Checks which device types a reset covers per column, how its checkbox table toggles, and what
 * Apply writes into the devices. The fixture puts a type 18 device in slot 0 and a type 8 device
 * in slot 3. Tests set boxes on a choice built from that network, call Apply, and read the channel
 * values back.
 */
#include "client/core/dialogs/reset_rules.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "client/core/pages/gain_lists.h"
#include "model/device/device.h"
#include "model/network/network.h"

namespace silta {
namespace {

using ResetTypeRange = std::pair<int, int>;

// Both ends of a range count, so a single type is written as a pair of equal numbers, such as {26,
// 26}.
bool InResetTypeRanges(int type, std::initializer_list<ResetTypeRange> ranges) {
    for (const ResetTypeRange& r : ranges) {
        if (type >= r.first && type <= r.second) return true;
    }
    return false;
}

// The reset's phantom and PAD sets come from the model traits; they must stay these.
TEST(ResetTypeSets, PhantomAndPadAreTheResetSets) {
    // Walks each type up to the last model, so a trait edit that shifts one model in or out of a
    // reset set fails with its number in the trace.
    for (int type = 0; type <= kLastModelType; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(ResetTypeHasPhantom(DeviceTypeCode(type)),
                  InResetTypeRanges(type, {{0, 2}, {5, 7}, {10, 14}, {18, 21}, {26, 29}, {32, 64}, {68, 119}}));
        EXPECT_EQ(ResetTypeHasPad(DeviceTypeCode(type)),
                  InResetTypeRanges(type, {{5, 7}, {18, 21}, {26, 26}, {29, 29}, {32, 50}, {55, 55}, {58, 58}, {61, 64},
                                           {68, 88}, {90, 90}, {93, 96}, {100, 100}, {103, 119}}));
    }
    EXPECT_FALSE(ResetTypeHasRoutableOutputs(8));
    EXPECT_FALSE(ResetTypeHasGain(8));
}

// A device in slot 0 and one of type 8 in slot 3.
class ResetRulesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(network.SetDevice(18, 0));
        ASSERT_TRUE(network.SetDevice(8, 3));
    }
    // The first kind-5 input of slot 0; none when the model has none.
    int PadInput() {
        CSiltaDevice& d = *network.GetDevice(0);
        for (int m = 0; m < int(d.GetInputCount(kAllChannelsKind)); ++m) {
            if (d.GetConnectorKind(d.InputToChannel(m)) == kConnectorKindPad) return d.InputToChannel(m);
        }
        return -1;
    }
    CSiltaNetwork network;
};

TEST_F(ResetRulesFixture, RowAndColumnAll) {
    CSiltaResetChoice choice(network);
    EXPECT_TRUE(choice.Present(0));
    EXPECT_FALSE(choice.Present(1));
    // Four columns are checked and Matrix is left clear, so the first RowAll checks the row and
    // the second, finding it full, clears it.
    for (ResetColumn c : {ResetColumn::Names, ResetColumn::Gain, ResetColumn::Pad, ResetColumn::Phantom}) {
        choice.SetChecked(0, c, true);
    }
    choice.RowAll(0);
    EXPECT_TRUE(choice.Checked(0, ResetColumn::Matrix));
    choice.RowAll(0);
    EXPECT_FALSE(choice.Checked(0, ResetColumn::Names));
    EXPECT_FALSE(choice.Checked(0, ResetColumn::Matrix));

    choice.ColumnAll(ResetColumn::Gain);
    EXPECT_TRUE(choice.Checked(0, ResetColumn::Gain));
    // Type 8 has no gain, yet its box is checked: the column goes by whether a device is present,
    // not by what it can do.
    EXPECT_TRUE(choice.Checked(3, ResetColumn::Gain));
    EXPECT_FALSE(choice.Checked(1, ResetColumn::Gain));  // no device: left alone
    choice.ColumnAll(ResetColumn::Gain);
    EXPECT_FALSE(choice.Checked(0, ResetColumn::Gain));
    EXPECT_FALSE(choice.Checked(3, ResetColumn::Gain));
}

TEST_F(ResetRulesFixture, GainAndPadOnAKindFiveInput) {
    const int ch = PadInput();
    // PadInput gives -1 when nothing matches, which must not reach the setters as a channel.
    if (ch < 0) GTEST_SKIP() << "the model has no kind-5 input";
    CSiltaDevice& d = *network.GetDevice(0);
    d.SetGain(ch, 40);
    d.SetPad(ch, 0);
    CSiltaResetChoice gain(network);
    gain.SetChecked(0, ResetColumn::Gain, true);
    gain.Apply(network);
    // On such an input a gain reset writes the PAD as well: gain 40 with PAD 0 becomes gain 0 with
    // PAD 1.
    EXPECT_EQ(d.GetGain(ch), 0);
    EXPECT_EQ(d.GetPad(ch), 1);

    d.SetGain(ch, 60);
    d.SetPad(ch, 0);
    CSiltaResetChoice pad(network);
    pad.SetChecked(0, ResetColumn::Pad, true);
    pad.Apply(network);
    // A PAD reset sets the PAD and also brings the gain down, here from 60 to 51.
    EXPECT_EQ(d.GetGain(ch), 51);
    EXPECT_EQ(d.GetPad(ch), 1);
}

TEST_F(ResetRulesFixture, NamesPhantomAndMatrixWithoutChangeFlags) {
    CSiltaDevice& d = *network.GetDevice(0);
    ASSERT_GT(d.GetInputCount(kAllChannelsKind), 0u);
    const int in = d.InputToChannel(0);
    // Values other than the defaults go in first, so the empty name and the phantom 0 below are
    // the reset's doing.
    d.SetName(in, u"Kick");
    d.SetPhantom(in, 1);
    CSiltaResetChoice choice(network);
    choice.RowAll(0);
    choice.RowAll(3);  // type 8: nothing to route, no gain
    choice.Apply(network);
    EXPECT_EQ(d.GetName(in), u"");
    EXPECT_EQ(d.GetPhantom(in), 0);
    EXPECT_EQ(d.GetAllFlags(), 0u);
}

}  // namespace
}  // namespace silta
