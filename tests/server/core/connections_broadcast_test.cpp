// Broadcasts to the online connections: the echo rules, and a client that stops reading
// is dropped and announced with notification 54 while the others carry on.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "model/protocol/session_messages.h"
#include "platform/log.h"
#include "tests/support/bytes.h"
#include "tests/server/core/connections_fixture.h"

namespace silta::test {
namespace {

// Stands in for the session name commands: echoes what it read, as the real ones do
// after changing the model.
class EchoNameCommand final : public CSiltaSCommand {
public:
    explicit EchoNameCommand(uint8_t code) : CSiltaSCommand(code, kAnyAccount, kRightLocalSettings) {}
    bool Parse(CSiltaDataBuffer& body, CSiltaUser&) override {
        if (!message_.Read(body)) return false;
        devices = {message_.deviceId};
        return true;
    }
    bool Execute(CommandContext& context) override {
        CSiltaBufferCommand frame(code);
        if (!message_.Write(frame)) return false;
        if (QueueEcho(context, frame)) (void)context.server.SendQueued();
        return true;
    }

private:
    NameWriteMessage message_;
};

void RegisterEchoCommands(CSiltaServer& server) {
    for (const CommandCode code : {CommandCode::NameWrite, CommandCode::VideoNameWrite}) {
        server.Processor().Register(code, [code](CSiltaServerParts&) -> std::unique_ptr<CSiltaSCommand> {
            return std::make_unique<EchoNameCommand>(ToByte(code));
        });
    }
}

std::unique_ptr<TestClient> OnlineClient(uint16_t port, std::u16string name, std::u16string password,
                                         int receiveBuffer = 0, int maxSegment = 0) {
    auto client = std::make_unique<TestClient>(port, receiveBuffer, maxSegment);
    EXPECT_EQ(StatusOf(client->Ask(SetModeOnline(name, password))), 0);
    return client;
}

TEST(ConnectionBroadcast, NameEchoesReachEveryOnlineConnectionTheSenderToo) {
    InProcessServer server({});
    RegisterEchoCommands(server.Server());
    const uint16_t port = server.Start();
    auto a = OnlineClient(port, u"Administrator", kAdminPassword);
    auto b = OnlineClient(port, u"Administrator", kAdminPassword);
    auto c = OnlineClient(port, u"Administrator", kAdminPassword);
    TestClient offline(port);  // authenticated, never online: no broadcast reaches it
    ASSERT_EQ(StatusOf(offline.Ask(NetworkRead(u"Administrator", kAdminPassword))), 0);

    const auto name = NameMessage(36, 3, 7, u"Kick");
    const auto videoName = NameMessage(57, 3, 1, u"Cam");
    ASSERT_TRUE(b->Send(name));
    ASSERT_TRUE(b->Send(videoName));

    // In the order the commands ran, the sender included: the last echo of an item is
    // what the server holds, for every online client.
    for (auto* online : {a.get(), b.get(), c.get()}) {
        EXPECT_EQ(online->Receive(), name);
        EXPECT_EQ(online->Receive(), videoName);
    }
    EXPECT_TRUE(offline.Silent(200ms));
}

TEST(ConnectionBroadcast, BroadcastWithNoOnlineMemberSucceeds) {
    InProcessServer server({});
    const uint16_t port = server.Start();
    TestClient ordinary(port);
    ASSERT_EQ(StatusOf(ordinary.Ask(NetworkRead(u"Administrator", kAdminPassword))), 0);
    const std::vector<uint8_t> frame = Framed({57, 0});
    EXPECT_TRUE(server.Server().Parts().Broadcast(frame));
    EXPECT_TRUE(ordinary.Silent(100ms));
}

// 54, "alice" (count 6 with the zero), 127.0.0.1.
const std::vector<uint8_t> kAliceLost = Hex("36  06 00 61 00 6C 00 69 00 63 00 65 00 00 00  7F 00 00 01");
const std::vector<uint8_t> kBobLost = Hex("36  04 00 62 00 6F 00 62 00 00 00  7F 00 00 01");

TEST(ConnectionBroadcast, ClientsThatStopReadingAreDroppedAndAnnounced) {
    InProcessServer server({UserAccount(u"alice", u"a1"), UserAccount(u"bob", u"b1")}, 200);
    const uint16_t port = server.Start();
    auto reader = OnlineClient(port, u"Administrator", kAdminPassword);
    // Alice and Bob never read, and what they can hold on the way, their receive buffers
    // and the server's send buffers for them, is small: about 100 KB each here.
    auto alice = OnlineClient(port, u"alice", u"a1", 4096, 536);
    auto bob = OnlineClient(port, u"bob", u"b1", 4096, 536);
    ASSERT_TRUE(server.WaitForMembers(3));
    Drain drain(*reader);

    // One broadcast of a frame several times that size: the sends to Alice and to Bob both
    // time out in it, one after the other in list order, so the notification thread finds
    // both lost together. The reader's buffers hold the frame whole, so however late its
    // drain runs it is never lost itself (loopback's default buffers take megabytes).
    std::vector<uint8_t> big(512 * 1024, 0);
    big[0] = 57;
    EXPECT_FALSE(server.Server().Parts().Broadcast(Framed(big)));

    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    while (LostNotifications(drain.Frames()).size() < 2 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(5ms);
    // Announced in the order of the member list.
    EXPECT_EQ(LostNotifications(drain.Frames()), (std::vector{kAliceLost, kBobLost}));
    EXPECT_TRUE(server.WaitForMembers(1));

    // The reader carries on: a network update still reaches it.
    const size_t before = drain.Frames().size();
    server.Server().NetworkChanged();
    const auto until = std::chrono::steady_clock::now() + kHangGuard;
    while (drain.Frames().size() == before && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(5ms);
    ASSERT_GT(drain.Frames().size(), before);
    EXPECT_EQ(drain.Frames().back()[0], 4);
    reader->Shutdown();
}

TEST(ConnectionBroadcast, ClientThatDisconnectsIsRemovedWithoutNotification) {
    InProcessServer server({});
    const uint16_t port = server.Start();
    auto stays = OnlineClient(port, u"Administrator", kAdminPassword);
    auto leaves = OnlineClient(port, u"Administrator", kAdminPassword);
    ASSERT_TRUE(server.WaitForMembers(2));
    leaves->Close();
    ASSERT_TRUE(server.WaitForMembers(1));

    server.Server().NetworkChanged();
    const auto next = stays->Receive();
    ASSERT_TRUE(next);
    EXPECT_EQ((*next)[0], 4);  // the update, no 54 before it
}

// Holds its receive thread inside the command until the test lets it go, and says when
// it got there.
class HeldCommand final : public CSiltaSCommand {
public:
    struct Steps {
        std::mutex mutex;
        std::condition_variable changed;
        bool entered = false;
        bool released = false;
    };
    HeldCommand(uint8_t code, Steps& steps) : CSiltaSCommand(code, kAnyAccount), steps_(steps) {}
    bool Parse(CSiltaDataBuffer&, CSiltaUser&) override { return true; }
    bool Execute(CommandContext&) override {
        std::unique_lock lock(steps_.mutex);
        steps_.entered = true;
        steps_.changed.notify_all();
        steps_.changed.wait(lock, [this] { return steps_.released; });
        return false;
    }

private:
    Steps& steps_;
};

// Stop waits for a notification thread that is still closing a lost member and says so
// after 2000 ms; the server program's stop waits for the command first (its save comes
// after every command) and says that. The member's receive thread is held inside a
// command, so the notification thread's close of it waits too. Each step waits for the
// one before: the receive thread is held, the member is lost and taken out of the pool,
// the warning is logged, and only then is the receive thread let go.
TEST(ConnectionBroadcast, AStopWarnsWhileACommandStillRuns) {
    const struct {
        const char* what;
        bool program;  // the server program's stop, else the pool's alone
        std::string_view warning;
    } cases[] = {
        {"the pool's stop", false,
         "The client pool's notification thread did not stop within 2000 ms; still waiting for it"},
        {"the server program's stop", true,
         "The server program waits for a request still running before it saves; still waiting for it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::mutex logMutex;
        std::condition_variable logged;
        bool warned = false;
        StartLog([&](LogLevel, std::string_view text) {
            if (text != c.warning) return;
            std::lock_guard lock(logMutex);
            warned = true;
            logged.notify_all();
        });
        HeldCommand::Steps steps;
        const auto release = [&steps] {
            std::lock_guard lock(steps.mutex);
            steps.released = true;
            steps.changed.notify_all();
        };
        {
            InProcessServer server({});
            const uint8_t code = ToByte(CommandCode::NameWrite);
            server.Server().Processor().Register(
                CommandCode::NameWrite, [&steps, code](CSiltaServerParts&) -> std::unique_ptr<CSiltaSCommand> {
                    return std::make_unique<HeldCommand>(code, steps);
                });
            const uint16_t port = server.Start();
            auto member = OnlineClient(port, u"Administrator", kAdminPassword);
            ASSERT_TRUE(member->Send({code}));
            {
                std::unique_lock lock(steps.mutex);
                ASSERT_TRUE(steps.changed.wait_for(lock, kHangGuard, [&] { return steps.entered; }));
            }
            member->Close();
            // A send to the closed peer fails (the first may still go out): the member is lost.
            const std::vector<uint8_t> frame = Framed({57, 0});
            const auto end = std::chrono::steady_clock::now() + kHangGuard;
            while (server.Server().Parts().Broadcast(frame) && std::chrono::steady_clock::now() < end)
                std::this_thread::yield();
            // The notification thread took it out of the pool and now waits for its thread.
            if (!server.WaitForMembers(0)) release();
            ASSERT_EQ(server.Server().Pool().MemberCount(), 0u);

            std::thread stopper([&] { (void)(c.program ? server.Stop() : server.Server().Pool().Stop()); });
            bool seen = false;
            {
                std::unique_lock lock(logMutex);
                seen = logged.wait_for(lock, kHangGuard, [&] { return warned; });
            }
            release();
            stopper.join();
            EXPECT_TRUE(seen);
        }
        StartLog(LogWriter{});
    }
}

}  // namespace
}  // namespace silta::test
