// Edits on the outputs page while online reach the server: gain (10) and name (36)
// frames from the real online session's push thread.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "client/widgets/combo_helpers.h"
#include "client/window/pages/outputs_page.h"
#include "tests/client/core/session/post_waits.h"
#include "tests/client/window/page_session_fixture.h"

namespace silta::test {
namespace {

TEST_F(PageSessionTest, OutputsGainAndNameEditsGoOutAsSessionFrames) {
    CSiltaOutputsForm page(host);
    page.SetPageView(&pageView);
    page.resize(1800, 900);
    page.show();
    host.document.SelectDevice(kLineOutSlot);
    page.RebuildOutputs();
    ASSERT_GT(page.RowCount(), 0);
    const int channel = Device(kLineOutSlot).OutputToChannel(0);

    QComboBox& gains = *page.GainCombo(0);
    ASSERT_TRUE(gains.isEnabled());
    const int item = gains.currentIndex() == 0 ? 1 : 0;
    const int gain = *ComboItemGain(gains, item);
    gains.setCurrentIndex(item);
    emit gains.activated(item);
    const uint8_t pad = uint8_t(Device(kLineOutSlot).GetPad(channel));
    EXPECT_EQ(peer.Read(), Body(10, GainWriteMessage{kLineOutSlot, uint32_t(channel), uint8_t(gain), pad}));

    QTest::keyClicks(page.NameEdit(0), QStringLiteral("Mon"));
    EXPECT_TRUE(ReadUntil(36, Body(36, NameWriteMessage{kLineOutSlot, uint32_t(channel), u"Mon"})));
    EXPECT_TRUE(host.documentHost.IsModified());

    // The server's echo of the rename to its sender leaves the caret where the user put it.
    page.NameEdit(0)->setCursorPosition(1);
    ASSERT_TRUE(peer.Push(Body(36, NameWriteMessage{kLineOutSlot, uint32_t(channel), u"Mon"})));
    ASSERT_TRUE(WaitForPost(posts, PostedMessage{PostMessageId::ChannelNameChanged, kLineOutSlot, channel}));
    page.UpdateOutputChannel(channel);  // what the page view does with the name hint
    EXPECT_EQ(page.NameEdit(0)->cursorPosition(), 1);
    EXPECT_TRUE(page.NameEdit(0)->isUndoAvailable());
}

}  // namespace
}  // namespace silta::test
