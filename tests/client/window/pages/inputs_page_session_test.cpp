// Edits on the inputs page while online reach the server: the page's edit frame wakes the
// real online session, whose push thread sends gain (10), phantom (31) and name (36)
// frames to a scripted server end.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "client/window/pages/inputs_page.h"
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

}  // namespace
}  // namespace silta::test
