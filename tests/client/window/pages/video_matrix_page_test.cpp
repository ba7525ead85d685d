// The video matrix page offscreen with the real patch panel: clicks route inside the
// device, disabled pairs refuse, a device without outputs hides the panel, and the page
// view's option pushes (hint 2) reach the panel.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "client/core/options/options.h"
#include "client/widgets/patch_panel.h"
#include "client/window/pages/page_view.h"
#include "client/window/pages/video_matrix_page.h"
#include "tests/client/widgets/patch_panel_cells.h"
#include "tests/client/window/page_test_fixture.h"

namespace silta {
namespace {

using test::PatchCell;

// Clicks on cells of the patch panel are checked by reading the route back from the device's video
// channels. SetUp selects the device and shows the page but leaves BuildMatrix to each test, which
// can then change the channels first. The last test moves the page into a real CSiltaView, so that
// option changes arrive through the view's update.
constexpr uint8_t kVideoRouterSlot = 2;

class VideoMatrixPageTest : public test::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        AddDevice(111, kVideoRouterSlot).SetName(u"Router");  // 16 inputs, then 16 outputs
        host.document.selectedDevice = kVideoRouterSlot;
        host.options.GUIEnableFlags = 0x6F;
        page = std::make_unique<CSiltaVideoMatrixForm>(host);
        page->SetPageView(&pageView);
        page->resize(900, 600);
        page->show();
    }
    QWidget& Control() const { return *page->Panel().Control(); }
    // Rows are outputs and columns are inputs: Click(1, 6) feeds output 1 from input 6.
    void Click(int row, int column) { QTest::mouseClick(&Control(), Qt::LeftButton, {}, PatchCell(row, 0, column)); }
    // GetSource wants a channel number. With 16 inputs in front, output 1 is channel 17.
    int32_t SourceOf(int output) { return Video().GetSource(Video().FindOutput(output)); }
    CSiltaVideoChannelSet& Video() { return Device(kVideoRouterSlot).Video(); }
    QColor Pixel(int row, int column) const { return Control().grab().toImage().pixelColor(PatchCell(row, 0, column)); }

    std::unique_ptr<CSiltaVideoMatrixForm> page;
};

TEST_F(VideoMatrixPageTest, ClicksRouteAndDisabledPairsRefuse) {
    page->BuildMatrix();
    ASSERT_TRUE(page->Panel().HasControl()) << page->Panel().CreationError().toStdString();
    ASSERT_FALSE(page->IsPanelHidden());
    EXPECT_EQ(page->Rules().Rows(), 16);
    EXPECT_EQ(page->Rules().Columns(), 16);
    host.sessionRunning = true;
    host.privileges.category = CSiltaPrivileges::kAdministrator;
    Click(1, 6);
    EXPECT_EQ(SourceOf(1), 6);
    EXPECT_EQ(Video().GetFlags(Video().FindOutput(1)), kVideoFlagSource);
    EXPECT_EQ(host.wakes, 1);
    EXPECT_TRUE(host.documentHost.IsModified());
    // Compares the whole set, so a refresh too many fails as well as a missing one.
    EXPECT_EQ(pageView.pending, (std::set<PendingRefresh>{PendingRefresh::kVideoOutputsRouting,
                                                          PendingRefresh::kVideoInputsLabels}));
    // The same cell again disconnects.
    Click(1, 6);
    EXPECT_EQ(SourceOf(1), -1);
    // Row 1 cannot take input 9: nothing is written.
    const int32_t before = SourceOf(1);
    // The source is -1 after the disconnect, so a click that got through would show as 9.
    Click(1, 9);
    EXPECT_EQ(SourceOf(1), before);
}

TEST_F(VideoMatrixPageTest, NoOutputsHidesThePanel) {
    Video().Reset();
    // Leaves the device with one input and no output.
    ASSERT_TRUE(Video().SetKind(0, kVideoKindInput));
    page->BuildMatrix();
    EXPECT_TRUE(page->IsPanelHidden());
    EXPECT_EQ(page->ContentWidth(), 0);
    EXPECT_EQ(page->ContentHeight(), 0);
    // A device with outputs shows it again.
    ASSERT_TRUE(Video().SetKind(1, kVideoKindOutput));
    // Rebuilds the same page, so hiding the panel must not be final.
    page->BuildMatrix();
    EXPECT_FALSE(page->IsPanelHidden());
    EXPECT_GT(page->ContentWidth(), 0);
}

TEST_F(VideoMatrixPageTest, OptionsChangedHintPushesItsThreeOptions) {
    CSiltaView view(host);
    // release() leaves `page` null, so the fixture's Click, Control and Pixel cannot be used from
    // here on; the test goes through `video` instead.
    auto* video = view.SetPage(PageKind::kVideoMatrix, page.release());
    view.resize(900, 700);
    view.show();
    view.InitialUpdate();
    video->BuildMatrix();
    video->show();
    ASSERT_FALSE(video->IsPanelHidden());
    const QSize horizontal = video->Panel().size();
    // Taken at the cell that is clicked later, as the daylight colour to compare with.
    const QColor day = video->Panel().Control()->grab().toImage().pixelColor(PatchCell(0, 0, 4));

    host.options.VerticalMatrix = 1;
    host.options.NightMode = 1;
    // Differs from the fixture's 0x6F only in bit 0x10.
    host.options.GUIEnableFlags = 0x7F;  // protection on
    view.OnUpdate(nullptr, kHintOptionsChanged, nullptr);
    // Turning the matrix swaps the panel's width and height.
    EXPECT_EQ(video->Panel().size(), horizontal.transposed());
    // Protected: a plain click routes nothing.
    host.options.VerticalMatrix = 0;
    // Back to the first layout, so that the same cell position serves the click and the colour
    // check. Night mode and protection stay on.
    view.OnUpdate(nullptr, kHintOptionsChanged, nullptr);
    QTest::mouseClick(video->Panel().Control(), Qt::LeftButton, {}, PatchCell(0, 0, 4));
    EXPECT_EQ(Video().GetSource(Video().FindOutput(0)), 0);  // as the model was made
    EXPECT_NE(video->Panel().Control()->grab().toImage().pixelColor(PatchCell(0, 0, 4)), day);
    host.options.NightMode = 0;
    host.options.GUIEnableFlags = 0x6F;
    view.OnUpdate(nullptr, kHintOptionsChanged, nullptr);
    QTest::mouseClick(video->Panel().Control(), Qt::LeftButton, {}, PatchCell(0, 0, 4));
    // The same click at the same position now routes, which shows that protection stopped the
    // earlier one and not a missed cell.
    EXPECT_EQ(Video().GetSource(Video().FindOutput(0)), 4);
}

}  // namespace
}  // namespace silta
