// A request that cannot be read or understood ends its own connection, unanswered, and
// no other.

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "model/protocol/server_frame.h"
#include "platform/log.h"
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

// Every failed log-in is logged with the peer's address, never the password; an address
// that keeps failing gets one turn per refill period, while a connection logged in
// already and a client from another address are served at once.
TEST(ConnectionLogIns, FailedLogInsAreLoggedAndPacedPerAddress) {
    LogCapture log;
    {
        InProcessServer server({});
        server.Server().Processor().SetLoginLimits({.burst = 3, .refill = 400ms});
        const uint16_t port = server.Start();
        TestClient loggedIn(port);
        ASSERT_EQ(StatusOf(loggedIn.Ask(SetModeOnline(u"Administrator", kAdminPassword))), 0);

        using Clock = std::chrono::steady_clock;
        const auto guess = [&](int i) {
            TestClient c(port);
            const auto start = Clock::now();
            const auto reply = c.Ask(AuthOnly(25, u"Administrator", u"guess-" + std::u16string(1, char16_t(u'a' + i))));
            EXPECT_EQ(StatusOf(reply), 1) << i;
            return Clock::now() - start;
        };
        // Three at once, then one turn per 400 ms.
        for (int i = 0; i < 3; ++i) EXPECT_LT(guess(i), 200ms) << i;
        EXPECT_GE(guess(3), 300ms);
        // Two more guess in the background, each waiting its turn.
        std::thread guesser([&] {
            EXPECT_GE(guess(4), 300ms);
            EXPECT_GE(guess(5), 300ms);
        });
        std::this_thread::sleep_for(100ms);
        // Meanwhile: the logged-in connection, and a log-in from another address.
        const auto start = Clock::now();
        EXPECT_EQ(StatusOf(loggedIn.Ask(AuthOnly(25, u"Administrator", kAdminPassword))), 0);
        TestClient other(port, 0, 0, 0x7F000002);
        EXPECT_EQ(StatusOf(other.Ask(AuthOnly(25, u"Administrator", kAdminPassword))), 0);
        EXPECT_LT(Clock::now() - start, 200ms);
        guesser.join();
    }
    size_t failures = 0;
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find("guess"), std::string::npos) << line;
        if (line == "Failed log-in as \"Administrator\" from 127.0.0.1") ++failures;
    }
    EXPECT_EQ(failures, 6u);
}

}  // namespace
}  // namespace silta::test
