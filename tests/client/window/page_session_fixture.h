#pragma once
// A page test with the real online session running against a scripted server end: the
// page's edit frame wakes the session, whose push thread sends the frames the test reads.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "model/protocol/session_messages.h"
#include "tests/client/core/session/session_online_fixture.h"
#include "tests/client/window/page_test_fixture.h"

namespace silta::test {

class PageSessionTest : public PageTest {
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
};

}  // namespace silta::test
