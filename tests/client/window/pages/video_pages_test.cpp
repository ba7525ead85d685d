// The video status, video inputs and video outputs pages offscreen: rows by type and by
// count, the two groups' width, the level bar's pixels, readings that survive a switch
// through a device without them, the labels and the rename of a name edit.

#include <gtest/gtest.h>

#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "client/window/pages/video_io_pages.h"
#include "client/window/pages/video_labels.h"
#include "client/window/pages/video_level.h"
#include "client/core/app/view_hints.h"
#include "client/window/pages/video_status_page.h"
#include "tests/client/window/page_test_fixture.h"

namespace silta {
namespace {

// Inputs first, then outputs, on the device in `slot`.
void LayVideo(CSiltaDevice& d, int inputs, int outputs) {
    // Channel indexes run straight on from inputs to outputs: after LayVideo(d, 4, 2) channels 0-3
    // are inputs and 4-5 are outputs, so the first output has the index `inputs`. Tests use these
    // channel indexes with SetSource and SetName.
    CSiltaVideoChannelSet& v = d.Video();
    v.Reset();
    // A failed ASSERT leaves this helper only; the calling test goes on and fails in its own
    // checks.
    for (int ch = 0; ch < inputs + outputs; ++ch) ASSERT_TRUE(v.SetKind(ch, ch < inputs ? kVideoKindInput : kVideoKindOutput));
}

// Stores one channel's whole reading. The && chain stops at the first setter that refuses, so the
// values after it stay as they were and the ASSERT reports it.
void SetReading(CSiltaDevice& d, int channel, uint8_t lock, uint8_t format, uint16_t cable, float level) {
    CSiltaVideoChannelSet& v = d.Video();
    ASSERT_TRUE(v.SetStatusFlag(channel, lock) && v.SetStatusCode(channel, format) && v.SetStatusValue(channel, cable) &&
                v.SetLevel(channel, level));
}

// Holds one status page on the base fixture's host. The page belongs to the derived class, so it
// is destroyed before the base fixture it was built on.
class VideoStatusPageTest : public test::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        page = std::make_unique<CSiltaVideoForm>(host);
        page->SetPageView(&pageView);
        page->resize(700, 500);
        page->show();
    }
    // ShowDevice takes no slot and works on the document's selection, so the selection has to come
    // first.
    void Show(uint8_t slot) {
        host.document.SelectDevice(slot);
        page->ShowDevice();
    }
    std::unique_ptr<CSiltaVideoForm> page;
};

TEST_F(VideoStatusPageTest, RowsFollowTheType) {
    // The row counts go 16, 8, 0, 16 on the same page: rows must disappear as the count shrinks
    // and come back after a device that has none.
    const struct {
        DeviceTypeCode type;
        int rows;
    } cases[] = {{111, 16}, {68, 8}, {0, 0}, {69, 16}};
    uint8_t slot = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        AddDevice(c.type, slot);
        // Show gets the slot the device was just added to; the increment then readies the next
        // slot, so the four devices sit in slots 0 to 3.
        Show(slot++);
        EXPECT_EQ(page->RowsShown(), c.rows);
        // Runs over all the page's rows, not just c.rows, so a row left over from the previous
        // device is caught.
        for (int r = 0; r < kVideoStatusRows; ++r) EXPECT_EQ(page->RowVisible(r), r < c.rows) << r;
    }
}

TEST_F(VideoStatusPageTest, ReadingsAndDirections) {
    CSiltaDevice& d = AddDevice(111, 1);
    LayVideo(d, 8, 8);
    // Gives channel 9 the second output kind in place of the one LayVideo set; both kinds must
    // read "Output".
    ASSERT_TRUE(d.Video().SetKind(9, kVideoKindOutput2));
    SetReading(d, 0, 1, 2, 35, -10.0f);
    // Channels 1 and 9 lie either side of the power limit: -40.5 shows as minus infinity, while
    // -40.0 is still printed as a number.
    SetReading(d, 1, 0, 2, 35, -40.5f);
    SetReading(d, 9, 1, 3, 0, -40.0f);
    Show(1);
    EXPECT_EQ(page->DirectionText(0), QStringLiteral("Input"));
    EXPECT_EQ(page->DirectionText(9), QStringLiteral("Output"));
    EXPECT_EQ(page->DirectionText(16 - 1), QStringLiteral("Output"));
    EXPECT_TRUE(page->Locked(0));
    EXPECT_EQ(page->FormatText(0), QStringLiteral("HD"));
    EXPECT_EQ(page->CableText(0), QStringLiteral("35 m"));
    EXPECT_EQ(page->PowerText(0), QStringLiteral("-10.0 dBm"));
    EXPECT_FALSE(page->Locked(1));
    // Format code 2 is stored here just as on channel 0, but the channel is unlocked, so this page
    // leaves the text empty.
    EXPECT_EQ(page->FormatText(1), QString());
    EXPECT_EQ(page->PowerText(1), QString::fromUtf16(u"\u2212\u221E dBm"));
    // A cable value of 0 on a locked channel reads "No", not "0 m" and not an empty text.
    EXPECT_EQ(page->CableText(9), QStringLiteral("No"));
    EXPECT_EQ(page->PowerText(9), QStringLiteral("-40.0 dBm"));
    // A later update: only what changed is rewritten, and it shows.
    SetReading(d, 9, 0, 3, 0, -40.0f);
    // Only the lock differs from the reading before; format 3 and cable 0 are the same. Both texts
    // must still go empty, so deciding what to rewrite by comparing each value alone, without the
    // lock, would leave the old "No" standing.
    page->RefreshValues();
    EXPECT_EQ(page->CableText(9), QString());
    EXPECT_EQ(page->FormatText(9), QString());
}

TEST_F(VideoStatusPageTest, ARowEmptiedForOneDeviceShowsTheNextOnesReading) {
    // A shows "HD" in row 2; B has no row 2 channel; C's row 2 reads as A's did.
    for (uint8_t slot : {0, 2}) {
        CSiltaDevice& d = AddDevice(111, slot);
        LayVideo(d, 8, 8);
        SetReading(d, 2, 1, 2, 35, -10.0f);
    }
    // With two inputs and no outputs, the device in slot 1 has channels 0 and 1 only, so row 2 has
    // nothing to read.
    LayVideo(AddDevice(111, 1), 2, 0);
    Show(0);
    ASSERT_EQ(page->FormatText(2), QStringLiteral("HD"));
    Show(1);
    EXPECT_EQ(page->FormatText(2), QString());
    EXPECT_EQ(page->PowerText(2), QString());
    // The values equal the last ones row 2 showed before it was emptied. If the page kept
    // remembering "HD" after blanking the row, it would see no change here and leave the row
    // empty.
    Show(2);
    EXPECT_EQ(page->FormatText(2), QStringLiteral("HD"));
    EXPECT_EQ(page->CableText(2), QStringLiteral("35 m"));
    EXPECT_EQ(page->PowerText(2), QStringLiteral("-10.0 dBm"));
    EXPECT_TRUE(page->Locked(2));
}

TEST_F(VideoStatusPageTest, TypedNamesAreWrittenTheHintsRewriteIsNot) {
    CSiltaDevice& d = AddDevice(111, 1);  // channels 0-15 inputs
    host.sessionRunning = true;
    host.privileges.category = CSiltaPrivileges::kAdministrator;
    Show(1);
    // Sends real key events, one per letter, so the name reaches the channel the way a user's
    // typing does.
    QTest::keyClicks(&page->NameEdit(3), QStringLiteral("Cam"));
    EXPECT_EQ(d.Video().GetName(3), u"Cam");
    // Compares the whole flag value, so the name flag must be set and no other one with it.
    EXPECT_EQ(d.Video().GetFlags(3), kVideoFlagName);
    EXPECT_TRUE(host.documentHost.IsModified());
    EXPECT_TRUE(pageView.pending.count(PendingRefresh::kVideoMatrixColumnLabels));
    // Another client renamed channel 4: shown, not sent back.
    ASSERT_TRUE(d.Video().SetName(4, u"Remote"));
    // Puts the stored name into the edit from code. The flags staying 0 shows that this rewrite
    // was not taken for a typed name.
    page->RefreshName(4);
    EXPECT_EQ(page->NameEdit(4).text(), QStringLiteral("Remote"));
    EXPECT_EQ(d.Video().GetFlags(4), 0);
}

// The bar's length follows from 2 pixels per dB above -30, starting 2 pixels in from the left. At
// -10.0 that is 20 dB, 40 pixels, columns 2 to 41, so column 40 is still inside. At 5.0 all 70
// pixels are filled and column 71 is the last one.
TEST(VideoLevelWidget, BarColoursAndEnds) {
    CSiltaVideoLevel bar;
    bar.resize(74, 18);  // 70 inner pixels, 2 per dB
    const struct {
        float level;
        int x;  // a pixel inside the bar's end
        QColor colour;
    } cases[] = {{3.0f, 66, QColor(255, 0, 0)},
                 {-16.0f, 28, QColor(255, 255, 0)},
                 {-20.0f, 20, QColor(255, 0, 0)},
                 {-10.0f, 40, QColor(0, 255, 0)},
                 {5.0f, 71, QColor(255, 0, 0)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        bar.SetLevel(c.level);
        const QImage image = bar.grab().toImage();
        EXPECT_EQ(image.pixelColor(c.x, 5), c.colour);
        // Column 3 lies near the left end and must have the same colour as the far end: the level
        // picks one colour for the whole bar, not a colour per stretch.
        EXPECT_EQ(image.pixelColor(3, 5), c.colour);
    }
    // At -30 the length is zero, so even column 3 shows the background.
    bar.SetLevel(-30.0f);
    const QImage empty = bar.grab().toImage();
    EXPECT_EQ(empty.pixelColor(3, 5), bar.palette().color(QPalette::Button));
    // A level far below the scale is stored as the minimum, not as given.
    bar.SetLevel(-127.0f);
    EXPECT_EQ(bar.Level(), kVideoLevelMin);
}

// Keeps the inputs page and the outputs page on one host and one page view, so that a routing
// change made on one can be checked on the other or in the pending refreshes.
class VideoIoPagesTest : public test::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        inputs = std::make_unique<CSiltaVideoInputForm>(host);
        outputs = std::make_unique<CSiltaVideoOutputForm>(host);
        // A braced list in a range-for needs a single element type, hence the casts of both
        // pointers to the common base.
        for (CSiltaVideoRowsPage* p : {static_cast<CSiltaVideoRowsPage*>(inputs.get()),
                                       static_cast<CSiltaVideoRowsPage*>(outputs.get())}) {
            p->SetPageView(&pageView);
            p->resize(1400, 600);
            p->show();
        }
    }
    void Show(uint8_t slot) {
        host.document.SelectDevice(slot);
        inputs->ShowDevice();
        outputs->ShowDevice();
    }
    std::unique_ptr<CSiltaVideoInputForm> inputs;
    std::unique_ptr<CSiltaVideoOutputForm> outputs;
};

TEST_F(VideoIoPagesTest, TheRightGroupFollowsTheCount) {
    // 24 inputs need the right group and 12 fit in the left one; showing slot 0 and then slot 1
    // checks that the right group goes away again.
    LayVideo(AddDevice(69, 0), 24, 4);
    LayVideo(AddDevice(69, 1), 12, 4);
    Show(0);
    EXPECT_EQ(inputs->RowsShown(), 24);
    EXPECT_TRUE(inputs->RightGroupShown());
    // Rows count from 0, so 23 is the last of 24 rows and 24 is the first that must be hidden.
    EXPECT_TRUE(inputs->RowVisible(23));
    EXPECT_FALSE(inputs->RowVisible(24));
    EXPECT_EQ(inputs->ContentWidth(), inputs->TwoGroupWidth());
    EXPECT_FALSE(outputs->RightGroupShown());
    EXPECT_EQ(outputs->ContentWidth(), outputs->OneGroupWidth());
    Show(1);
    EXPECT_FALSE(inputs->RightGroupShown());
    EXPECT_FALSE(inputs->RowVisible(12));
    // The equality below would also hold if both widths were the same; this line makes sure that
    // one group really is narrower.
    EXPECT_LT(inputs->ContentWidth(), inputs->TwoGroupWidth());
    EXPECT_EQ(inputs->ContentWidth(), inputs->OneGroupWidth());
}

TEST_F(VideoIoPagesTest, InputReadingsAndTheOutputsOwnPower) {
    CSiltaDevice& d = AddDevice(69, 0);
    LayVideo(d, 4, 2);
    SetReading(d, 1, 0, 2, 35, -12.0f);  // unlocked: the format shows all the same
    SetReading(d, 4, 1, 0, 0, -3.0f);     // output 0's own reading
    // Routes channel 4, the first output after four inputs, from input channel 1. Labels count
    // from 1, so the outputs page shows this source as "2 ", with an unset name after the space.
    ASSERT_TRUE(d.Video().SetSource(4, 1));
    Show(0);
    EXPECT_FALSE(inputs->Locked(1));
    EXPECT_EQ(inputs->FormatText(1), QStringLiteral("HD"));
    EXPECT_EQ(inputs->CableText(1), QStringLiteral("35 m"));
    EXPECT_EQ(inputs->PowerText(1), QStringLiteral("-12.0 dBm"));
    // Offline the routing refresh that ends the show leaves the power column empty.
    EXPECT_EQ(outputs->Label(0).text(), QStringLiteral("2 "));
    EXPECT_EQ(outputs->PowerText(0), QString());
    EXPECT_EQ(outputs->Level(0).Level(), kVideoLevelMin);
    EXPECT_EQ(outputs->Label(1).text(), QStringLiteral("None"));
    // The next values refresh shows the output's own reading.
    outputs->RefreshValues();
    EXPECT_EQ(outputs->PowerText(0), QStringLiteral("-3.0 dBm"));
}

// The routing refresh shows the source input's power only while online, with level
// meters on and the device present; an output without a source, or whose source is no
// input of the device, shows "None" and no power. The values refresh puts back the
// output's own reading.
TEST_F(VideoIoPagesTest, TheRoutingRefreshShowsTheSourcesPowerOnline) {
    CSiltaDevice& d = AddDevice(69, 0);
    LayVideo(d, 4, 3);
    SetReading(d, 2, 1, 0, 0, -12.0f);  // input 3
    SetReading(d, 4, 1, 0, 0, -3.0f);   // output 1's own reading, routed from input 3
    SetReading(d, 5, 1, 0, 0, -4.0f);   // output 2, no source
    SetReading(d, 6, 1, 0, 0, -5.0f);   // output 3, from an input the device lacks
    ASSERT_TRUE(d.Video().SetSource(4, 2));
    // The device has channels 0 to 6, with inputs at 0 to 3, so source 9 names no input although
    // an output may store it.
    ASSERT_TRUE(d.Video().SetSource(6, 9));
    host.privileges.category = CSiltaPrivileges::kAdministrator;
    const struct {
        const char* name;
        bool online;
        uint32_t flags;
        uint8_t present;
        QString routed;
    } cases[] = {
        {"online, meters on, present", true, 0x08, 1, QStringLiteral("-12.0 dBm")},
        {"meters off", true, 0x00, 1, QString()},
        {"device not present", true, 0x08, 0, QString()},
        {"offline", false, 0x08, 1, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.sessionRunning = c.online;
        host.options.GUIEnableFlags = c.flags;
        d.onlineFlag = c.present;
        Show(0);
        // Fills the power column with the outputs' own readings first. An empty text after
        // RefreshRouting must then have been written by it and cannot be left over from the show.
        outputs->RefreshValues();
        outputs->RefreshRouting();
        EXPECT_EQ(outputs->Label(0).text(), QStringLiteral("3 "));
        EXPECT_EQ(outputs->PowerText(0), c.routed);
        // The bar has to agree with the text: -12.0 when the source's power is shown, the minimum
        // when the text is empty.
        EXPECT_EQ(outputs->Level(0).Level(), c.routed.isEmpty() ? kVideoLevelMin : -12.0f);
        EXPECT_EQ(outputs->Label(1).text(), QStringLiteral("None"));
        EXPECT_EQ(outputs->PowerText(1), QString());
        EXPECT_EQ(outputs->Label(2).text(), QStringLiteral("None"));
        EXPECT_EQ(outputs->PowerText(2), QString());
        outputs->RefreshValues();
        EXPECT_EQ(outputs->PowerText(0), QStringLiteral("-3.0 dBm"));
        // Channel 6 gets its own reading back although its source is no input of the device; the
        // values refresh does not look at the routing.
        EXPECT_EQ(outputs->PowerText(2), QStringLiteral("-5.0 dBm"));
    }
}

TEST_F(VideoIoPagesTest, DestinationLabelsListTheOutputsAnInputFeeds) {
    CSiltaDevice& d = AddDevice(69, 0);
    LayVideo(d, 2, 12);
    // Feeds all twelve outputs, channels 2 to 13, from input channel 1 and names them "Ma" to
    // "Ml".
    for (int j = 0; j < 12; ++j) {
        ASSERT_TRUE(d.Video().SetSource(2 + j, 1));
        ASSERT_TRUE(d.Video().SetName(2 + j, u"M" + std::u16string(1, char16_t(u'a' + j))));
    }
    Show(0);
    EXPECT_EQ(inputs->Label(1).text(), QStringLiteral("1 Ma"));
    // Ten line breaks make eleven lines. The last is the "...", which leaves ten lines for twelve
    // outputs, while the label itself names just the first.
    EXPECT_EQ(inputs->Label(1).ToolTipText().count(QLatin1Char('\n')), 10);
    EXPECT_TRUE(inputs->Label(1).ToolTipText().endsWith(QStringLiteral("\n...")));
    EXPECT_EQ(inputs->Label(0).text(), QString());
}

TEST_F(VideoIoPagesTest, LabelChoicesRouteAndRefresh) {
    CSiltaDevice& d = AddDevice(69, 0);
    // Inputs take channels 0 to 29 and outputs 30 to 32, so output label 1 stands for channel 31
    // and the third output is channel 32.
    LayVideo(d, 30, 3);
    Show(0);
    // The source label of output 1: input 25 from the second group.
    QMenu* menu = outputs->Label(1).BuildMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> top = menu->actions();
    ASSERT_EQ(top.size(), 2);
    QMenu* matrix = top[0]->menu();
    ASSERT_NE(matrix, nullptr);
    ASSERT_EQ(matrix->actions().size(), 2);
    // Inputs are grouped by twenty, and the title gives the group's full range even though this
    // device ends at input 30.
    EXPECT_EQ(matrix->actions()[1]->text(), QStringLiteral("In 21 - 40"));
    // Entry 4 of the second group is 20 + 4 = channel 24, which the label shows as 25.
    QAction* in25 = matrix->actions()[1]->menu()->actions()[4];
    in25->trigger();
    EXPECT_EQ(d.Video().GetSource(31), 24);
    EXPECT_EQ(outputs->Label(1).text(), QStringLiteral("25 "));
    EXPECT_TRUE(pageView.pending.count(PendingRefresh::kVideoInputsLabels));
    EXPECT_TRUE(pageView.pending.count(PendingRefresh::kVideoMatrixTargets));
    // "None" unroutes.
    outputs->Label(1).BuildMenu()->actions()[1]->trigger();
    EXPECT_EQ(d.Video().GetSource(31), -1);
    EXPECT_EQ(outputs->Label(1).text(), QStringLiteral("None"));
    // The destination label of input 3 routes output 3 and its page shows it at once.
    QMenu* outs = inputs->Label(2).BuildMenu();
    ASSERT_NE(outs, nullptr);
    // The three outputs sit directly in the submenu, without the group level the 30 inputs had.
    // Entry 2 is channel 32, which gets input channel 2 as its source.
    outs->actions()[0]->menu()->actions()[2]->trigger();
    EXPECT_EQ(d.Video().GetSource(32), 2);
    EXPECT_EQ(inputs->Label(2).text(), QStringLiteral("3 "));
    EXPECT_TRUE(pageView.pending.count(PendingRefresh::kVideoOutputsRouting));
}

// Sends each key to a focused name edit, so the page has to get it although a text field holds the
// focus.
TEST_F(VideoIoPagesTest, PageKeysWinOverTheNameEdits) {
    LayVideo(AddDevice(69, 0), 4, 4);
    Show(0);
    CSiltaVideoForm status(host);
    status.SetPageView(&pageView);
    status.show();
    status.ShowDevice();
    const struct {
        QWidget* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        uint32_t hint;
    } cases[] = {{&inputs->NameEdit(0), Qt::Key_PageDown, Qt::ControlModifier, kHintNextPage},
                 {&outputs->NameEdit(1), Qt::Key_PageUp, Qt::ControlModifier, kHintPreviousPage},
                 {&status.NameEdit(0), Qt::Key_Tab, Qt::ControlModifier, kHintNextPage},
                 {&status.NameEdit(1), Qt::Key_F6, Qt::NoModifier, kHintNextPane}};
    for (const auto& c : cases) {
        // Hints pile up in the host, so they are emptied per case; the size check then proves that
        // this one key gave exactly one hint, neither swallowed nor handled twice.
        host.hints.clear();
        c.focus->setFocus();
        QTest::keyClick(c.focus, c.key, c.modifiers);
        ASSERT_EQ(host.hints.size(), 1u) << c.key;
        EXPECT_EQ(host.hints[0].hint, c.hint);
    }
}

}  // namespace
}  // namespace silta
