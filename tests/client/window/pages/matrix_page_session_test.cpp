// A route made with the mouse in the matrix page's real patch panel while online goes out
// as frame 11 from the real online session, with the outputs and inputs pages' pending
// refreshes set.

#include <gtest/gtest.h>

#include <QTest>

#include "client/widgets/patch_panel.h"
#include "client/window/pages/matrix_page.h"
#include "model/settings/system_setup.h"
#include "tests/client/widgets/patch_panel_cells.h"
#include "tests/client/window/page_session_fixture.h"

namespace silta::test {
namespace {

constexpr uint8_t kDestination = 6;

class MatrixPageOnline : public PageSessionTest {
protected:
    void SetUp() override {
        PageSessionTest::SetUp();
        {
            // A console in slot 6 routes from the line inputs alone: one field of 8 columns.
            CSiltaNetwork& n = host.document.network;
            CSiltaNetworkLock lock(n);
            ASSERT_TRUE(n.SetDevice(0, kDestination));
            SetAudioInputMapEntry(n.globalSetup, kLineInSlot, 8);
            n.ApplyAudioInputMap();
            n.SetMatrixVisible(kDestination, kLineInSlot);
        }
        host.options.GUIEnableFlags = 0x6F;  // matrix allowed, not protected
        host.document.SelectDevice(kDestination);
        page = std::make_unique<CSiltaMatrixForm>(host);
        page->SetPageView(&pageView);
        page->resize(900, 400);
        page->show();
        page->BuildMatrix();
    }

    std::unique_ptr<CSiltaMatrixForm> page;
};

TEST_F(MatrixPageOnline, AClickInThePanelSendsTheRoute) {
    ASSERT_TRUE(page->Panel().HasControl()) << page->Panel().CreationError().toStdString();
    ASSERT_FALSE(page->IsPanelHidden());
    constexpr int kOutput = 3;
    constexpr int kInput = 5;
    QTest::mouseClick(page->Panel().Control(), Qt::LeftButton, {}, PatchCell(kOutput, 0, kInput));
    const uint32_t channel = uint32_t(Device(kDestination).OutputToChannel(kOutput));
    EXPECT_EQ(peer.Read(), Body(11, AudioOutputMapWriteMessage{kDestination, channel, {kLineInSlot, kInput}}));
    EXPECT_TRUE(pageView.pending.count(PendingRefresh::kOutputsSources));
    EXPECT_TRUE(pageView.pending.count(PendingRefresh::kInputsOutputLabels));
    EXPECT_TRUE(host.documentHost.IsModified());
}

}  // namespace
}  // namespace silta::test
