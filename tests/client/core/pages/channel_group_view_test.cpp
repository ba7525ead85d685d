/*
 * Checks that a view over one channel group of a device numbers its inputs or outputs as rows, at
 * most 64, and converts rows to device indexes and channels and back. Each test builds a device,
 * lays a view over it and compares the count and single conversions; ExpectRoundTrips then walks
 * the rows of the views that have some. Factory devices supply full layouts, while GroupedDevice
 * has index conversions that also accept inputs from outside the group, so the view itself must
 * notice them. Foreign and out-of-range values have to come back as -1.
 */
#include <gtest/gtest.h>

#include "client/core/pages/channel_group_view.h"
#include "model/factory/device_factory.h"
#include "tests/support/device_helpers.h"

namespace silta {
namespace {

constexpr DeviceTypeCode kJ47 = 119;

// The settings are edited in a local copy, so ApplyLocalSettings has to hand them back before the
// device offers the streams. The cap test relies on the result having more than 64 inputs.
std::unique_ptr<CSiltaDevice> FullJ47() {
    auto device = CreateDevice(kJ47);
    CSiltaLocalSettings settings = device->Settings();
    for (auto& e : settings.madiStreams.entries) e = {1, 64};
    for (auto& e : settings.madiCatStreams.entries) e = {1, 64};
    device->ApplyLocalSettings(settings);
    return device;
}

// A device with one port group of 80 inputs (its odd inputs) and console cards of 8 whose
// index conversion reduces by the card width, as the console card model does.
class GroupedDevice : public test::CTestDeviceModel {
public:
    GroupedDevice() : CTestDeviceModel(5, 160, 16) {}
    int GetPortInputCount(int port) const override { return port == 1 ? 80 : 0; }
    int PortInputToChannel(int n, int port) const override {
        return port == 1 && n >= 0 && n < 80 ? 2 * n + 1 : -1;
    }
    int PortInputToInput(int n, int port) const override { return port == 1 ? 2 * n + 1 : n; }
    // Integer division sends an even input to the row of the odd one below it: 7 and 8 both give
    // 3. Only converting 3 back to 7 reveals that 8 is not in the port.
    int InputToPortInput(int in, int port) const override { return port == 1 ? (in - 1) / 2 : in; }
    int GetCardInputCount(int card) const override { return card >= 0 && card < 4 ? 8 : 0; }
    int CardInputToChannel(int n, int card) const override {
        return n >= 0 && n < GetCardInputCount(card) ? 8 * card + n : -1;
    }
    int CardInputToInput(int n, int card) const override { return CardInputToChannel(n, card); }
    // The card argument is ignored, so inputs 2, 10 and 26 all give 2 for whichever card is asked.
    int InputToCardInput(int in, int) const override { return in >= 0 && in < 32 ? in % 8 : -1; }
};

void ExpectRoundTrips(const CSiltaChannelGroupView& view) {
    for (int row = 0; row < view.Count(); ++row) {
        SCOPED_TRACE(row);
        const int index = view.RowToIndex(row);
        // A failed ASSERT leaves only this helper, before a negative index is fed back into
        // IndexToRow; the calling test goes on.
        ASSERT_GE(index, 0);
        EXPECT_EQ(view.IndexToRow(index), row);
        EXPECT_GE(view.RowToChannel(row), 0);
        EXPECT_EQ(view.ChannelToRow(view.RowToChannel(row)), row);
    }
    EXPECT_EQ(view.RowToChannel(view.Count()), -1);
    EXPECT_EQ(view.RowToIndex(view.Count()), -1);
    EXPECT_EQ(view.RowToChannel(-1), -1);
    EXPECT_EQ(view.IndexToRow(-1), -1);
}

TEST(ChannelGroupView, EveryGroupOfTheLargestDeviceIsCappedAt64AndMapsBothWays) {
    auto j47 = FullJ47();
    ASSERT_GT(j47->GetInputCount(0), 64u);
    // The group initialisers run port, MADI stream, MADI CAT entry, card, with -1 for a part not
    // used; {} selects the whole device. Entry 0 is compared with its unclamped count, so the case
    // also requires that entry to have no more than 64 inputs.
    const struct {
        const char* name;
        ChannelGroup group;
        bool inputs;
        int count;
    } cases[] = {
        {"whole inputs", {}, true, 64},
        {"whole outputs", {}, false, 64},
        {"MADI 2 inputs", {-1, 2, -1, -1}, true, 64},
        {"MADI 3 outputs", {-1, 3, -1, -1}, false, 64},
        {"MADI CAT entry 0", {-1, -1, 0, -1}, true, j47->GetGroupInputCount(0)},
        {"MADI CAT entry 1", {-1, -1, 1, -1}, true, std::min(64, j47->GetGroupInputCount(1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CSiltaChannelGroupView view(*j47, c.group, c.inputs);
        EXPECT_EQ(view.Count(), c.count);
        ExpectRoundTrips(view);
    }
    // The whole device's rows are its own inputs in order.
    const CSiltaChannelGroupView whole(*j47, {}, true);
    EXPECT_EQ(whole.RowToChannel(10), j47->InputToChannel(10));
    EXPECT_EQ(whole.IndexToRow(64), -1);  // beyond the rows, though the device has it
    // An input of MADI stream 1 is no row of stream 2.
    const CSiltaChannelGroupView madi2(*j47, {-1, 2, -1, -1}, true);
    EXPECT_EQ(madi2.RowToIndex(0), j47->MadiInputToInput(0, 2));
    EXPECT_EQ(madi2.IndexToRow(j47->MadiInputToInput(5, 1)), -1);
    EXPECT_EQ(madi2.ChannelToRow(j47->MadiOutputToChannel(0, 2)), -1);  // an output
}

TEST(ChannelGroupView, APortGroupAboveSixtyFourRowsIsCapped) {
    GroupedDevice device;
    const CSiltaChannelGroupView view(device, {1, -1, -1, -1}, true);
    EXPECT_EQ(view.Count(), 64);
    // Row 63 is the last one kept of the port's 80: 2 * 63 + 1 = 127.
    EXPECT_EQ(view.RowToChannel(63), 127);
    EXPECT_EQ(view.RowToIndex(3), 7);
    EXPECT_EQ(view.IndexToRow(7), 3);
    EXPECT_EQ(view.IndexToRow(8), -1);           // an even input is in no row
    EXPECT_EQ(view.IndexToRow(2 * 70 + 1), -1);  // in the group, past the rows
    ExpectRoundTrips(view);
}

TEST(ChannelGroupView, AnInputOfAnotherCardIsNoRow) {
    GroupedDevice device;
    const CSiltaChannelGroupView card1(device, {-1, -1, -1, 1}, true);
    EXPECT_EQ(card1.Count(), 8);
    // Card 1 starts at input 8, so input 10 is its row 2. Inputs 2 and 26 reduce to 2 as well and
    // must be told apart by converting the row back.
    EXPECT_EQ(card1.IndexToRow(10), 2);
    EXPECT_EQ(card1.IndexToRow(2), -1);   // card 0's third input
    EXPECT_EQ(card1.IndexToRow(26), -1);  // card 3's
    ExpectRoundTrips(card1);
}

TEST(ChannelGroupView, DeviceWithoutTheGroupHasNoRows) {
    auto device = CreateDevice(32);
    // One absent group of each kind: port, MADI stream, MADI CAT entry and card. Each must give an
    // empty view and not fall back to the whole device.
    for (const ChannelGroup group : {ChannelGroup{9, -1, -1, -1}, ChannelGroup{-1, 0, -1, -1},
                                     ChannelGroup{-1, -1, 5, -1}, ChannelGroup{-1, -1, -1, 0}}) {
        const CSiltaChannelGroupView view(*device, group, true);
        EXPECT_EQ(view.Count(), 0);
        EXPECT_EQ(view.RowToChannel(0), -1);
        EXPECT_EQ(view.IndexToRow(0), -1);
    }
}

}  // namespace
}  // namespace silta
