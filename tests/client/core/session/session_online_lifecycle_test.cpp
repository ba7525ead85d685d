// Starting and stopping the online session: what Start and Stop do to the tracker, the
// network, its queue and the session socket; Stop while the push thread is blocked in a
// send; a replacing update while a long pass runs and a Stop while emulation writes are
// queued (these two are for the sanitizers); a refused SetModeOnline logged.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "model/device/network_online_flag.h"
#include "model/scan/scan_state.h"
#include "model/scan/scan_wire.h"
#include "script/commands/write_emulation_mode_command.h"
#include "tests/client/core/session/session_online_fixture.h"

namespace silta::test {
namespace {

TEST(SessionLifecycle, StartAttachesAndStopLeavesEverythingOffline) {
    OnlineSession s;
    EXPECT_TRUE(s.session.IsRunning());
    const std::vector<std::u16string> started = s.LogTexts();
    ASSERT_FALSE(started.empty());
    EXPECT_EQ(started.front(), u"Online mode enabled.");
    // A second start while running changes nothing.
    EXPECT_TRUE(s.session.Start(s.network, nullptr, CSiltaUser{}, 0, s.server));
    EXPECT_EQ(s.session.GetUser(), (CSiltaUser{u"al", u"pw"}));
    {
        CSiltaNetworkLock lock(s.network);
        s.network.commandQueue.push_back(EmulationWrite(kMicSlot));
        s.Device(kMicSlot).onlineFlag = 0;  // keeps the queue from going
    }

    EXPECT_TRUE(s.session.Stop());
    EXPECT_FALSE(s.session.IsRunning());
    EXPECT_EQ(s.LogTexts(), std::vector<std::u16string>{u"Online mode disabled."});
    EXPECT_EQ(s.network.online, 0);
    EXPECT_EQ(GetNetworkOnlineFlag(), 0);
    EXPECT_TRUE(s.network.commandQueue.empty());
    EXPECT_EQ(s.server.Session(), nullptr);
    EXPECT_TRUE(s.peer.ClosedByClient());
    EXPECT_TRUE(s.session.Stop());
    EXPECT_TRUE(s.posts.Drain().empty());
    EXPECT_TRUE(s.LogTexts().empty());
}

TEST(SessionLifecycle, AnOfflineNetworkStartsWithoutTheTrackerAndStopsWithoutALine) {
    OnlineSession s(false);
    EXPECT_TRUE(s.LogTexts().empty());
    EXPECT_TRUE(s.session.Stop());
    EXPECT_TRUE(s.LogTexts().empty());
}

TEST(SessionLifecycle, StartNeedsAnOpenSessionSocket) {
    PostQueue posts;
    CSiltaLogQueue log;
    CSiltaNetwork network;
    CSiltaServer server(&posts);
    CSiltaSSessionOnline session(&posts, &log);
    EXPECT_FALSE(session.Start(network, nullptr, CSiltaUser{}, 0, server));
    EXPECT_FALSE(session.IsRunning());
}

TEST(SessionLifecycle, StopWhileThePushThreadIsBlockedInASendEndsItWithoutConnectionLost) {
    OnlineSession s;
    // Far more than the socket buffers hold; the peer reads none of it.
    const std::u16string longName(60000, u'x');
    s.Edit([&](CSiltaNetwork& n) {
        for (uint8_t slot : {kLineInSlot, kMicSlot, kLineOutSlot}) {
            for (int ch = 0; ch < 8; ++ch) {
                n.GetDevice(slot)->SetName(ch, longName);
                n.GetDevice(slot)->SetFlags(ch, kChannelFlagName);
            }
        }
        for (int ch = 0; ch < 80; ++ch) {
            (void)n.GetDevice(kVideoSlot)->Video().SetName(ch, longName);
            (void)n.GetDevice(kVideoSlot)->Video().SetFlags(ch, kVideoFlagName);
        }
    });
    // Wait until frames are arriving, then until they stop: the send is blocked.
    int unread = 0;
    for (int i = 0; i < 2000 && (unread == 0 || unread != s.peer.Unread()); ++i) {
        unread = s.peer.Unread();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GT(s.peer.Unread(), 0);

    EXPECT_TRUE(s.session.Stop());
    EXPECT_TRUE(s.posts.Drain().empty());
    // What did not go out is still marked: the video names at least.
    CSiltaNetworkLock lock(s.network);
    EXPECT_NE(s.Device(kVideoSlot).Video().GetAllFlags() & kVideoFlagName, 0);
}

// A replacing update: the same slots, the mic input and the line output swapped.
std::vector<uint8_t> ReplacingUpdate(bool swapped) {
    CSiltaNetwork server;
    {
        CSiltaNetworkLock lock(server);
        EXPECT_TRUE(server.SetDevice(30, kLineInSlot) && server.SetDevice(swapped ? 31 : 29, kMicSlot) &&
                    server.SetDevice(69, kVideoSlot) && server.SetDevice(swapped ? 29 : 31, kLineOutSlot));
        server.online = 1;
        server.structureChanged = 1;
    }
    CSiltaDataBuffer b;
    EXPECT_TRUE(b.WriteByte(4) && server.WriteUpdateBlock(b));
    return {b.Bytes().begin(), b.Bytes().end()};
}

// Each update goes out once the round's pass is sending: an update that came first would
// replace the devices, and their change flags with them, before the pass took any.
TEST(SessionLifecycle, AReplacingUpdateDuringALongPassIsSafe) {
    OnlineSession s;
    std::atomic<bool> reading{true};
    std::atomic<int> frames{0};
    // A failed assertion leaves through the reader's join: its read ends at the hang guard.
    std::jthread reader([&] {
        while (reading.load() && s.peer.Read()) ++frames;
    });
    const std::u16string name(2000, u'a');
    for (int round = 0; round < 20; ++round) {
        const int before = frames.load();
        s.Edit([&](CSiltaNetwork& n) {
            for (uint8_t slot : {kLineInSlot, kMicSlot, kLineOutSlot}) {
                CSiltaDevice* d = n.GetDevice(slot);
                for (int ch = 0; ch < int(d->GetChannelCount(kAllChannelsKind)); ++ch) {
                    d->SetName(ch, name);
                    d->SetGain(ch, int8_t(round));
                    d->SetFlags(ch, kChannelFlagName | kChannelFlagGainPad | kChannelFlagPhantom);
                }
            }
        });
        const auto deadline = std::chrono::steady_clock::now() + kPeerHangGuard;
        while (frames.load() == before && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GT(frames.load(), before) << "round " << round << ": the pass sent nothing";
        ASSERT_TRUE(s.peer.Push(ReplacingUpdate(round % 2 == 0)));
        const auto post = s.NextPost();
        ASSERT_TRUE(post);
        EXPECT_EQ(post->id, PostMessageId::NetworkChanged);
    }
    EXPECT_TRUE(s.session.Stop());
    reading = false;
    reader.join();  // its read ends with the client's close
    CSiltaNetworkLock lock(s.network);
    EXPECT_EQ(s.Device(kMicSlot).typeCode, 29);  // the last update, round 19, not swapped
}

TEST(SessionLifecycle, StopWhileEmulationWritesAreQueuedEmptiesTheQueue) {
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        auto s = std::make_unique<OnlineSession>();
        s->Edit([](CSiltaNetwork& n) {
            for (int i = 0; i < 50; ++i) n.commandQueue.push_back(EmulationWrite(i % 2 ? kMicSlot : kEmptySlot));
        });
        EXPECT_TRUE(s->session.Stop());
        EXPECT_TRUE(s->network.commandQueue.empty());
        s.reset();
    }
}

TEST(SessionLifecycle, ARefusalIsLoggedFromTheScanStateAfterItsStatus) {
    CSiltaNetworkScanState scan;
    InitNetworkScanState(scan);
    CSiltaDataBuffer withScan;
    ASSERT_TRUE(withScan.WriteByte(2) && withScan.WriteByte(2) && WriteNetworkScanState(withScan, scan));
    CSiltaDataBuffer statusOnly;
    ASSERT_TRUE(statusOnly.WriteByte(2) && statusOnly.WriteByte(10));
    const struct {
        const char* what;
        CSiltaDataBuffer* reply;
        std::vector<std::u16string> logged;
    } rows[] = {
        {"a discrepancy with its scan state", &withScan, {u"Online mode disabled."}},
        {"a status without one", &statusOnly, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CSiltaLogQueue log;
        CSiltaSSessionOnline session(nullptr, &log);
        ASSERT_TRUE(row.reply->SetReadPosition(2));
        session.ReportRefusal(*row.reply);
        std::vector<std::u16string> texts;
        for (const CSiltaLogMessage& m : log.TakeAll()) texts.push_back(m.text);
        EXPECT_EQ(texts, row.logged);
        EXPECT_EQ(row.reply->ReadPosition(), 2u);
    }
}

}  // namespace
}  // namespace silta::test
