// Edits on the inputs page while online reach the server: the page's edit frame wakes the
// real online session, whose push thread sends gain (10), phantom (31) and name (36)
// frames to a scripted server end.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "client/window/inputs_page.h"
#include "model/protocol/session_messages.h"
#include "tests/client/core/session_online_fixture.h"
#include "tests/client/window/page_test_fixture.h"

namespace silta::test {
namespace {

class InputsPageOnline : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        FillSessionNetwork(host.document.network, true);
        ASSERT_TRUE(peer.Connect(server));
        ASSERT_TRUE(session.Start(host.document.network, nullptr, CSiltaUser{u"al", u"pw"}, 0, server));
        host.sessionRunning = true;
        host.onWake = [this] { session.WakeUp(); };
        host.privileges.category = CSiltaPrivileges::kAdministrator;
        host.options.GUIEnableFlags = 0x7F;
        page = std::make_unique<CSiltaInputsForm>(host);
        page->SetPageView(&pageView);
        page->resize(1800, 900);
        page->show();
        host.document.SelectDevice(kMicSlot);
        page->ShowSelection();
        channel = Device(kMicSlot).InputToChannel(0);
    }
    void TearDown() override { (void)session.Stop(); }

    // Frames of `code` until `wanted` (a name typed key by key may go out in steps).
    bool ReadUntil(uint8_t code, const std::vector<uint8_t>& wanted) {
        for (;;) {
            const std::optional<std::vector<uint8_t>> frame = peer.Read();
            if (!frame || frame->empty() || frame->front() != code) {
                ADD_FAILURE() << "unexpected frame";
                return false;
            }
            if (*frame == wanted) return true;
        }
    }

    PostQueue posts;
    CSiltaServer server{&posts};
    SessionPeer peer;
    CSiltaSSessionOnline session{&posts, nullptr};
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
