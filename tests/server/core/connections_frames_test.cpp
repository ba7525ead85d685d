// A request that cannot be read or understood ends its own connection, unanswered, and
// no other.

#include <gtest/gtest.h>

#include "model/protocol/server_frame.h"
#include "tests/server/core/connections_fixture.h"

namespace silta::test {
namespace {

std::vector<uint8_t> LengthOnly(uint32_t n) { return {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)}; }

struct BadFrame {
    const char* what;
    std::vector<uint8_t> bytes;  // sent as they are
};

std::vector<BadFrame> BadFrames() {
    auto wrongTag = NetworkRead(u"Administrator", kAdminPassword);
    wrongTag[1] = 8;
    auto shortMap = NetworkRead(u"Administrator", kAdminPassword);
    shortMap.resize(shortMap.size() - 1);
    auto cutString = AuthOnly(25, u"Administrator", kAdminPassword);
    cutString.resize(cutString.size() - 3);
    return {
        {"empty body", LengthOnly(0)},
        {"one byte over the cap", LengthOnly(kMaxFrameBody + 1)},
        {"largest length", LengthOnly(0xFFFFFFFF)},
        {"notification code 4", Framed(AuthOnly(4, u"Administrator", kAdminPassword))},
        {"notification code 54", Framed(AuthOnly(54, u"Administrator", kAdminPassword))},
        {"unknown code 200", Framed(AuthOnly(200, u"Administrator", kAdminPassword))},
        {"authorization tag not 9", Framed(wrongTag)},
        {"network read without its whole input map", Framed(shortMap)},
        {"password string cut short", Framed(cutString)},
    };
}

TEST(ConnectionFrames, BadFramesEndOnlyTheirOwnConnection) {
    InProcessServer server({});
    const uint16_t port = server.Start();
    ASSERT_NE(port, 0);

    TestClient bystander(port);
    ASSERT_TRUE(bystander.Connected());
    ASSERT_EQ(StatusOf(bystander.Ask(AuthOnly(25, u"Administrator", kAdminPassword))), 0);

    for (const auto& bad : BadFrames()) {
        SCOPED_TRACE(bad.what);
        TestClient client(port);
        ASSERT_TRUE(client.SendRaw(bad.bytes));
        EXPECT_TRUE(client.ClosedWithoutReply());
        // The bystander's connection carries on.
        EXPECT_EQ(StatusOf(bystander.Ask(AuthOnly(25, u"Administrator", kAdminPassword))), 0);
    }
}

TEST(ConnectionFrames, FrameAtTheCapIsReadAndAnswered) {
    InProcessServer server({});
    const uint16_t port = server.Start();

    // A valid request padded to exactly the largest body: the padding is never read.
    auto body = NetworkRead(u"Administrator", kAdminPassword);
    body.resize(kMaxFrameBody, 0);
    TestClient client(port);
    const auto reply = client.Ask(body);
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)[0], 6);
    EXPECT_EQ((*reply)[1], 0);
}

TEST(ConnectionFrames, ConnectionStaysOpenForFurtherRequests) {
    InProcessServer server({});
    const uint16_t port = server.Start();
    TestClient client(port);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StatusOf(client.Ask(NetworkRead(u"Administrator", kAdminPassword))), 0);
    // A client that sends nothing keeps its member; closing it removes it silently.
    TestClient idle(port);
    ASSERT_TRUE(server.WaitForMembers(2));
    idle.Close();
    EXPECT_TRUE(server.WaitForMembers(1));
}

}  // namespace
}  // namespace silta::test
