// Video edits while online reach the server: a name typed on the video inputs page goes
// out as frame 57, the page's rewrite after hint 25 does not, and a route clicked in the
// video matrix goes out as frame 56 (a disconnect with source -1). A name typed on the
// video status page while the echoes of it come back late stays as typed.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "client/widgets/patch_panel.h"
#include "client/window/pages/video_io_pages.h"
#include "client/window/pages/video_matrix_page.h"
#include "client/window/pages/video_status_page.h"
#include "tests/client/widgets/patch_panel_cells.h"
#include "tests/client/window/page_session_fixture.h"

namespace silta::test {
namespace {

class VideoPagesOnline : public PageSessionTest {
protected:
    void SetUp() override {
        PageSessionTest::SetUp();
        host.document.SelectDevice(kVideoSlot);
        inputs = std::make_unique<CSiltaVideoInputForm>(host);
        inputs->SetPageView(&pageView);
        inputs->resize(1400, 600);
        inputs->show();
        inputs->ShowDevice();
        matrix = std::make_unique<CSiltaVideoMatrixForm>(host);
        matrix->SetPageView(&pageView);
        matrix->resize(900, 900);
        matrix->show();
        matrix->BuildMatrix();
    }
    CSiltaVideoChannelSet& Video() { return Device(kVideoSlot).Video(); }

    std::unique_ptr<CSiltaVideoInputForm> inputs;
    std::unique_ptr<CSiltaVideoMatrixForm> matrix;
};

TEST_F(VideoPagesOnline, TypedNamesAndRoutesGoOutTheRewriteDoesNot) {
    // Channels 10 and 11 are outputs here: input 10 is channel 12.
    const int channel = Video().FindInput(10);
    ASSERT_EQ(channel, 12);
    QTest::keyClicks(&inputs->NameEdit(10), QStringLiteral("Cam"));
    EXPECT_TRUE(ReadUntil(57, Body(57, NameWriteMessage{kVideoSlot, uint32_t(channel), u"Cam"})));

    // Another client's rename of input 0, shown after hint 25, is not sent back: the next
    // frame is the route below.
    {
        CSiltaNetworkLock lock(host.document.network);
        ASSERT_TRUE(Video().SetName(0, u"Remote"));
    }
    inputs->RefreshName(0);
    EXPECT_EQ(inputs->NameEdit(0).text(), QStringLiteral("Remote"));

    ASSERT_TRUE(matrix->Panel().HasControl()) << matrix->Panel().CreationError().toStdString();
    constexpr int kOutput = 1;  // channel 11
    constexpr int kInput = 5;
    QTest::mouseClick(matrix->Panel().Control(), Qt::LeftButton, {}, PatchCell(kOutput, 0, kInput));
    EXPECT_EQ(peer.Read(), Body(56, VideoOutputMapWriteMessage{kVideoSlot, 11, kInput}));
    // The same cell again disconnects.
    QTest::mouseClick(matrix->Panel().Control(), Qt::LeftButton, {}, PatchCell(kOutput, 0, kInput));
    EXPECT_EQ(peer.Read(), Body(56, VideoOutputMapWriteMessage{kVideoSlot, 11, uint32_t(-1)}));
    EXPECT_EQ(Video().GetFlags(0), 0);
}

// The video status page: a rename is frame 57, and its echoes come back as video name
// hints (25), on which the page view has the page refresh the name.
TEST_F(VideoPagesOnline, StatusPageNamesTypedWhileEchoesComeBackLateStayAsTyped) {
    CSiltaVideoForm status(host);
    status.SetPageView(&pageView);
    status.resize(900, 600);
    status.show();
    status.ShowDevice();
    ASSERT_TRUE(status.NameEdit(1).isEnabled());
    ExpectTypedNamesSurviveLateEchoes({.code = 57,
                                       .slot = kVideoSlot,
                                       .hint = PostMessageId::VideoNameChanged,
                                       .edit = [&](int row) -> QLineEdit& { return status.NameEdit(row); },
                                       .channel = [](int row) { return row; },
                                       .refresh = [&](int ch) { status.RefreshName(ch); },
                                       .modelName = [&](int ch) { return Video().GetName(ch); }});
}

}  // namespace
}  // namespace silta::test
