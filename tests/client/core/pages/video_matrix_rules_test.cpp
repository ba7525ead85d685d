/*
 * Drives the video matrix rules against a real network model and a recording panel, so results are
 * read off the panel's list of calls or off the sources and flags in the model. A fixture test
 * puts a device into slot 2, may lay out its channels, and builds the matrix before it selects a
 * connection, updates a row or changes the enable state, since those later calls name no slot and
 * rely on what the build left behind. Recorded calls pile up over a test, so the list is cleared
 * wherever only the next step is to be judged. The plain text helpers are checked without the
 * fixture.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "client/core/pages/video_matrix_rules.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "tests/client/core/pages/recording_patch_panel.h"

namespace silta {
namespace {

// One video device in slot 2, named "Router".
class VideoMatrixRulesTest : public ::testing::Test {
protected:
    // Uses EXPECT_TRUE because gtest's fatal assertions compile only in functions that return
    // void. Slot 2 is zero-based, which is why the built panel shows it as "ID 3".
    CSiltaDevice& Add(DeviceTypeCode type) {
        EXPECT_TRUE(network.SetDevice(type, 2));
        CSiltaDevice& d = *network.GetDevice(2);
        d.SetName(u"Router");
        return d;
    }
    // Looks the device up anew on each call, so a test that changes the type in slot 2 still
    // reaches the current channels.
    CSiltaVideoChannelSet& Video() { return network.GetDevice(2)->Video(); }
    // Channels 0..inputs-1 inputs, then `outputs` outputs.
    void Layout(int inputs, int outputs) {
        // The reset drops the layout the device type came with; otherwise its channels beyond
        // inputs + outputs would still count. Layout(20, 3) gives inputs on 0 to 19 and outputs on
        // 20 to 22.
        Video().Reset();
        for (int ch = 0; ch < inputs + outputs; ++ch)
            ASSERT_TRUE(Video().SetKind(ch, ch < inputs ? kVideoKindInput : kVideoKindOutput));
    }
    MatrixBuildOutcome Build() { return rules.BuildMatrix(network, 2, panel); }
    std::vector<std::string> DisabledCalls() const { return panel.Of({"bSetTargetDisabled"}); }

    CSiltaNetwork network;
    test::RecordingPatchPanel panel;
    // Kept across calls in one test, because the selection and update calls depend on an earlier
    // Build().
    CSiltaVideoMatrixRules rules;
};

TEST_F(VideoMatrixRulesTest, DisabledPairsByType) {
    // Pairs are {row, column}, so {output, input}, both zero-based: outputs 4 and 5 refuse inputs
    // 2 and 3, outputs 6 and 7 refuse inputs 0 and 1.
    const std::set<std::pair<int, int>> eight = {{4, 2}, {4, 3}, {5, 2}, {5, 3}, {6, 0}, {6, 1}, {7, 0}, {7, 1}};
    std::set<std::pair<int, int>> halves;
    // A row and a column from different halves of eight are disabled, which gives 2 * 8 * 8 = 128
    // pairs.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if ((r < 8) != (c < 8)) halves.insert({r, c});
    // Type 111 repeats the eight pairs inside each half: {4, 2} also bars {12, 10}. With the 128
    // above this makes 144.
    for (const auto& [r, c] : eight) {
        halves.insert({r, c});
        halves.insert({r + 8, c + 8});
    }
    const struct {
        DeviceTypeCode type;
        std::set<std::pair<int, int>> pairs;
    } cases[] = {{69, {}}, {110, eight}, {111, halves}, {112, eight}, {113, eight}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        Add(c.type);
        // Forces a full 16 by 16 grid, so the disabled pairs depend on the type alone and not on
        // its own channel layout.
        Layout(16, 16);
        panel.calls.clear();
        ASSERT_EQ(Build(), MatrixBuildOutcome::Built);
        // Being a set, it compares which pairs were sent, not their order or whether one was sent
        // twice.
        std::set<std::pair<int, int>> sent;
        for (const std::string& call : DisabledCalls()) {
            int r = -1, f = -1, col = -1;
            ASSERT_EQ(std::sscanf(call.c_str(), "bSetTargetDisabled(%d, %d, %d)", &r, &f, &col), 3) << call;
            EXPECT_EQ(f, 0);
            sent.insert({r, col});
        }
        EXPECT_EQ(sent, c.pairs);
        // Goes over all 256 cells, so the predicate must also answer false for the allowed pairs
        // and agree with what the panel was told.
        for (int r = 0; r < 16; ++r)
            for (int col = 0; col < 16; ++col)
                EXPECT_EQ(IsVideoPairDisabled(c.type, r, col), c.pairs.contains({r, col})) << r << " " << col;
    }
}

TEST_F(VideoMatrixRulesTest, BuildSendsFieldStripesLabelsAndTargets) {
    Add(69);
    Layout(20, 3);
    Video().SetName(0, u"CAM 1");
    Video().SetName(20, u"MON 1");
    Video().SetSource(20, -1);
    Video().SetSource(21, 30);  // an input the device lacks
    Video().SetSource(22, 19);
    ASSERT_EQ(Build(), MatrixBuildOutcome::Built);
    // One row per output and one field of 20 columns; the stripes cut the 20 inputs into 8 + 8 +
    // 4.
    EXPECT_EQ(panel.Of({"bSetDimensions", "bSetFieldColumns", "bSetFieldLabel", "bSetFieldStripe"}),
              (std::vector<std::string>{"bSetDimensions(3, 1)", "bSetFieldColumns(0, 20)",
                                        "bSetFieldLabel(0, \"ID 3 - Router\")", "bSetFieldStripe(0, 8, \"1 - 8\")",
                                        "bSetFieldStripe(0, 8, \"9 - 16\")", "bSetFieldStripe(0, 4, \"17 - 20\")"}));
    // Each row's label comes right before its target. Only source 19, the last of the 20 inputs,
    // becomes a cell; -1 and 30 have no column and are shown as text, 30 counted from one as
    // "Input 31".
    EXPECT_EQ(panel.Of({"bSetRowLabel", "bSetTarget", "bSetTargetImplicit"}),
              (std::vector<std::string>{"bSetRowLabel(0, \"MON 1\")", "bSetTargetImplicit(0, \"None\")",
                                        "bSetRowLabel(1, \"\")", "bSetTargetImplicit(1, \"Input 31\")",
                                        "bSetRowLabel(2, \"\")", "bSetTarget(2, 0, 19)"}));
    EXPECT_EQ(panel.Of({"bSetColumnLabel"}).front(), "bSetColumnLabel(0, 0, \"CAM 1\")");
    EXPECT_EQ(panel.Of({"bSetColumnLabel"}).size(), 20u);
}

TEST(VideoMatrixTexts, StripesTargetsAndLabels) {
    EXPECT_EQ(VideoMatrixStripes(20), (std::vector<CSiltaVideoStripe>{{8, u"1 - 8"}, {8, u"9 - 16"}, {4, u"17 - 20"}}));
    EXPECT_TRUE(VideoMatrixStripes(0).empty());
    CSiltaVideoChannelSet video;
    // Channel 30 exists here but is an output, and only inputs 0 to 15 count as sources, so 30
    // falls back to the text while 15 is still a column.
    for (int ch = 0; ch < 32; ++ch) ASSERT_TRUE(video.SetKind(ch, ch < 16 ? kVideoKindInput : kVideoKindOutput));
    EXPECT_EQ(VideoTargetOf(video, -1), (CSiltaVideoTarget{-1, u"None"}));
    EXPECT_EQ(VideoTargetOf(video, 30), (CSiltaVideoTarget{-1, u"Input 31"}));
    EXPECT_EQ(VideoTargetOf(video, 15), (CSiltaVideoTarget{15, u""}));
    // An empty name drops the dash as well as the name.
    EXPECT_EQ(VideoMatrixFieldLabel(0, u"Cams"), u"ID 1 - Cams");
    EXPECT_EQ(VideoMatrixFieldLabel(23, u""), u"ID 24");
}

TEST_F(VideoMatrixRulesTest, NoOutputsHidesThePanel) {
    Add(69);
    Layout(4, 0);
    // Hidden is told by the outcome alone, with no call on the panel. An empty slot gives NotBuilt
    // instead, so a caller can tell the two apart.
    EXPECT_EQ(Build(), MatrixBuildOutcome::Hidden);
    EXPECT_TRUE(panel.calls.empty());
    EXPECT_EQ(rules.BuildMatrix(network, 5, panel), MatrixBuildOutcome::NotBuilt);
}

TEST_F(VideoMatrixRulesTest, ConnectionWritesSourceFlagAndPendingRefreshes) {
    Add(111);
    ASSERT_EQ(Build(), MatrixBuildOutcome::Built);
    // Rows are output numbers while sources and flags are kept per channel, so row 3 has to be
    // turned into its channel first.
    const int output3 = Video().FindOutput(3);
    CSiltaRoutingWrite w = rules.OnConnectionSelected(network, 3, 5, true, panel);
    EXPECT_TRUE(w.written);
    EXPECT_TRUE(w.wakeSession);
    EXPECT_EQ(Video().GetSource(output3), 5);
    EXPECT_EQ(Video().GetFlags(output3), kVideoFlagSource);
    EXPECT_EQ(w.markPending,
              (std::vector<PendingRefresh>{PendingRefresh::kVideoOutputsRouting, PendingRefresh::kVideoInputsLabels}));
    // A disconnect stores -1.
    Video().ClearFlags(output3, kVideoFlagSource);
    // The false argument makes this a write to the model alone: no source flag and no wake. The
    // flag from the first write was cleared above so that the zero below speaks for this write.
    w = rules.OnConnectionSelected(network, 3, -1, false, panel);
    EXPECT_TRUE(w.written);
    EXPECT_FALSE(w.wakeSession);
    EXPECT_EQ(Video().GetSource(output3), -1);
    EXPECT_EQ(Video().GetFlags(output3), 0);
}

TEST_F(VideoMatrixRulesTest, RefusedWritesShowTheModelAgain) {
    Add(111);
    ASSERT_EQ(Build(), MatrixBuildOutcome::Built);
    const int output0 = Video().FindOutput(0);
    Video().SetSource(output0, 2);
    // Row 0 cannot take input 9 (the other half).
    panel.calls.clear();
    EXPECT_FALSE(rules.OnConnectionSelected(network, 0, 9, true, panel).written);
    EXPECT_EQ(Video().GetSource(output0), 2);
    // The refused cell may already look selected on the panel, so the model's source 2 is sent
    // back to overwrite it.
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"bSetTarget(0, 0, 2)"}));
    // The slot now holds another type.
    ASSERT_TRUE(network.SetDevice(110, 2));
    panel.calls.clear();
    // Row 0 with input 1 is allowed for type 110, so the refusal comes only from the type
    // differing from the one the matrix was built for. The row is then cleared rather than given a
    // source.
    EXPECT_FALSE(rules.OnConnectionSelected(network, 0, 1, true, panel).written);
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"bSetTarget(0, -1, -1)"}));
}

TEST_F(VideoMatrixRulesTest, EnableFollowsTheMatrixRight) {
    CSiltaDevice& d = Add(69);
    ASSERT_EQ(Build(), MatrixBuildOutcome::Built);
    CSiltaPrivileges user;
    user.category = 1;
    // Offline the panel is enabled even with everything else zero. Online it takes the enable
    // flag, a present device and mask bit 2, the bit of the slot; each of the last three cases
    // breaks just one of these.
    const struct {
        bool online;
        uint32_t flags;
        uint8_t present;
        uint32_t matrixMask;
        bool enabled;
    } cases[] = {{false, 0, 0, 0, true},           {true, 0x04, 1, 1u << 2, true}, {true, 0x00, 1, 1u << 2, false},
                 {true, 0x04, 0, 1u << 2, false}, {true, 0x04, 1, 1u << 3, false}};
    for (const auto& c : cases) {
        d.onlineFlag = c.present;
        user.matrixMask = c.matrixMask;
        panel.calls.clear();
        rules.UpdatePanelEnable(network, {.online = c.online, .guiEnableFlags = c.flags, .user = user}, panel);
        // Comparing the whole list also requires exactly one call per update, even when the state
        // did not change.
        EXPECT_EQ(panel.calls, (std::vector<std::string>{c.enabled ? "vSetEnabled(1)" : "vSetEnabled(0)"}));
    }
}

TEST_F(VideoMatrixRulesTest, RowTargetFollowsAnOutputsSource) {
    Add(111);
    ASSERT_EQ(Build(), MatrixBuildOutcome::Built);
    Video().SetSource(Video().FindOutput(4), 7);
    panel.calls.clear();
    // The update takes a channel, not a row: the channel of output 4 comes back as row 4.
    rules.UpdateRowTarget(network, Video().FindOutput(4), panel);
    rules.UpdateRowTarget(network, 0, panel);  // an input: nothing
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"bSetTarget(4, 0, 7)"}));
}

}  // namespace
}  // namespace silta
