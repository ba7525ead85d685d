// Edits on the inputs page while online reach the server: the page's edit frame wakes the
// real online session, whose push thread sends gain (10), phantom (31) and name (36)
// frames to a scripted server end. A name typed while the server's echoes of it come
// back late stays as typed.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "client/window/pages/inputs_page.h"
#include "tests/client/core/session/post_waits.h"
#include "tests/client/window/page_session_fixture.h"

namespace silta::test {
namespace {

class InputsPageOnline : public PageSessionTest {
protected:
    void SetUp() override {
        PageSessionTest::SetUp();
        page = std::make_unique<CSiltaInputsForm>(host);
        page->SetPageView(&pageView);
        page->resize(1800, 900);
        page->show();
        host.document.SelectDevice(kMicSlot);
        page->ShowSelection();
        channel = Device(kMicSlot).InputToChannel(0);
    }

    std::unique_ptr<CSiltaInputsForm> page;
    int channel = 0;

    PageNameRows NameRows() {
        return {.code = 36,
                .slot = kMicSlot,
                .hint = PostMessageId::ChannelNameChanged,
                .edit = [this](int row) -> QLineEdit& { return *page->NameEdit(row); },
                .channel = [this](int row) { return Device(kMicSlot).InputToChannel(row); },
                // What the page view does with the name hint.
                .refresh = [this](int ch) { page->RefreshChannel(ch, true, false); },
                .modelName = [this](int ch) { return Device(kMicSlot).GetName(ch); }};
    }
};

TEST_F(InputsPageOnline, GainPhantomAndNameEditsGoOutAsSessionFrames) {
    QComboBox& gains = *page->GainCombo(0);
    const int item = gains.findData(30);
    ASSERT_GE(item, 0);
    gains.setCurrentIndex(item);
    emit gains.activated(item);
    const uint8_t pad = uint8_t(Device(kMicSlot).GetPad(channel));  // the frame carries the PAD as it is
    EXPECT_EQ(peer.Read(), Body(10, GainWriteMessage{kMicSlot, uint32_t(channel), 30, pad}));

    QTest::mouseClick(page->PhantomBox(0), Qt::LeftButton);
    EXPECT_EQ(peer.Read(), Body(31, PhantomWriteMessage{kMicSlot, uint32_t(channel), 1}));

    QTest::keyClicks(page->NameEdit(0), QStringLiteral("Vox"));
    EXPECT_TRUE(ReadUntil(36, Body(36, NameWriteMessage{kMicSlot, uint32_t(channel), u"Vox"})));
    EXPECT_TRUE(host.documentHost.IsModified());
}

// The server returns a rename to its sender as well: the echoes of what the user typed
// leave the edit as the user has it, caret and undo included, so typing on is not disturbed.
TEST_F(InputsPageOnline, TheEchoOfOnesOwnRenameKeepsTheCaretAndUndo) {
    const PageNameRows rows = NameRows();
    QLineEdit& edit = *page->NameEdit(0);
    QTest::keyClicks(&edit, QStringLiteral("Vox"));
    ASSERT_TRUE(ReadUntil(36, Body(36, NameWriteMessage{kMicSlot, uint32_t(channel), u"Vox"})));
    edit.setCursorPosition(1);
    ASSERT_TRUE(EchoSent(rows, channel));
    EXPECT_EQ(edit.text(), QStringLiteral("Vox"));
    EXPECT_EQ(edit.cursorPosition(), 1);
    EXPECT_TRUE(edit.isUndoAvailable());

    // Another client's name is shown, caret at its end.
    ASSERT_TRUE(EchoRename(rows, channel, u"Lead"));
    EXPECT_EQ(edit.text(), QStringLiteral("Lead"));
    EXPECT_EQ(edit.cursorPosition(), 4);
}

TEST_F(InputsPageOnline, NamesTypedWhileEchoesComeBackLateStayAsTyped) {
    ExpectTypedNamesSurviveLateEchoes(NameRows());
}

}  // namespace
}  // namespace silta::test
