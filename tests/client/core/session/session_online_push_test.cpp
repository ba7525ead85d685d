// The push thread of the online session: what each marked edit sends and in what order,
// that edits coalesce by their flags, that an edit made during a pass goes out in the
// next, that an absent device keeps its edits, that a value the wire cannot carry is
// dropped, that a failed send ends the pass with one ConnectionLost and keeps what was
// not sent, and the queued script commands.

#include <gtest/gtest.h>
#include <sys/socket.h>

#include <memory>
#include <string>
#include <vector>

#include "model/protocol/session_messages.h"
#include "script/commands/write_emulation_mode_command.h"
#include "tests/client/core/session/session_online_fixture.h"

namespace silta::test {
namespace {

std::vector<uint8_t> EmulationBody(const CSiltaNetwork& n, uint8_t slot) {
    CSiltaNetworkLock lock(n);
    return Body(55, EmulationModeSetupOnlineWriteMessage{slot, n.GetDevice(slot)->emulation});
}

TEST(SessionPush, APassSendsEachMarkedItemOnceInSlotAndChannelOrder) {
    OnlineSession s;
    int output = -1;
    s.Edit([&](CSiltaNetwork& n) {
        CSiltaDevice& mic = *n.GetDevice(kMicSlot);
        // Two gain edits before the pass: only the last value goes.
        mic.SetGain(2, 10);
        mic.SetFlags(2, kChannelFlagGainPad);
        mic.SetGain(2, 20);
        mic.SetPad(2, 1);
        mic.SetFlags(2, kChannelFlagGainPad);
        mic.SetPhantom(2, 1);
        mic.SetFlags(2, kChannelFlagPhantom);
        mic.SetName(2, u"Kick");
        mic.SetFlags(2, kChannelFlagName);
        CSiltaDevice& out = *n.GetDevice(kLineOutSlot);
        output = out.OutputToChannel(1);
        out.SetSource(output, CSiltaChannelSource{kMicSlot, 2});
        out.SetFlags(output, kChannelFlagSource);
        CSiltaVideoChannelSet& video = n.GetDevice(kVideoSlot)->Video();
        ASSERT_TRUE(video.SetSource(11, 3) && video.SetFlags(11, kVideoFlagSource));
        ASSERT_TRUE(video.SetName(7, u"Cam") && video.SetFlags(7, kVideoFlagName));
    });
    const std::vector<std::vector<uint8_t>> expected = {
        Body(10, GainWriteMessage{kMicSlot, 2, 20, 1}),
        Body(31, PhantomWriteMessage{kMicSlot, 2, 1}),
        Body(36, NameWriteMessage{kMicSlot, 2, u"Kick"}),
        Body(56, VideoOutputMapWriteMessage{kVideoSlot, 11, 3}),
        Body(57, NameWriteMessage{kVideoSlot, 7, u"Cam"}),
        Body(11, AudioOutputMapWriteMessage{kLineOutSlot, uint32_t(output), {kMicSlot, 2}}),
    };
    for (const auto& body : expected) EXPECT_EQ(s.peer.Read(), body);

    // Nothing of the first pass comes again: the next frame is the next edit.
    s.Edit([](CSiltaNetwork& n) {
        n.GetDevice(kLineInSlot)->SetPhantom(0, 1);
        n.GetDevice(kLineInSlot)->SetFlags(0, kChannelFlagPhantom);
    });
    EXPECT_EQ(s.peer.Read(), Body(31, PhantomWriteMessage{kLineInSlot, 0, 1}));
    CSiltaNetworkLock lock(s.network);
    for (uint8_t slot : {kLineInSlot, kMicSlot, kLineOutSlot}) EXPECT_EQ(s.Device(slot).GetAllFlags(), 0u);
    EXPECT_EQ(s.Device(kVideoSlot).Video().GetAllFlags(), 0);
}

TEST(SessionPush, AnEditMadeDuringAPassGoesOutInTheNext) {
    OnlineSession s;
    // Long names, so that the pass is still sending when the edit comes.
    const std::u16string longName(60000, u'n');
    s.Edit([&](CSiltaNetwork& n) {
        for (int ch = 0; ch < 8; ++ch) {
            n.GetDevice(kMicSlot)->SetName(ch, longName);
            n.GetDevice(kMicSlot)->SetFlags(ch, kChannelFlagName);
        }
    });
    EXPECT_EQ(s.peer.Read(), Body(36, NameWriteMessage{kMicSlot, 0, longName}));
    // Channel 0's frame went out: the pass has read and cleared its flag.
    s.Edit([](CSiltaNetwork& n) {
        n.GetDevice(kMicSlot)->SetName(0, u"New");
        n.GetDevice(kMicSlot)->SetFlags(0, kChannelFlagName);
    });
    for (uint32_t ch = 1; ch < 8; ++ch) EXPECT_EQ(s.peer.Read(), Body(36, NameWriteMessage{kMicSlot, ch, longName}));
    EXPECT_EQ(s.peer.Read(), Body(36, NameWriteMessage{kMicSlot, 0, u"New"}));
}

TEST(SessionPush, ADeviceThatIsNotPresentKeepsItsEditsUntilItIs) {
    OnlineSession s;
    s.Edit([](CSiltaNetwork& n) {
        CSiltaDevice& mic = *n.GetDevice(kMicSlot);
        mic.onlineFlag = 0;
        mic.SetGain(1, 30);
        mic.SetPad(1, 0);
        mic.SetFlags(1, kChannelFlagGainPad);
        n.GetDevice(kLineOutSlot)->SetName(0, u"Out");
        n.GetDevice(kLineOutSlot)->SetFlags(0, kChannelFlagName);
    });
    EXPECT_EQ(s.peer.Read(), Body(36, NameWriteMessage{kLineOutSlot, 0, u"Out"}));
    {
        CSiltaNetworkLock lock(s.network);
        EXPECT_EQ(s.Device(kMicSlot).GetFlags(1), kChannelFlagGainPad);
    }
    s.Edit([](CSiltaNetwork& n) { n.GetDevice(kMicSlot)->onlineFlag = 1; });
    EXPECT_EQ(s.peer.Read(), Body(10, GainWriteMessage{kMicSlot, 1, 30, 0}));
}

TEST(SessionPush, ANameTooLongForTheWireIsDroppedInsteadOfTriedEveryPass) {
    OnlineSession s;
    s.Edit([](CSiltaNetwork& n) {
        CSiltaDevice& mic = *n.GetDevice(kMicSlot);
        mic.SetName(0, std::u16string(CSiltaDataBuffer::kMaxStringUnits + 1, u'x'));
        mic.SetFlags(0, kChannelFlagName);
        mic.SetPhantom(1, 1);
        mic.SetFlags(1, kChannelFlagPhantom);
    });
    EXPECT_EQ(s.peer.Read(), Body(31, PhantomWriteMessage{kMicSlot, 1, 1}));
    s.Edit([](CSiltaNetwork& n) { n.GetDevice(kLineInSlot)->SetFlags(2, kChannelFlagPhantom); });
    EXPECT_EQ(s.peer.Read(), Body(31, PhantomWriteMessage{kLineInSlot, 2, 0}));
    CSiltaNetworkLock lock(s.network);
    EXPECT_EQ(s.Device(kMicSlot).GetFlags(0), 0);
    EXPECT_TRUE(s.posts.Drain().empty());
}

TEST(SessionPush, AFailedSendEndsThePassWithOneConnectionLostAndKeepsEverything) {
    OnlineSession s;
    // The client's sends fail from now on; its receiving goes on.
    ASSERT_EQ(::shutdown(s.server.Session()->Handle(), SHUT_WR), 0);
    s.Edit([](CSiltaNetwork& n) {
        for (int ch = 0; ch < 3; ++ch) n.GetDevice(kMicSlot)->SetFlags(ch, kChannelFlagGainPad);
        n.commandQueue.push_back(EmulationWrite(kMicSlot));
    });
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        if (pass > 0) s.session.WakeUp();
        const auto post = s.NextPost();
        ASSERT_TRUE(post);
        EXPECT_EQ(post->id, PostMessageId::ConnectionLost);
        {
            CSiltaNetworkLock lock(s.network);
            for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(s.Device(kMicSlot).GetFlags(ch), kChannelFlagGainPad);
            EXPECT_EQ(s.network.commandQueue.size(), 1u);
        }
    }
    // The session still takes notifications.
    ASSERT_TRUE(s.peer.Push({3, 0}));
    const auto ended = s.NextPost();
    ASSERT_TRUE(ended);
    EXPECT_EQ(ended->id, PostMessageId::OnlineModeEnded);
    s.session.Stop();
    EXPECT_TRUE(s.posts.Drain().empty());
}

TEST(SessionPush, QueuedCommandsGoInOrderAndOneThatCannotBeWrittenIsLoggedOnceAndDropped) {
    OnlineSession s;
    (void)s.LogTexts();
    s.Edit([](CSiltaNetwork& n) {
        n.GetDevice(kMicSlot)->emulation.brand = 1;
        n.commandQueue.push_back(EmulationWrite(kMicSlot));
        n.commandQueue.push_back(EmulationWrite(kEmptySlot));
        n.commandQueue.push_back(EmulationWrite(kLineInSlot));
    });
    EXPECT_EQ(s.peer.Read(), EmulationBody(s.network, kMicSlot));
    EXPECT_EQ(s.peer.Read(), EmulationBody(s.network, kLineInSlot));
    // Another pass: nothing of the queue comes again.
    s.Edit([](CSiltaNetwork& n) { n.GetDevice(kLineInSlot)->SetFlags(4, kChannelFlagPhantom); });
    EXPECT_EQ(s.peer.Read(), Body(31, PhantomWriteMessage{kLineInSlot, 4, 0}));
    EXPECT_EQ(s.LogTexts(),
              std::vector<std::u16string>{u"Target device for writing device emulation mode setup is absent."});
    CSiltaNetworkLock lock(s.network);
    EXPECT_TRUE(s.network.commandQueue.empty());
}

}  // namespace
}  // namespace silta::test
