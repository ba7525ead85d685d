// The user's edits in flight, through every message that can bring the value: while an
// edit is not sent, or sent and not answered, the model keeps the user's value; when the
// last answer arrives the server's lands, and a later write by another client lands too.
// A rebuild keeps the edits of a device with the same ID and type (one not sent goes out
// after it), drops the others with a line in the log, and keeps each device's alarm.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "client/core/session/edits_in_flight.h"
#include "model/device/channel_identity.h"
#include "model/protocol/session_messages.h"
#include "tests/client/core/session/session_online_fixture.h"

namespace silta::test {
namespace {

// Which of three values a device holds: the user's, another client's (the server's
// before the edit answered) and another client's after it.
enum class Who { kUser, kOther, kLater };

// One editable value of the session network.
struct ValueCase {
    const char* what;
    uint8_t slot;
    EditedValue kind;
    int channel;
    // Sets `who`'s value into the device (no change flag).
    std::function<void(CSiltaDevice&, Who)> set;
    // The echo of a write of `who`'s value.
    std::function<std::vector<uint8_t>(Who)> echo;
};

// A switch the user turns on, off for the others.
uint8_t OnOff(Who who) { return who == Who::kUser ? 1 : 0; }

const char16_t* NameOf(Who who) { return who == Who::kUser ? u"Mine" : who == Who::kOther ? u"Theirs" : u"Later"; }

std::vector<ValueCase> Values() {
    const auto pick = [](Who who, auto user, auto other, auto later) {
        return who == Who::kUser ? user : who == Who::kOther ? other : later;
    };
    const CSiltaChannelSource mine{kMicSlot, 6}, theirs{kLineInSlot, 1}, later{kMicSlot, 7};
    return {
        {"audio name", kMicSlot, EditedValue::kName, 5,
         [](CSiltaDevice& d, Who w) { d.SetName(5, NameOf(w)); },
         [](Who w) { return Body(36, NameWriteMessage{kMicSlot, 5, NameOf(w)}); }},
        {"video name", kVideoSlot, EditedValue::kVideoName, 3,
         [](CSiltaDevice& d, Who w) { (void)d.Video().SetName(3, NameOf(w)); },
         [](Who w) { return Body(57, NameWriteMessage{kVideoSlot, 3, NameOf(w)}); }},
        {"gain", kLineInSlot, EditedValue::kGainPad, 1,
         [=](CSiltaDevice& d, Who w) {
             d.SetGain(1, pick(w, int8_t(12), int8_t(-3), int8_t(20)));
             d.SetPad(1, 0);
         },
         [=](Who w) { return Body(10, GainWriteMessage{kLineInSlot, 1, uint8_t(pick(w, 12, -3, 20)), 0}); }},
        {"PAD", kMicSlot, EditedValue::kGainPad, 2,
         [=](CSiltaDevice& d, Who w) {
             d.SetGain(2, 30);
             d.SetPad(2, OnOff(w));
         },
         [=](Who w) { return Body(10, GainWriteMessage{kMicSlot, 2, 30, OnOff(w)}); }},
        {"phantom", kMicSlot, EditedValue::kPhantom, 4,
         [=](CSiltaDevice& d, Who w) { d.SetPhantom(4, OnOff(w)); },
         [=](Who w) { return Body(31, PhantomWriteMessage{kMicSlot, 4, OnOff(w)}); }},
        {"output source", kLineOutSlot, EditedValue::kSource, 3,
         [=](CSiltaDevice& d, Who w) { d.SetSource(3, pick(w, mine, theirs, later)); },
         [=](Who w) { return Body(11, AudioOutputMapWriteMessage{kLineOutSlot, 3, pick(w, mine, theirs, later)}); }},
        {"video route", kVideoSlot, EditedValue::kVideoSource, 10,
         [=](CSiltaDevice& d, Who w) { (void)d.Video().SetSource(10, pick(w, 2, 5, 7)); },
         [=](Who w) { return Body(56, VideoOutputMapWriteMessage{kVideoSlot, 10, uint32_t(pick(w, 2, 5, 7))}); }},
    };
}

// The incoming messages that can bring the value, as a server holding another client's
// value would send them.
enum class Message { kOwnEchoLate, kOthersEcho, kShortForm, kShortFormWithVideo, kFullForm, kReplacing, kWhole };

struct MessageCase {
    const char* what;
    Message message;
};
constexpr MessageCase kMessages[] = {
    {"own echo late", Message::kOwnEchoLate},
    {"another client's echo", Message::kOthersEcho},
    {"short state form", Message::kShortForm},
    {"short state form with the video set", Message::kShortFormWithVideo},
    {"full state form", Message::kFullForm},
    {"update that replaces the devices", Message::kReplacing},
    {"whole network (41)", Message::kWhole},
};

// The messages that bring a device's cards and streams anew.
constexpr MessageCase kRebuilds[] = {
    {"full state form", Message::kFullForm},
    {"update that replaces the devices", Message::kReplacing},
    {"whole network (41)", Message::kWhole},
};

std::vector<uint8_t> BodyOf(const MessageCase& m, const ValueCase& v) {
    if (m.message == Message::kOthersEcho) return v.echo(Who::kOther);
    CSiltaNetwork server;
    FillSessionNetwork(server, true);
    CSiltaNetworkLock lock(server);
    CSiltaDevice& d = *server.GetDevice(v.slot);
    v.set(d, Who::kOther);
    switch (m.message) {
    case Message::kShortForm: d.analogChanged = 1; break;
    case Message::kShortFormWithVideo:
        d.analogChanged = 1;
        d.videoChanged = 1;
        break;
    case Message::kFullForm: d.settingsReread = 1; break;
    case Message::kReplacing: server.structureChanged = 1; break;
    case Message::kWhole: return FullNetworkBody(server);
    default: break;
    }
    return UpdateBody(server);
}

bool Holds(CSiltaNetwork& n, const ValueCase& v, Who who) {
    CSiltaNetworkLock lock(n);
    CSiltaNetwork expected;
    FillSessionNetwork(expected, true);
    CSiltaDevice& want = *expected.GetDevice(v.slot);
    v.set(want, who);
    const EditKey key{v.slot, v.kind, v.channel};
    return ValueOf(*n.GetDevice(v.slot), key) == ValueOf(want, key);
}

// A session whose account the server answers every write of.
class AdminSession : public OnlineSession {
public:
    AdminSession() {
        CSiltaPrivileges admin;
        admin.category = CSiltaPrivileges::kAdministrator;
        server.SetPrivileges(admin);
    }
};

const char* Named(Who who) {
    return who == Who::kUser ? "the user's" : who == Who::kOther ? "the other's" : "the later";
}

// One row: the user's edit (sent or not), then the message, then the answers.
void RunEditThroughMessage(bool sent, const MessageCase& m, const ValueCase& v) {
    AdminSession s;
    const auto edit = [&](Who who, bool send) {
        {
            CSiltaNetworkLock lock(s.network);
            CSiltaDevice& d = s.Device(v.slot);
            v.set(d, who);
            Mark(d, EditKey{v.slot, v.kind, v.channel});
        }
        if (!send) return;
        s.session.WakeUp();
        ASSERT_EQ(s.peer.Read(), v.echo(who)) << "the write goes out";
    };
    // A late own echo answers an earlier write of the user's: the other value, sent first.
    const bool ownEarlier = m.message == Message::kOwnEchoLate;
    if (ownEarlier) edit(Who::kOther, true);
    edit(Who::kUser, sent);
    ASSERT_TRUE(s.Deliver(ownEarlier ? v.echo(Who::kOther) : BodyOf(m, v)));

    // Any gain echo answers the oldest gain write out (the server may hold another gain
    // than sent), so another client's lands in its place.
    const bool countedGain = sent && m.message == Message::kOthersEcho && v.kind == EditedValue::kGainPad;
    const Who shown = countedGain ? Who::kOther : Who::kUser;
    EXPECT_TRUE(Holds(s.network, v, shown)) << "while in flight, the model holds " << Named(shown);

    if (!sent) {
        s.session.WakeUp();
        ASSERT_EQ(s.peer.Read(), v.echo(Who::kUser)) << "the edit is sent after the message";
        EXPECT_TRUE(Holds(s.network, v, Who::kUser));
    }
    // The last answer: the server's value (here the user's) lands; a later write by
    // another client lands too.
    ASSERT_TRUE(s.Deliver(v.echo(Who::kUser)));
    EXPECT_TRUE(Holds(s.network, v, Who::kUser)) << "the last answer";
    ASSERT_TRUE(s.Deliver(v.echo(Who::kLater)));
    EXPECT_TRUE(Holds(s.network, v, Who::kLater)) << "a later write by another client";
    CSiltaNetworkLock lock(s.network);
    EXPECT_FALSE(s.session.HoldsEdit(EditKey{v.slot, v.kind, v.channel}));
}

TEST(EditsInFlight, TheModelKeepsTheUsersValueUntilTheLastAnswerThroughEveryMessage) {
    for (const bool sent : {false, true}) {
        for (const MessageCase& m : kMessages) {
            for (const ValueCase& v : Values()) {
                SCOPED_TRACE(std::string(v.what) + ", " + m.what + (sent ? ", in flight" : ", not sent"));
                RunEditThroughMessage(sent, m, v);
            }
        }
    }
}

// The server holds what the device can: a gain echo other than the one sent still ends
// the flight, or the channel would stay deaf to every later write.
TEST(EditsInFlight, AnAnswerWithAnotherGainThanSentEndsTheFlight) {
    AdminSession s;
    s.Edit([](CSiltaNetwork& n) {
        n.GetDevice(kLineOutSlot)->SetGain(2, 7);
        n.GetDevice(kLineOutSlot)->SetPad(2, 0);
        n.GetDevice(kLineOutSlot)->SetFlags(2, kChannelFlagGainPad);
    });
    ASSERT_EQ(s.peer.Read(), Body(10, GainWriteMessage{kLineOutSlot, 2, 7, 0}));
    ASSERT_TRUE(s.Deliver(Body(10, GainWriteMessage{kLineOutSlot, 2, 6, 0})));
    ASSERT_TRUE(s.Deliver(Body(10, GainWriteMessage{kLineOutSlot, 2, 3, 0})));
    CSiltaNetworkLock lock(s.network);
    EXPECT_EQ(s.Device(kLineOutSlot).GetGain(2), 3);
}

// The account's rights decide whether the server answers: a write it drops without an
// echo is not waited for, so another client's later write lands.
TEST(EditsInFlight, AWriteTheServerDropsIsNotWaitedFor) {
    OnlineSession s;
    CSiltaPrivileges account;
    account.category = CSiltaPrivileges::kUser;
    account.localSettingsMask = 1u << kMicSlot;  // no gain, phantom, matrix or PAD right
    s.server.SetPrivileges(account);
    s.Edit([](CSiltaNetwork& n) {
        n.GetDevice(kMicSlot)->SetPhantom(4, 1);
        n.GetDevice(kMicSlot)->SetFlags(4, kChannelFlagPhantom);
        n.GetDevice(kMicSlot)->SetName(5, u"Mine");
        n.GetDevice(kMicSlot)->SetFlags(5, kChannelFlagName);
    });
    ASSERT_EQ(s.peer.Read(), Body(31, PhantomWriteMessage{kMicSlot, 4, 1}));
    ASSERT_EQ(s.peer.Read(), Body(36, NameWriteMessage{kMicSlot, 5, u"Mine"}));
    ASSERT_TRUE(s.Deliver(Body(31, PhantomWriteMessage{kMicSlot, 4, 0})));
    ASSERT_TRUE(s.Deliver(Body(36, NameWriteMessage{kMicSlot, 5, u"Theirs"})));
    CSiltaNetworkLock lock(s.network);
    EXPECT_EQ(s.Device(kMicSlot).GetPhantom(4), 0) << "dropped: another client's lands";
    EXPECT_EQ(s.Device(kMicSlot).GetName(5), u"Mine") << "answered later: another client's ran before it";
}

// A PAD switched on one channel of a dual-mic pair is held on its partner too.
TEST(EditsInFlight, ADualMicPadKeepsBothChannelsOfThePair) {
    constexpr uint8_t kZ4Slot = 7;
    constexpr DeviceTypeCode kZ4DualMicType = 19;
    const auto fill = [&](CSiltaNetwork& n) {
        FillSessionNetwork(n, true);
        CSiltaNetworkLock lock(n);
        ASSERT_TRUE(n.SetDevice(kZ4DualMicType, kZ4Slot));
    };
    AdminSession s;
    {
        CSiltaNetworkLock lock(s.network);
        ASSERT_TRUE(s.network.SetDevice(kZ4DualMicType, kZ4Slot));
        s.Device(kZ4Slot).SetPad(3, 1);
    }
    s.Edit([&](CSiltaNetwork& n) {
        n.GetDevice(kZ4Slot)->SetPad(3, 0);
        n.GetDevice(kZ4Slot)->SetFlags(3, kChannelFlagGainPad);
    });
    ASSERT_TRUE(s.peer.Read());
    CSiltaNetwork server;
    fill(server);
    {
        CSiltaNetworkLock lock(server);
        server.GetDevice(kZ4Slot)->SetPad(3, 1);
        server.GetDevice(kZ4Slot)->analogChanged = 1;
    }
    ASSERT_TRUE(s.Deliver(UpdateBody(server)));
    CSiltaNetworkLock lock(s.network);
    EXPECT_EQ(s.Device(kZ4Slot).GetPad(3), 0);
    EXPECT_EQ(s.Device(kZ4Slot).GetPad(11), 0) << "the partner";
}

// A rebuild drops the edits of a device that left or changed type, naming each in the
// log; the others stay, and the unsent ones go out after it.
TEST(EditsInFlight, ARebuildDropsTheEditsOfDevicesGoneOrOfAnotherTypeWithALogLine) {
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole network" : "replacing update");
        AdminSession s;
        s.Edit([](CSiltaNetwork& n) {
            n.GetDevice(kMicSlot)->SetName(5, u"Gone");
            n.GetDevice(kMicSlot)->SetFlags(5, kChannelFlagName);
        });
        ASSERT_TRUE(s.peer.Read());
        {
            CSiltaNetworkLock lock(s.network);
            s.Device(kLineInSlot).SetGain(1, 12);
            s.Device(kLineInSlot).SetFlags(1, kChannelFlagGainPad);  // not sent
            s.Device(kLineOutSlot).SetName(0, u"Kept");
            s.Device(kLineOutSlot).SetFlags(0, kChannelFlagName);  // not sent
        }
        (void)s.LogTexts();
        CSiltaNetwork server;
        FillSessionNetwork(server, true);
        {
            CSiltaNetworkLock lock(server);
            server.RemoveDevice(kMicSlot);
            ASSERT_TRUE(server.SetDevice(31, kLineInSlot));  // now a Q2R-8LineOut
            server.structureChanged = 1;
        }
        ASSERT_TRUE(s.Deliver(whole ? FullNetworkBody(server) : UpdateBody(server)));
        EXPECT_EQ(s.peer.Read(), Body(36, NameWriteMessage{kLineOutSlot, 0, u"Kept"})) << "sent after the rebuild";
        const std::vector<std::u16string> logged = s.LogTexts();
        const auto mentions = [&](std::u16string_view part) {
            for (const std::u16string& t : logged)
                if (t.find(part) != std::u16string::npos) return true;
            return false;
        };
        EXPECT_TRUE(mentions(u"ID 4-")) << "the device that left";
        EXPECT_TRUE(mentions(u"the name of channel 6")) << "what was dropped";
        EXPECT_TRUE(mentions(u"the device left the network."));
        EXPECT_TRUE(mentions(u"the gain of channel 2"));
        EXPECT_TRUE(mentions(u"the device is now a "));
        CSiltaNetworkLock lock(s.network);
        EXPECT_EQ(s.Device(kLineOutSlot).GetName(0), u"Kept");
        EXPECT_EQ(s.Device(kLineInSlot).GetFlags(1), 0) << "not carried onto a device of another type";
    }
}

// A rename the server dropped without an answer because the channel was gone (another
// console's local settings took it away) is not held for the rest of the session: the
// next message that brings the device without the channel drops it with a log line.
TEST(EditsInFlight, AnEditOfAChannelTheDeviceNoLongerHasIsDroppedWithALogLine) {
    constexpr uint8_t kFxSlot = 7;
    const auto streams = [](CSiltaDevice& d, bool on) {
        CSiltaLocalSettings settings = d.Settings();
        for (auto& e : settings.madiCatStreams.entries) e = on ? CSiltaStreamEntry{1, 64} : CSiltaStreamEntry{};
        d.ApplyLocalSettings(settings);
    };
    const auto fill = [&](CSiltaNetwork& n, bool on) {
        FillSessionNetwork(n, true);
        CSiltaNetworkLock lock(n);
        ASSERT_TRUE(n.SetDevice(32, kFxSlot));
        streams(*n.GetDevice(kFxSlot), on);
    };
    for (const MessageCase& m : kRebuilds) {
        SCOPED_TRACE(m.what);
        AdminSession s;
        int last = 0;
        {
            CSiltaNetworkLock lock(s.network);
            ASSERT_TRUE(s.network.SetDevice(32, kFxSlot));
            streams(s.Device(kFxSlot), true);
            last = int(s.Device(kFxSlot).GetChannelCount(kAllChannelsKind)) - 1;
        }
        s.Edit([&](CSiltaNetwork& n) {
            n.GetDevice(kFxSlot)->SetName(last, u"Mine");
            n.GetDevice(kFxSlot)->SetFlags(last, kChannelFlagName);
        });
        ASSERT_EQ(s.peer.Read(), Body(36, NameWriteMessage{kFxSlot, uint32_t(last), u"Mine"}));
        (void)s.LogTexts();

        CSiltaNetwork server;
        fill(server, false);
        {
            CSiltaNetworkLock lock(server);
            ASSERT_LE(server.GetDevice(kFxSlot)->GetChannelCount(kAllChannelsKind), uint32_t(last));
            if (m.message == Message::kFullForm) server.GetDevice(kFxSlot)->settingsReread = 1;
            if (m.message == Message::kReplacing) server.structureChanged = 1;
        }
        ASSERT_TRUE(s.Deliver(m.message == Message::kWhole ? FullNetworkBody(server) : UpdateBody(server)));
        bool logged = false;
        for (const std::u16string& t : s.LogTexts())
            logged = logged || t.find(u"the device no longer has that channel.") != std::u16string::npos;
        EXPECT_TRUE(logged);
        CSiltaNetworkLock lock(s.network);
        EXPECT_FALSE(s.session.HoldsEdit(EditKey{kFxSlot, EditedValue::kName, last}));
    }
}

// An edit belongs to its channel, not its number. When the device's cards change under
// an edit, one not sent yet follows its channel to its new number and goes out there;
// one sent, whose answers name the old number, and one whose channel the new card does
// not have, are dropped with a log line. No value lands on another channel.
TEST(EditsInFlight, AnEditFollowsItsChannelThroughACardChange) {
    // Before every other device: a pass of the push thread sends its writes first.
    constexpr uint8_t kCardSlot = 0;
    constexpr DeviceTypeCode kCardType = 6;  // card ports
    constexpr CSiltaModuleCode kMicIn{0x07, 0x00}, kLineOut{0x0D, 0x55}, kZ4{0x01, 0x00}, kZ4Reversed{0x01, 0x03};
    const ChannelIdentity firstInput{ChannelIdentity::Part::CardPort, 0, 1, 0, -1};
    // The channel of the first port's first input, or -1.
    const auto firstInputOf = [&](const CSiltaDevice& d) {
        const std::vector<ChannelIdentity> all = ChannelIdentities(d);
        for (size_t ch = 0; ch < all.size(); ++ch)
            if (all[ch].part == firstInput.part && all[ch].group == firstInput.group && all[ch].role == firstInput.role &&
                all[ch].index == firstInput.index)
                return int(ch);
        return -1;
    };
    const struct {
        const char* what;
        CSiltaModuleCode before, after;
        bool sent;
        bool moves;
    } cases[] = {
        {"a card of another kind, not sent", kMicIn, kLineOut, false, false},
        {"a card of another kind, sent", kMicIn, kLineOut, true, false},
        {"the card laid out the other way, not sent", kZ4, kZ4Reversed, false, true},
        {"the card laid out the other way, sent", kZ4, kZ4Reversed, true, false},
    };
    for (const auto& c : cases) {
        for (const MessageCase& m : kRebuilds) {
            SCOPED_TRACE(std::string(c.what) + ", " + m.what);
            AdminSession s;
            int edited = -1;
            uint8_t pad = 0;
            {
                CSiltaNetworkLock lock(s.network);
                ASSERT_TRUE(s.network.SetDevice(kCardType, kCardSlot));
                s.Device(kCardSlot).SetPortModule(0, c.before);
                edited = firstInputOf(s.Device(kCardSlot));
                ASSERT_GE(edited, 0);
                ASSERT_TRUE(s.Device(kCardSlot).HasGain(edited));
            }
            const EditKey before{kCardSlot, EditedValue::kGainPad, edited};
            {
                CSiltaNetworkLock lock(s.network);
                s.Device(kCardSlot).SetGain(edited, 30);
                pad = s.Device(kCardSlot).GetPad(edited);
                s.Device(kCardSlot).SetFlags(edited, kChannelFlagGainPad);
            }
            if (c.sent) {
                s.session.WakeUp();
                ASSERT_EQ(s.peer.Read(), Body(10, GainWriteMessage{kCardSlot, uint32_t(edited), 30, pad}));
            }
            (void)s.LogTexts();

            CSiltaNetwork server;
            FillSessionNetwork(server, true);
            int now = -1;
            {
                CSiltaNetworkLock lock(server);
                ASSERT_TRUE(server.SetDevice(kCardType, kCardSlot));
                CSiltaDevice& d = *server.GetDevice(kCardSlot);
                d.SetPortModule(0, c.after);
                now = firstInputOf(d);
                if (c.moves) {
                    ASSERT_TRUE(now >= 0 && now != edited) << "the fixture renumbers the channel";
                }
                for (int ch = 0; ch < int(d.GetChannelCount(kAllChannelsKind)); ++ch)
                    if (d.HasGain(ch)) d.SetGain(ch, d.IsInput(ch) ? 10 : -6);
                if (m.message == Message::kFullForm) d.settingsReread = 1;
                if (m.message == Message::kReplacing) server.structureChanged = 1;
            }
            ASSERT_TRUE(s.Deliver(m.message == Message::kWhole ? FullNetworkBody(server) : UpdateBody(server)));
            // A name edited after the rebuild: the next write out is the moved edit or it.
            s.Edit([](CSiltaNetwork& n) {
                n.GetDevice(kLineInSlot)->SetName(0, u"After");
                n.GetDevice(kLineInSlot)->SetFlags(0, kChannelFlagName);
            });
            if (c.moves) {
                EXPECT_EQ(s.peer.Read(), Body(10, GainWriteMessage{kCardSlot, uint32_t(now), 30, pad}))
                    << "the edit goes out on its channel's new number";
            }
            EXPECT_EQ(s.peer.Read(), Body(36, NameWriteMessage{kLineInSlot, 0, u"After"}));
            bool logged = false;
            for (const std::u16string& t : s.LogTexts())
                logged = logged || t.find(u"the device no longer has that channel.") != std::u16string::npos;
            EXPECT_EQ(logged, !c.moves) << "a dropped edit is named in the log";
            CSiltaNetworkLock lock(s.network);
            const CSiltaDevice& d = s.Device(kCardSlot);
            if (d.HasGain(edited)) {
                EXPECT_EQ(d.GetGain(edited), d.IsInput(edited) ? 10 : -6) << "the old number holds the server's value";
            }
            EXPECT_FALSE(s.session.HoldsEdit(before));
            if (c.moves) {
                EXPECT_EQ(d.GetGain(now), 30) << "the user's value on its channel";
                EXPECT_TRUE(s.session.HoldsEdit(EditKey{kCardSlot, EditedValue::kGainPad, now}));
            }
        }
    }
}

// The alarm belongs to the user's view of a device: a rebuild keeps an unacknowledged
// health fault (the device still blinks and shows the fault) and an acknowledgement (an
// acknowledged absent device does not blink again).
TEST(EditsInFlight, ARebuildKeepsEachDevicesAlarmAndAcknowledgement) {
    for (const bool whole : {false, true}) {
        SCOPED_TRACE(whole ? "whole network" : "replacing update");
        OnlineSession s;
        CSiltaNetwork server;
        FillSessionNetwork(server, true);
        {
            CSiltaNetworkLock lock(server);
            server.GetDevice(kLineOutSlot)->onlineFlag = 0;
            server.GetDevice(kLineOutSlot)->alertFlag = 1;  // the server's own mark of an absent device
        }
        // The device goes: the tracker raises its alarm, and the operator acknowledges it.
        ASSERT_TRUE(s.Deliver(UpdateBody(server)));
        {
            CSiltaNetworkLock lock(s.network);
            ASSERT_EQ(s.Device(kLineOutSlot).alertFlag, 1);
            s.Device(kLineOutSlot).alertFlag = 0;
            s.Device(kMicSlot).alertCount = 2;  // a health fault, not acknowledged
            s.Device(kVideoSlot).alertCount = 1;
        }
        {
            CSiltaNetworkLock lock(server);
            ASSERT_TRUE(server.SetDevice(30, kVideoSlot));  // another type: a new device
            server.structureChanged = 1;
        }
        ASSERT_TRUE(s.Deliver(whole ? FullNetworkBody(server) : UpdateBody(server)));
        CSiltaNetworkLock lock(s.network);
        EXPECT_EQ(s.Device(kMicSlot).alertCount, 2) << "still in alarm";
        EXPECT_EQ(s.Device(kLineOutSlot).alertFlag, 0) << "acknowledged";
        EXPECT_EQ(s.Device(kLineOutSlot).alertCount, 0);
        EXPECT_EQ(s.Device(kVideoSlot).alertCount, 0) << "a device of another type starts afresh";
    }
}

}  // namespace
}  // namespace silta::test
