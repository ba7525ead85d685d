// Edits on the outputs page while online reach the server: gain (10) and name (36)
// frames from the real online session's push thread. A name typed while the server's
// echoes of it come back late stays as typed.

#include <gtest/gtest.h>

#include <memory>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "client/widgets/combo_helpers.h"
#include "client/window/pages/outputs_page.h"
#include "tests/client/core/session/post_waits.h"
#include "tests/client/window/page_session_fixture.h"

namespace silta::test {
namespace {

class OutputsPageOnline : public PageSessionTest {
protected:
    void SetUp() override {
        PageSessionTest::SetUp();
        page = std::make_unique<CSiltaOutputsForm>(host);
        page->SetPageView(&pageView);
        page->resize(1800, 900);
        page->show();
        host.document.SelectDevice(kLineOutSlot);
        page->RebuildOutputs();
        ASSERT_GT(page->RowCount(), 1);
        channel = Device(kLineOutSlot).OutputToChannel(0);
    }

    PageNameRows NameRows() {
        return {.code = 36,
                .slot = kLineOutSlot,
                .hint = PostMessageId::ChannelNameChanged,
                .edit = [this](int row) -> QLineEdit& { return *page->NameEdit(row); },
                .channel = [this](int row) { return Device(kLineOutSlot).OutputToChannel(row); },
                // What the page view does with the name hint.
                .refresh = [this](int ch) { page->UpdateOutputChannel(ch); },
                .modelName = [this](int ch) { return Device(kLineOutSlot).GetName(ch); }};
    }

    std::unique_ptr<CSiltaOutputsForm> page;
    int channel = 0;
};

TEST_F(OutputsPageOnline, GainAndNameEditsGoOutAsSessionFrames) {
    QComboBox& gains = *page->GainCombo(0);
    ASSERT_TRUE(gains.isEnabled());
    const int item = gains.currentIndex() == 0 ? 1 : 0;
    const int gain = *ComboItemGain(gains, item);
    gains.setCurrentIndex(item);
    emit gains.activated(item);
    const uint8_t pad = uint8_t(Device(kLineOutSlot).GetPad(channel));
    EXPECT_EQ(peer.Read(), Body(10, GainWriteMessage{kLineOutSlot, uint32_t(channel), uint8_t(gain), pad}));

    QLineEdit& edit = *page->NameEdit(0);
    QTest::keyClicks(&edit, QStringLiteral("Mon"));
    EXPECT_TRUE(ReadUntil(36, Body(36, NameWriteMessage{kLineOutSlot, uint32_t(channel), u"Mon"})));
    EXPECT_TRUE(host.documentHost.IsModified());

    // The server's echoes of the renames to their sender leave the caret where the user put it.
    edit.setCursorPosition(1);
    ASSERT_TRUE(EchoSent(NameRows(), channel));
    EXPECT_EQ(edit.text(), QStringLiteral("Mon"));
    EXPECT_EQ(edit.cursorPosition(), 1);
    EXPECT_TRUE(edit.isUndoAvailable());
}

TEST_F(OutputsPageOnline, NamesTypedWhileEchoesComeBackLateStayAsTyped) {
    ExpectTypedNamesSurviveLateEchoes(NameRows());
}

}  // namespace
}  // namespace silta::test
