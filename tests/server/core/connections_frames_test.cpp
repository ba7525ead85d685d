// A request that cannot be read or understood ends its own connection, unanswered, and
// no other.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/protocol/server_frame.h"
#include "platform/log.h"
#include "tests/server/core/commands_fixture.h"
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

// ---- Failed log-ins.

// Log-ins are paced per peer address and user name: guessing the Administrator's
// password from one address holds up neither another account from there nor the
// Administrator from elsewhere, nor a connection logged in already. A paced attempt is
// answered (status 39) and its connection stays. A success gives the name its whole
// allowance back. The log holds the first failure at once and a count of the rest, never
// a password.
TEST(ConnectionLogIns, FailedLogInsArePacedPerAddressAndNameAndAnswered) {
    LogCapture log;
    const CSiltaUser op{u"op", u"pw"};
    {
        CSiltaUserAccount account;
        account.user = op;
        account.privileges.category = CSiltaPrivileges::kUser;
        InProcessServer server({account});
        // No refill within the test: what is paced stays paced.
        server.Server().Processor().SetLoginLimits({.burst = 3, .refill = 1h, .logPeriod = 1h});
        const uint16_t port = server.Start();
        TestClient loggedIn(port);
        ASSERT_EQ(StatusOf(loggedIn.Ask(SetModeOnline(u"Administrator", kAdminPassword))), 0);

        const auto ask = [&](TestClient& client, const CSiltaUser& user) {
            return StatusOf(client.Ask(NetworkRead(user.name, user.password)));
        };
        const auto once = [&](const CSiltaUser& user, uint32_t from = 0) {
            TestClient client(port, 0, 0, from);
            return ask(client, user);
        };
        const auto guess = [](int i) { return CSiltaUser{u"Administrator", u"guess-" + std::u16string(1, char16_t(u'a' + i))}; };

        // Three guesses are checked, one of them naming a device beyond the ring: the
        // credentials come first, so it is a failed log-in like the others.
        EXPECT_EQ(once(guess(0)), 1);
        EXPECT_EQ(once(guess(1)), 1);
        {
            TestClient client(port);
            const auto reply = client.Ask(RequestBody(53, DeviceRequest{Auth(guess(2)), 0, 200}));
            EXPECT_EQ(StatusOf(reply), 1);
        }
        // Then the name is paced from this address: answered unchecked, even with the
        // right password, and the connection stays for a later try.
        TestClient paced(port);
        EXPECT_EQ(ask(paced, guess(3)), 39);
        EXPECT_EQ(ask(paced, CSiltaUser{u"Administrator", kAdminPassword}), 39);
        EXPECT_EQ(ask(paced, op), 0);

        // Not paced: another name from here (above), the name from elsewhere, a
        // connection that logged in before.
        EXPECT_EQ(once(CSiltaUser{u"Administrator", kAdminPassword}, 0x7F000002), 0);
        EXPECT_EQ(StatusOf(loggedIn.Ask(AuthOnly(25, u"Administrator", kAdminPassword))), 0);

        // Two slips and a success: the whole allowance is back, so three more slips are
        // checked before pacing starts.
        const CSiltaUser slip{op.name, u"typo"};
        EXPECT_EQ(once(slip), 1);
        EXPECT_EQ(once(slip), 1);
        EXPECT_EQ(once(op), 0);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(once(slip), 1) << i;
        EXPECT_EQ(once(slip), 39);
    }
    std::vector<std::string> paced;
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("guess"), std::string::npos) << line;
        EXPECT_EQ(line.find("typo"), std::string::npos) << line;
        if (line.find("log-in") != std::string::npos || line.find("Log-in") != std::string::npos) paced.push_back(line);
    }
    // At once the first of each; the rest counted, written when the server stopped.
    std::sort(paced.begin() + 2, paced.end());
    EXPECT_EQ(paced, (std::vector<std::string>{
                         "Failed log-in as \"Administrator\" from 127.0.0.1",
                         "Failed log-in as \"op\" from 127.0.0.1",
                         "More log-ins as \"Administrator\" from 127.0.0.1 in 3600 s: 2 failed, 2 refused unchecked",
                         "More log-ins as \"op\" from 127.0.0.1 in 3600 s: 4 failed, 1 refused unchecked",
                     }));
}

}  // namespace
}  // namespace silta::test
