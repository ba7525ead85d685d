#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/core/pages/video_page_rules.h"
#include "model/device/device.h"
#include "model/network/network.h"

namespace silta {
namespace {

// What a row shows after its updates, from empty texts.
struct ShownVideoRow {
    bool locked = false;
    std::u16string format;
    std::u16string cable;
    std::u16string power;

    // A part missing from the update leaves the old text alone. Since the row and a fresh cache
    // both start empty, a text that is never sent correctly ends up as empty.
    void Apply(const CSiltaVideoRowUpdate& u) {
        if (u.locked) locked = *u.locked;
        if (u.format) format = *u.format;
        if (u.cable) cable = *u.cable;
        if (u.power) power = *u.power;
    }
};

// Sets just the fields the row texts are made from; the rest keep the record's defaults.
CSiltaVideoChannelRecord VideoRecord(uint8_t kind, uint8_t lock, uint8_t format, uint16_t cable, float level) {
    CSiltaVideoChannelRecord r;
    r.kind = kind;
    r.statusFlag = lock;
    r.statusCode = format;
    r.statusValue = cable;
    r.level = level;
    return r;
}

TEST(VideoRowTexts, StatusAndInputsPagesFormatEachReading) {
    // Format 255 and cable 0xFFFF read as empty texts. The level is a number down to and including
    // -40.0; -40.5 shows the minus infinity sign. Several cases differ in one input only, such as
    // the first two, where clearing the lock removes "HD" but keeps the cable and power.
    const struct {
        VideoRowStyle style;
        uint8_t kind, lock, format;
        uint16_t cable;
        float level;
        const char16_t* formatText;
        const char16_t* cableText;
        const char16_t* powerText;
    } cases[] = {
        // Status page: the format only while locked; kind 2 reads Yes or No, only while locked.
        {VideoRowStyle::Status, 0, 1, 2, 35, -10.0f, u"HD", u"35 m", u"-10.0 dBm"},
        {VideoRowStyle::Status, 0, 0, 2, 35, -10.0f, u"", u"35 m", u"-10.0 dBm"},
        {VideoRowStyle::Status, 1, 1, 0, 0, 2.5f, u"Undefined", u"0 m", u"2.5 dBm"},
        {VideoRowStyle::Status, 1, 1, 1, 0xFFFF, -40.0f, u"SD", u"", u"-40.0 dBm"},
        {VideoRowStyle::Status, 2, 1, 3, 0, -40.5f, u"3G", u"No", u"\u2212\u221E dBm"},
        {VideoRowStyle::Status, 2, 1, 255, 35, -20.0f, u"", u"Yes", u"-20.0 dBm"},
        {VideoRowStyle::Status, 2, 0, 3, 35, -20.0f, u"", u"", u"-20.0 dBm"},
        {VideoRowStyle::Status, 255, 1, 2, 35, -20.0f, u"HD", u"35 m", u"-20.0 dBm"},
        // Inputs page: the format whether locked or not, the cable always in metres.
        {VideoRowStyle::Inputs, 0, 0, 2, 35, -40.0f, u"HD", u"35 m", u"-40.0 dBm"},
        {VideoRowStyle::Inputs, 0, 1, 3, 0, -40.5f, u"3G", u"0 m", u"\u2212\u221E dBm"},
        {VideoRowStyle::Inputs, 2, 0, 1, 0, 0.0f, u"SD", u"0 m", u"0.0 dBm"},
        {VideoRowStyle::Inputs, 0, 1, 255, 0xFFFF, 1.0f, u"", u"", u"1.0 dBm"},
        // Outputs page: the power alone.
        {VideoRowStyle::Power, 1, 1, 2, 35, -12.3f, u"", u"", u"-12.3 dBm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "style " << int(c.style) << " kind " << int(c.kind) << " lock "
                                        << int(c.lock) << " format " << int(c.format) << " cable " << c.cable);
        // A new cache for each case; with a shared one, a text equal to the previous case's would
        // not be sent and the empty row would miss it.
        CSiltaVideoRowCache cache;
        ShownVideoRow row;
        const CSiltaVideoChannelRecord record = VideoRecord(c.kind, c.lock, c.format, c.cable, c.level);
        row.Apply(UpdateVideoRow(c.style, record, cache));
        EXPECT_EQ(row.format, c.formatText);
        EXPECT_EQ(row.cable, c.cableText);
        EXPECT_EQ(row.power, c.powerText);
        // The Power style leaves the lock out of its update, so the row stays unlocked although
        // that case's record has lock 1.
        EXPECT_EQ(row.locked, c.style != VideoRowStyle::Power && c.lock != 0);
        // Nothing changed, nothing rewritten.
        EXPECT_TRUE(UpdateVideoRow(c.style, record, cache).Empty());
    }
}

TEST(VideoRowTexts, DirectionsAndRowCounts) {
    // Kinds 1 and 2 are both outputs; an unlisted kind such as 255 gets no direction at all.
    EXPECT_EQ(VideoDirectionText(0), u"Input");
    EXPECT_EQ(VideoDirectionText(1), u"Output");
    EXPECT_EQ(VideoDirectionText(2), u"Output");
    EXPECT_EQ(VideoDirectionText(255), u"");
    // The count goes by type code and is 16, 8 or 0; a type without status rows gives 0.
    const struct {
        DeviceTypeCode type;
        int rows;
    } counts[] = {{111, 16}, {69, 16}, {110, 16}, {105, 16}, {68, 8}, {103, 8}, {104, 8}, {0, 0}, {46, 0}};
    for (const auto& c : counts) EXPECT_EQ(VideoStatusRowCount(c.type), c.rows) << int(c.type);
    EXPECT_EQ(VideoIoRowCount(24), 24);
    // Channels beyond 40 get no row, so 80 is cut to 40. The right group appears from row 21 on,
    // when the first 20 no longer hold them all.
    EXPECT_EQ(VideoIoRowCount(80), 40);
    EXPECT_FALSE(VideoIoRightGroupShown(20));
    EXPECT_TRUE(VideoIoRightGroupShown(21));
}

TEST(VideoRowTexts, ACacheResetShowsTheSameReadingAgain) {
    // A row emptied for a device without it must show the next device's reading.
    CSiltaVideoRowCache cache;
    const CSiltaVideoChannelRecord hd = VideoRecord(0, 1, 2, 35, -10.0f);
    EXPECT_FALSE(UpdateVideoRow(VideoRowStyle::Status, hd, cache).Empty());
    // Without the reset the cache would still hold "HD" and "35 m", the second update would come
    // back empty, and the new row would stay blank.
    cache.Reset();
    ShownVideoRow row;
    row.Apply(UpdateVideoRow(VideoRowStyle::Status, hd, cache));
    EXPECT_EQ(row.format, u"HD");
    EXPECT_EQ(row.cable, u"35 m");
}

// The bar starts at x = 2 and ends at 2 + 2 * (level + 30), so -16 dB ends at 2 + 28 = 30 and 5 dB
// fills the inner width up to 72. Levels at or below -30 draw no bar. The colour follows the level
// and holds for the whole bar: red at both 3.0 and -20.0, yellow at -16.0 and -15.0, green at
// -10.0.
TEST(VideoLevelBar, WidthColourAndTicks) {
    // 74 wide: inner width 70, 2 pixels per dB.
    const struct {
        float level;
        int barRight;  // exclusive; 2 means no bar
        PaintColour colour;
    } cases[] = {{-30.0f, 2, PaintColour::ButtonFace}, {-100.0f, 2, PaintColour::ButtonFace},
                 {5.0f, 72, PaintColour::Red},         {3.0f, 68, PaintColour::Red},
                 {-16.0f, 30, PaintColour::Yellow},    {-20.0f, 22, PaintColour::Red},
                 {-10.0f, 42, PaintColour::Green},     {-15.0f, 32, PaintColour::Yellow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const PaintPlan plan = PlanVideoLevel(74, 18, c.level);
        // Pixel 3 lies inside even a short bar, so together with the bar's last pixel it shows
        // that one colour runs from end to end.
        EXPECT_EQ(ColourAtPixel(plan, 3, 4), c.barRight > 3 ? c.colour : PaintColour::ButtonFace);
        if (c.barRight > 2) {
            EXPECT_EQ(ColourAtPixel(plan, c.barRight - 1, 4), c.colour);
        }
        // The first pixel past the end must be background, which catches a bar that is one pixel
        // too wide.
        EXPECT_EQ(ColourAtPixel(plan, c.barRight, 4), PaintColour::ButtonFace);
    }
    // Ticks at multiples of 75 / 7 = 10 (not rounded to 11): highlight at 2 + 10k - 2.
    const PaintPlan plan = PlanVideoLevel(79, 18, -30.0f);
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(ColourAtPixel(plan, 10 * k, 15), PaintColour::ButtonHighlight) << k;
        EXPECT_EQ(ColourAtPixel(plan, 10 * k + 1, 15), PaintColour::ButtonShadow) << k;
    }
}

TEST(VideoLabelTexts, SourceAndDestinations) {
    // With source -1 the name is ignored. Otherwise the zero-based input number is shown from one,
    // so 4 becomes "5".
    EXPECT_EQ(VideoSourceLabelText(u"CAM 1", -1), u"None");
    EXPECT_EQ(VideoSourceLabelText(u"CAM 5", 4), u"5 CAM 5");

    CSiltaVideoDestinationState state;
    // Added from 11 down to 0, so the order of adding is the reverse of the output order and the
    // text and the tip cannot be mistaken for each other.
    for (int out = 11; out >= 0; --out) state.Add(u"Mon " + std::u16string(1, char16_t(u'A' + out)), out);
    state.Add(u"Other", 3);  // a number already there keeps its first name
    // The text is the first added; the tip lists in output order.
    EXPECT_EQ(state.Text(), u"12 Mon L");
    // Ten lines are listed; the two remaining of the twelve destinations are replaced by "...".
    EXPECT_EQ(state.ToolTip(), u"1 Mon A\n2 Mon B\n3 Mon C\n4 Mon D\n5 Mon E\n6 Mon F\n7 Mon G\n8 Mon H\n9 Mon "
                               u"I\n10 Mon J\n...");
    // Clearing must drop both the first added text and the sorted list.
    state.Clear();
    EXPECT_EQ(state.Text(), u"");
    EXPECT_EQ(state.ToolTip(), u"");
}

class VideoNameWriteTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(network.SetDevice(111, 3)); }
    CSiltaVideoChannelSet& Video() { return network.GetDevice(3)->Video(); }
    CSiltaNetwork network;
};

// A Status row is its channel, an Inputs row counts inputs and an Outputs row counts outputs: with
// 16 inputs in front, output 5 is channel 21. The three cases hit different channels, so each flag
// check sees one write only.
TEST_F(VideoNameWriteTest, EachPageWritesItsRowsChannel) {
    const struct {
        VideoPageKind page;
        int row;
        int channel;
        PendingRefresh pending;
    } cases[] = {{VideoPageKind::Status, 2, 2, PendingRefresh::kVideoOutputsRouting},
                 {VideoPageKind::Inputs, 5, 5, PendingRefresh::kVideoMatrixColumnLabels},
                 {VideoPageKind::Outputs, 5, 21, PendingRefresh::kVideoInputsLabels}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        const CSiltaRoutingWrite w = WriteVideoName(network, 3, 111, c.page, c.row, u"Typed", true);
        EXPECT_TRUE(w.written);
        EXPECT_TRUE(w.wakeSession);
        // Looks for one refresh rather than comparing the list, as a write may mark others too.
        EXPECT_NE(std::find(w.markPending.begin(), w.markPending.end(), c.pending), w.markPending.end());
        EXPECT_EQ(Video().GetName(c.channel), u"Typed");
        EXPECT_EQ(Video().GetFlags(c.channel), kVideoFlagName);
        // The reverse lookup must lead back to the edited row, or a refresh would land in another
        // one.
        EXPECT_EQ(VideoChannelRow(Video(), c.page, c.channel, 16), c.row);
    }
}

TEST_F(VideoNameWriteTest, OfflineSetsNoFlagAndAnotherTypeTakesNothing) {
    // Offline the name still goes into the model, but no flag is set on the channel.
    EXPECT_TRUE(WriteVideoName(network, 3, 111, VideoPageKind::Inputs, 0, u"Off", false).written);
    EXPECT_EQ(Video().GetFlags(0), 0);
    // The page was built for another type: the slot changed under it.
    EXPECT_FALSE(WriteVideoName(network, 3, 110, VideoPageKind::Inputs, 1, u"Lost", false).written);
    EXPECT_FALSE(WriteVideoName(network, 4, 111, VideoPageKind::Inputs, 1, u"Lost", false).written);
    EXPECT_FALSE(WriteVideoName(network, 3, 111, VideoPageKind::Outputs, 16, u"Lost", false).written);
    EXPECT_EQ(Video().GetName(1), u"");
}

TEST(VideoSourceChannel, InputNumberToChannel) {
    CSiltaVideoChannelSet video;
    // An odd layout: outputs first, so an input number is not a channel.
    ASSERT_TRUE(video.SetKind(0, kVideoKindOutput));
    ASSERT_TRUE(video.SetKind(1, kVideoKindInput));
    ASSERT_TRUE(video.SetKind(2, kVideoKindInput));
    EXPECT_EQ(VideoSourceChannel(video, 0), 1);
    EXPECT_EQ(VideoSourceChannel(video, 1), 2);
    // Only two inputs exist, so number 2 finds none and gives -1, just as the "no source" value -1
    // does.
    EXPECT_EQ(VideoSourceChannel(video, 2), -1);
    EXPECT_EQ(VideoSourceChannel(video, -1), -1);
    // Channel 2 is the second input, hence row 1. On the Outputs page the same channel has no row
    // and gives -1.
    EXPECT_EQ(VideoChannelRow(video, VideoPageKind::Inputs, 2, 40), 1);
    EXPECT_EQ(VideoChannelRow(video, VideoPageKind::Outputs, 2, 40), -1);
    EXPECT_EQ(VideoChannelRow(video, VideoPageKind::Outputs, 0, 40), 0);
}

// Every kind byte a device may report, between listed inputs and outputs: the row a
// channel is looked up in and the channel a row shows agree on every page.
TEST(VideoChannelRowLookup, AgreesWithTheRowsChannelForEveryKindByte) {
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
    // end.
    for (int kind = 0; kind <= 255; ++kind) {
        SCOPED_TRACE(kind);
        CSiltaVideoChannelSet video;
        ASSERT_TRUE(video.SetKind(0, kVideoKindInput));
        ASSERT_TRUE(video.SetKind(1, kVideoKindOutput));
        // Sits between listed channels on purpose: if one direction counted this kind and the
        // other did not, the rows of channels 3 and 4 would shift and the lookups would disagree.
        ASSERT_TRUE(video.SetKind(2, uint8_t(kind)));
        ASSERT_TRUE(video.SetKind(3, kVideoKindInput));
        ASSERT_TRUE(video.SetKind(4, kVideoKindOutput2));
        for (const VideoPageKind page : {VideoPageKind::Status, VideoPageKind::Inputs, VideoPageKind::Outputs}) {
            const int rows = page == VideoPageKind::Status ? kVideoStatusRows : kVideoIoRows;
            for (int channel = 0; channel < CSiltaVideoChannelSet::kChannelCount; ++channel) {
                const int row = VideoChannelRow(video, page, channel, rows);
                // A channel without a row is skipped, so this test does not say which kinds get a
                // row, only that both lookups agree.
                if (row < 0) continue;
                EXPECT_EQ(VideoRowChannel(video, page, row), channel) << "channel " << channel;
            }
            // The first loop alone would miss a row that shows a channel whose own lookup answers
            // -1, so the rows are walked as well.
            for (int row = 0; row < rows; ++row) {
                const int channel = VideoRowChannel(video, page, row);
                if (channel < 0) continue;
                EXPECT_EQ(VideoChannelRow(video, page, channel, rows), row) << "row " << row;
            }
        }
    }
}

}  // namespace
}  // namespace silta
