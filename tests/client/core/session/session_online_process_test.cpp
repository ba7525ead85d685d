// The notifications of the online session, received over its socket: what each applies
// to the network and posts; an echo does not overwrite an edit not yet sent; a body that
// cannot be read or names no device ends the receive loop with one ConnectionLost; the
// end of online mode, network updates, lost clients and the emulation-mode answers.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/protocol/notifications.h"
#include "model/protocol/session_messages.h"
#include "model/scan/scan_wire.h"
#include "model/traits/error_message.h"
#include "tests/client/core/session/session_online_fixture.h"

namespace silta::test {
namespace {

using Check = std::function<void(CSiltaNetwork&)>;

// One echo case, run on a session of its own. The post is expected even where the value is
// refused, so it can't tell whether the echo was applied; the check in `after` does.
struct EchoRow {
    const char* what;
    Check before;  // under the lock, before the echo arrives
    std::vector<uint8_t> body;
    PostedMessage post;
    Check after;  // under the lock, once the post came
};

TEST(SessionProcess, EchoesApplyAndPostButNeverOverAnEditNotYetSent) {
    // The written-out reference return types matter: without them these lambdas would return
    // copies, and a setter called through them would leave the model as it was. The caller holds
    // the network lock while it uses the reference.
    const auto mic = [](CSiltaNetwork& n) -> CSiltaDevice& { return *n.GetDevice(kMicSlot); };
    const auto video = [](CSiltaNetwork& n) -> CSiltaVideoChannelSet& { return n.GetDevice(kVideoSlot)->Video(); };
    const auto none = [](CSiltaNetwork&) {};
    // Most cases come in pairs, one with no edit waiting and one with the matching change flag
    // set. Some pending rows set just the flag and no new value, so the starting value (phantom 0,
    // video source -1, an empty video name) is what must survive. The last row is a bare code and
    // status, and its post carries zeros for slot and channel.
    const EchoRow rows[] = {
        {"gain and PAD on a dual-mic input", [&](CSiltaNetwork& n) { mic(n).SetPad(2, 0); },
         Body(10, GainWriteMessage{kMicSlot, 2, 25, 1}), {PostMessageId::ChannelSettingsChanged, kMicSlot, 2},
         [&](CSiltaNetwork& n) {
             // PAD was set to 0 beforehand, so the 1 can have come from the echo alone.
             EXPECT_EQ(mic(n).GetGain(2), 25);
             EXPECT_EQ(mic(n).GetPad(2), 1);
         }},
        {"gain on a line input: its PAD byte is ignored",
         [](CSiltaNetwork& n) { n.GetDevice(kLineInSlot)->SetPad(1, 0); },
         Body(10, GainWriteMessage{kLineInSlot, 1, 12, 1}), {PostMessageId::ChannelSettingsChanged, kLineInSlot, 1},
         [](CSiltaNetwork& n) {
             // The gain of 12 is taken while PAD stays 0, although the body carries a 1 for it.
             // The same message on the mic input in the row above does change PAD.
             EXPECT_EQ(n.GetDevice(kLineInSlot)->GetGain(1), 12);
             EXPECT_EQ(n.GetDevice(kLineInSlot)->GetPad(1), 0);
         }},
        {"gain over a pending gain edit",
         [&](CSiltaNetwork& n) {
             // One flag covers both gain and PAD. The pending pair is 40 and 0, the echo brings 25
             // and 1, and neither half may get through; PAD 1 beside gain 40 would be a mix that
             // nobody set.
             mic(n).SetGain(2, 40);
             mic(n).SetPad(2, 0);
             mic(n).SetFlags(2, kChannelFlagGainPad);
         },
         Body(10, GainWriteMessage{kMicSlot, 2, 25, 1}), {PostMessageId::ChannelSettingsChanged, kMicSlot, 2},
         [&](CSiltaNetwork& n) {
             EXPECT_EQ(mic(n).GetGain(2), 40);
             EXPECT_EQ(mic(n).GetPad(2), 0);
         }},
        {"phantom", none, Body(31, PhantomWriteMessage{kMicSlot, 4, 1}),
         {PostMessageId::ChannelSettingsChanged, kMicSlot, 4},
         [&](CSiltaNetwork& n) { EXPECT_EQ(mic(n).GetPhantom(4), 1); }},
        {"phantom over a pending phantom edit", [&](CSiltaNetwork& n) { mic(n).SetFlags(4, kChannelFlagPhantom); },
         Body(31, PhantomWriteMessage{kMicSlot, 4, 1}), {PostMessageId::ChannelSettingsChanged, kMicSlot, 4},
         [&](CSiltaNetwork& n) { EXPECT_EQ(mic(n).GetPhantom(4), 0); }},
        {"name", none, Body(36, NameWriteMessage{kMicSlot, 5, u"Snare"}),
         {PostMessageId::ChannelNameChanged, kMicSlot, 5},
         [&](CSiltaNetwork& n) { EXPECT_EQ(mic(n).GetName(5), u"Snare"); }},
        {"name over a pending name edit",
         [&](CSiltaNetwork& n) {
             // Unlike the phantom and video rows, this one has a value of its own, so the check
             // tells "Mine" kept from a name merely left empty.
             mic(n).SetName(5, u"Mine");
             mic(n).SetFlags(5, kChannelFlagName);
         },
         Body(36, NameWriteMessage{kMicSlot, 5, u"Snare"}), {PostMessageId::ChannelNameChanged, kMicSlot, 5},
         [&](CSiltaNetwork& n) { EXPECT_EQ(mic(n).GetName(5), u"Mine"); }},
        {"routing", none, Body(11, AudioOutputMapWriteMessage{kLineOutSlot, 3, {kMicSlot, 6}}),
         {PostMessageId::ChannelSourceChanged, kLineOutSlot, 3},
         [](CSiltaNetwork& n) {
             CSiltaChannelSource source;
             n.GetDevice(kLineOutSlot)->GetSource(3, source);
             EXPECT_EQ(source, (CSiltaChannelSource{kMicSlot, 6}));
         }},
        {"routing over a pending routing edit",
         [](CSiltaNetwork& n) {
             // The pending source is slot 1, channel 1 and the echo offers slot 3, channel 6, so
             // the two can't be confused in the check.
             n.GetDevice(kLineOutSlot)->SetSource(3, {kLineInSlot, 1});
             n.GetDevice(kLineOutSlot)->SetFlags(3, kChannelFlagSource);
         },
         Body(11, AudioOutputMapWriteMessage{kLineOutSlot, 3, {kMicSlot, 6}}),
         {PostMessageId::ChannelSourceChanged, kLineOutSlot, 3},
         [](CSiltaNetwork& n) {
             CSiltaChannelSource source;
             n.GetDevice(kLineOutSlot)->GetSource(3, source);
             EXPECT_EQ(source, (CSiltaChannelSource{kLineInSlot, 1}));
         }},
        {"video routing", none, Body(56, VideoOutputMapWriteMessage{kVideoSlot, 10, 2}),
         {PostMessageId::VideoSourceChanged, kVideoSlot, 10},
         [&](CSiltaNetwork& n) { EXPECT_EQ(video(n).GetSource(10), 2); }},
        {"video routing over a pending edit", [&](CSiltaNetwork& n) { (void)video(n).SetFlags(10, kVideoFlagSource); },
         Body(56, VideoOutputMapWriteMessage{kVideoSlot, 10, 2}), {PostMessageId::VideoSourceChanged, kVideoSlot, 10},
         [&](CSiltaNetwork& n) { EXPECT_EQ(video(n).GetSource(10), -1); }},
        {"video name", none, Body(57, NameWriteMessage{kVideoSlot, 3, u"Cam 3"}),
         {PostMessageId::VideoNameChanged, kVideoSlot, 3},
         [&](CSiltaNetwork& n) { EXPECT_EQ(video(n).GetName(3), u"Cam 3"); }},
        {"video name over a pending edit", [&](CSiltaNetwork& n) { (void)video(n).SetFlags(3, kVideoFlagName); },
         Body(57, NameWriteMessage{kVideoSlot, 3, u"Cam 3"}), {PostMessageId::VideoNameChanged, kVideoSlot, 3},
         [&](CSiltaNetwork& n) { EXPECT_EQ(video(n).GetName(3), u""); }},
        {"the end of online mode, with request 3's status", none, {3, 0}, {PostMessageId::OnlineModeEnded, 0, 0},
         none},
    };
    // A new session for each row keeps flags, values and posts of one case out of the next.
    for (const EchoRow& row : rows) {
        SCOPED_TRACE(row.what);
        OnlineSession s;
        {
            // This scope gives the lock back before Deliver, which waits for a post that comes
            // after the receiving side has worked on the same network.
            CSiltaNetworkLock lock(s.network);
            // The model is changed directly and not through s.Edit, so no WakeUp follows that
            // would send the flagged edit and clear the way for the echo.
            row.before(s.network);
        }
        const auto post = s.Deliver(row.body);
        ASSERT_TRUE(post);
        EXPECT_EQ(*post, row.post);
        // Declared after `s`, so it is destroyed first: the lock is free again before the session
        // is torn down at the end of the round.
        CSiltaNetworkLock lock(s.network);
        row.after(s.network);
    }
}

// A rename typed key by key goes out once per key, and the server returns each to every
// client, its sender too, in the order it ran them. Echoes that come back late, older
// ones of this client's and another client's run before its newest, leave the name being
// typed; the last of its own lands, and so does a later rename by another client.
// Steps: "+name" an edit to name, read off the wire; "=name" an echo of a rename to
// name; then the model's name after it.
struct RenameStep {
    // The first character says what happens, the rest is the name: "+Vo" types Vo, "=Vo" delivers
    // an echo of Vo.
    std::u16string step;
    std::u16string model;
};
// What arrives after the edits and before the first echo.
enum class Replacing { kNothing, kUpdate, kFullNetwork };
// The steps of a row run in order on one session and one channel, so each expected name depends on
// all the steps before it.
struct RenameRow {
    const char* what;
    bool video;
    bool mayRename;  // the account's local-settings right on the slot
    Replacing replaced;
    std::vector<RenameStep> steps;
};

// In the first row V, Vo and Vox go out. The echoes of V and Vo each settle one of them and leave
// Vox showing; the echo of Vox settles the last, so Keys, which comes next, is taken. In the third
// row the second "=V" arrives when just Vo is still out: it settles nothing, and the name stays Vo
// until its own echo comes.
TEST(SessionProcess, EchoesOfRenamesStillOutLeaveTheNameBeingTyped) {
    const RenameRow rows[] = {
        {"three out, then another client's later rename", false, true, Replacing::kNothing,
         {{u"+V", u"V"}, {u"+Vo", u"Vo"}, {u"+Vox", u"Vox"}, {u"=V", u"Vox"}, {u"=Vo", u"Vox"}, {u"=Vox", u"Vox"},
          {u"=Keys", u"Keys"}}},
        {"another client's run between this client's", false, true, Replacing::kNothing,
         {{u"+V", u"V"}, {u"+Vo", u"Vo"}, {u"=V", u"Vo"}, {u"=Lead", u"Vo"}, {u"+Vox", u"Vox"}, {u"=Vo", u"Vox"},
          {u"=Vox", u"Vox"}}},
        {"another client's with the text of this client's oldest", false, true, Replacing::kNothing,
         {{u"+V", u"V"}, {u"+Vo", u"Vo"}, {u"=V", u"Vo"}, {u"=V", u"Vo"}, {u"=Vo", u"Vo"}}},
        {"video names", true, true, Replacing::kNothing,
         {{u"+C", u"C"}, {u"+Ca", u"Ca"}, {u"=C", u"Ca"}, {u"+Cam", u"Cam"}, {u"=Lead", u"Cam"}, {u"=Ca", u"Cam"},
          {u"=Cam", u"Cam"}, {u"=Keys", u"Keys"}}},
        {"an account the server drops renames of counts none out", false, false, Replacing::kNothing,
         {{u"+V", u"V"}, {u"=Lead", u"Lead"}}},
        {"a replacing update keeps the renames still out", false, true, Replacing::kUpdate,
         {{u"+V", u"V"}, {u"+Vo", u"Vo"}, {u"=V", u"Vo"}, {u"=Vo", u"Vo"}, {u"=Keys", u"Keys"}}},
        {"so does the whole network", false, true, Replacing::kFullNetwork,
         {{u"+V", u"V"}, {u"+Vo", u"Vo"}, {u"=V", u"Vo"}, {u"=Vo", u"Vo"}, {u"=Keys", u"Keys"}}},
    };
    constexpr int kChannel = 2;
    for (const RenameRow& row : rows) {
        SCOPED_TRACE(row.what);
        OnlineSession s;
        CSiltaPrivileges account;
        account.category = CSiltaPrivileges::kUser;
        // One bit per slot: 1 << 3 | 1 << 4 gives 24, the right on the mic and the video slot
        // together. Without the right the edit is still sent, but it isn't counted as out, so the
        // next echo, Lead, replaces V at once.
        if (row.mayRename) account.localSettingsMask = 1u << kMicSlot | 1u << kVideoSlot;
        // Set before the first step, since the account's right decides how the renames that follow
        // are counted.
        s.server.SetPrivileges(account);
        const uint8_t slot = row.video ? kVideoSlot : kMicSlot;
        // Both codes carry the same message type, so one body serves for the frame read off the
        // wire and for the echo pushed back.
        const uint8_t code = row.video ? 57 : 36;
        // The post is the same whether the echoed name is taken or held back.
        const PostedMessage hint{row.video ? PostMessageId::VideoNameChanged : PostMessageId::ChannelNameChanged,
                                 slot, kChannel};
        const auto name = [&](CSiltaNetwork& n) {
            const CSiltaDevice& d = *n.GetDevice(slot);
            return row.video ? d.Video().GetName(kChannel) : d.GetName(kChannel);
        };
        // True from an edit until the replacement has been delivered, so a row gets one
        // replacement between its edits and its first echo, and none before the later echoes.
        bool edited = false;
        for (const RenameStep& step : row.steps) {
            // The step is narrowed to plain chars for the trace, which works because the step
            // texts are ASCII.
            SCOPED_TRACE(std::string(step.step.begin(), step.step.end()));
            const std::u16string text = step.step.substr(1);
            if (step.step[0] == u'+') {
                // Name and flag change under one lock, so the push thread can't see the flag with
                // the old name.
                s.Edit([&](CSiltaNetwork& n) {
                    CSiltaDevice& d = *n.GetDevice(slot);
                    if (row.video) {
                        // A failed ASSERT in here leaves the lambda, not the test; the test then
                        // stops at the frame comparison after the edit.
                        ASSERT_TRUE(d.Video().SetName(kChannel, text) && d.Video().SetFlags(kChannel, kVideoFlagName));
                    } else {
                        d.SetName(kChannel, text);
                        d.SetFlags(kChannel, kChannelFlagName);
                    }
                });
                // Reading the frame before the next step also keeps the renames apart. If V and Vo
                // were typed without waiting, one flag could cover both and a single frame with Vo
                // would go out, leaving a different number of echoes to expect. When no frame
                // comes, Read returns an empty optional, which compares unequal to the body.
                ASSERT_EQ(s.peer.Read(), Body(code, NameWriteMessage{slot, kChannel, text}));
                edited = true;
            } else {
                if (row.replaced != Replacing::kNothing && edited) {
                    // The replacement holds the same devices but sets no names. The row still
                    // expects Vo after the next echo, so both the typed name and the count of
                    // renames still out have to outlive the replaced devices.
                    CSiltaNetwork server;
                    FillSessionNetwork(server, true);
                    server.structureChanged = 1;
                    const auto post = s.Deliver(row.replaced == Replacing::kUpdate ? UpdateBody(server)
                                                                                   : FullNetworkBody(server));
                    ASSERT_TRUE(post);
                    // Both ways of replacing post a 1 here: the update because structureChanged
                    // was set, the whole network under its own code.
                    ASSERT_EQ(*post, (PostedMessage{PostMessageId::NetworkChanged, 1, 0}));
                    edited = false;
                }
                // The body holds slot, channel and text but no sender. Another client's Lead looks
                // just like an echo of this client's own, so text and order are all the session
                // has to tell them apart.
                const auto post = s.Deliver(Body(code, NameWriteMessage{slot, kChannel, text}));
                ASSERT_TRUE(post);
                EXPECT_EQ(*post, hint);
            }
            // Checked after each step, not just at the end, since a name overwritten by one echo
            // could be put right by a later one. The lock ends with the step, before the next edit
            // takes it.
            CSiltaNetworkLock lock(s.network);
            EXPECT_EQ(name(s.network), step.model);
        }
    }
}

TEST(SessionProcess, ABodyThatCannotBeUsedEndsTheReceiveLoopWithOneConnectionLost) {
    // The message loses its last byte, but Push still wraps it in a whole frame. What fails is
    // reading the message, not receiving the frame.
    std::vector<uint8_t> cut = Body(36, NameWriteMessage{kMicSlot, 0, u"Name"});
    cut.pop_back();
    const struct {
        const char* what;
        std::vector<uint8_t> body;
    } rows[] = {
        {"slot 24", Body(10, GainWriteMessage{24, 0, 10, 0})},
        {"an empty slot", Body(10, GainWriteMessage{kEmptySlot, 0, 10, 0})},
        {"slot 255", Body(57, NameWriteMessage{255, 0, u"x"})},
        {"a name cut short", cut},
        {"an unknown code", {12, kMicSlot}},
        {"an update cut short", {4, 0, 1}},
        {"an emulation answer without its slot", {55}},
        {"an emulation setup cut short", {55, kMicSlot, 1, 2}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        OnlineSession s;
        // Each body goes to a fresh session, because the first bad one ends the receive loop.
        const auto post = s.Deliver(row.body);
        ASSERT_TRUE(post);
        EXPECT_EQ(post->id, PostMessageId::ConnectionLost);
        // The loop has ended: a later echo is not applied.
        (void)s.peer.Push(Body(36, NameWriteMessage{kMicSlot, 0, u"Late"}));
        // Stopping before the queue is drained means no post can still be on its way, so an empty
        // queue proves there was one ConnectionLost and no second one, not even from Stop.
        s.session.Stop();
        EXPECT_TRUE(s.posts.Drain().empty());
        // This covers two things: the late echo was not applied, and in the row with the cut name,
        // which aims at the same channel, no part of "Name" was left behind.
        EXPECT_EQ(s.network.GetDevice(kMicSlot)->GetName(0), u"");
    }
}

TEST(SessionProcess, NetworkUpdatesPostTheirStructureByteAndMoveTheTrackerAlong) {
    // The session starts in the state `clientOnline`, then gets an update from a network in the
    // state `serverOnline`. A log line is expected where the two differ.
    struct Row {
        const char* what;
        bool clientOnline, serverOnline, replaces;
        std::vector<std::u16string> logged;
    };
    const Row rows[] = {
        {"still online", true, true, false, {}},
        {"online to offline", true, false, false, {u"Online mode disabled."}},
        {"offline to online, replacing the structure", false, true, true, {u"Online mode enabled."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OnlineSession s(row.clientOnline);
        (void)s.LogTexts();
        CSiltaNetwork server;
        FillSessionNetwork(server, row.serverOnline);
        // This byte travels in the update and must come back twice, in the post's wparam and from
        // GetStructureChanged. It is independent of the online state, as the second row shows: it
        // goes offline with the structure kept.
        server.structureChanged = row.replaces ? 1 : 0;
        const auto post = s.Deliver(UpdateBody(server));
        ASSERT_TRUE(post);
        EXPECT_EQ(*post, (PostedMessage{PostMessageId::NetworkChanged, row.replaces ? 1 : 0, 0}));
        EXPECT_EQ(s.session.GetStructureChanged(), row.replaces ? 1 : 0);
        std::vector<std::u16string> logged = s.LogTexts();
        // Trimmed just for rows that expect a line. Where none is expected the whole log is
        // compared, so a stray message still fails the row.
        if (!row.logged.empty()) {
            ASSERT_FALSE(logged.empty());
            logged.resize(1);  // the devices found follow "Online mode enabled."
        }
        EXPECT_EQ(logged, row.logged);
        CSiltaNetworkLock lock(s.network);
        EXPECT_EQ(s.network.online, row.serverOnline ? 1 : 0);
    }
}

// The session network named `name`, with a device in slot 0 besides, as notification 41.
std::vector<uint8_t> NamedFullNetworkBody(const char16_t* name) {
    CSiltaNetwork source;
    // FillSessionNetwork takes the lock itself, and so does FullNetworkBody below; the lock here
    // is held between the two calls, not across them.
    FillSessionNetwork(source, true);
    {
        CSiltaNetworkLock lock(source);
        source.name = name;
        // The session's own network leaves slot 0 empty, so a device there shows that the model
        // came from this body.
        EXPECT_TRUE(source.SetDevice(5, 0));
    }
    return FullNetworkBody(source);
}

// The failing case must leave the old model untouched, name and slots alike, and not a half-read
// mixture.
TEST(SessionProcess, AFullNetworkReplacesTheModelOnlyWhenItReadsWhole) {
    const std::vector<uint8_t> whole = NamedFullNetworkBody(u"Cut");
    // Keeps `end() - 3` within the vector.
    ASSERT_GT(whole.size(), 3u);
    // Cut at the very end, so nearly everything reads well before the failure. A reader that
    // filled the live model as it went would already have changed it, and the name "Cut" or the
    // device in slot 0 could show.
    const std::vector<uint8_t> cut(whole.begin(), whole.end() - 3);
    const struct {
        const char* what;
        std::vector<uint8_t> body;
        PostMessageId post;
        std::u16string name;
    } rows[] = {
        {"whole", NamedFullNetworkBody(u"Other"), PostMessageId::NetworkChanged, u"Other"},
        {"cut short", cut, PostMessageId::ConnectionLost, u"Siltavox"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        OnlineSession s;
        const auto post = s.Deliver(row.body);
        ASSERT_TRUE(post);
        EXPECT_EQ(post->id, row.post);
        if (row.post == PostMessageId::NetworkChanged) {
            EXPECT_EQ(post->wparam, 1);
        }
        CSiltaNetworkLock lock(s.network);
        EXPECT_EQ(s.network.name, row.name);
        // Slot 0 is filled exactly when the network was taken: present after the whole body, still
        // empty after the cut one.
        EXPECT_EQ(s.network.GetDevice(0) != nullptr, row.post == PostMessageId::NetworkChanged);
    }
}

TEST(SessionProcess, LostClientsAndEmulationAnswersAreLogged) {
    const std::u16string kNotSaved = u"The server could not save its configuration.";
    const std::u16string kHeld = u"The server holds the change only until it stops.";
    const std::u16string kDiskFull = u"The disk of the server's data folder is full.";
    const std::u16string kFolder = u"A folder stands in the place of the configuration script Silta.tqs.";
    // Builds one log entry per line, in the order given. The lines are taken by value so that each
    // can be moved into its entry.
    const auto Warnings = [](std::vector<std::u16string> lines) {
        std::vector<CSiltaLogMessage> logged;
        for (std::u16string& line : lines) logged.push_back({std::move(line), u"Warning", 1});
        return logged;
    };
    CSiltaEmulationModeSetup setup;
    setup.brand = 2;
    setup.channelGroup = 1;
    // Server Online's 4 as the server copies it when a device joins with a setup of its
    // own: the scan state holds that device alone.
    const auto keptOffline = [] {
        // Built by a lambda that is called on the spot, so the finished body can stand in the
        // table like the literal ones.
        CSiltaNetworkScanState state;
        InitNetworkScanState(state);
        // Records count from 0 while the log counts devices from 1: index 2 is the "ID 3" of the
        // expected warning, and type 31 gives its Q2R-8LineOut.
        CSiltaDeviceScanRecord& joined = state.records[2];
        joined.present = 1;
        joined.typeCode = 31;
        joined.firmwareRevision = 221;
        // This is what brings the line about a system setup conflict and the advice after it.
        joined.systemSetupAgrees = 0;
        joined.ports = {};  // a scan found its cards (the reset leaves four unread)
        // Code 34 and status 4 come first, with the scan state right behind them. The later row
        // that sends just these two bytes expects the text of error 26 instead.
        std::vector<uint8_t> body{34, 4};
        CSiltaDataBuffer data;
        EXPECT_TRUE(WriteNetworkScanState(data, state));
        body.insert(body.end(), data.Bytes().begin(), data.Bytes().end());
        return body;
    }();
    // In {3, 43, 4, 0} the code is 3 and 43 says the configuration wasn't saved; 4 picks the
    // disk-full line, where 7 picks the folder line, and the last byte is the status of the
    // request itself. With 0 there the three lines are warnings. With 20 they become errors and
    // the text of error 20 follows as a fourth. With 32 its text is added, but all stay warnings.
    const struct {
        const char* what;
        std::vector<uint8_t> body;
        std::vector<CSiltaLogMessage> logged;
    } rows[] = {
        {"a lost client", Body(54, LostConnectionNotification{u"bob", {192, 168, 1, 20}}),
         {{u"Connection to bob at 192.168.1.20 was lost.", u"Error", 1}}},
        {"a refused emulation write", {55, 9},
         {{u"Writing device emulation mode setup failed. " + std::u16string(GetErrorMessage(9)), u"Error", 1}}},
        {"an emulation write for an empty slot", Body(55, EmulationModeSetupOnlineWriteMessage{kEmptySlot, setup}),
         {{u"Device is not available for processing device emulation mode setup.", u"Error", 1}}},
        {"an emulation echo", Body(55, EmulationModeSetupOnlineWriteMessage{kMicSlot, setup}), {}},
        // A reply the server copies to the online consoles: a failure is said as its asker is
        // told, a line an entry (a row shows one line), what cannot be kept first.
        {"a stop by 3 that could not save", {3, 43, 4, 0}, Warnings({kNotSaved, kHeld, kDiskFull})},
        {"a stop by 3 that failed", {3, 20}, {{std::u16string(GetErrorMessage(20)), u"Error", 1}}},
        {"a stop by 35 that could not save", {35, 43, 7, 0}, Warnings({kNotSaved, kHeld, kFolder})},
        {"a stop by 3 that could not save nor write the devices", {3, 43, 7, 20},
         {{kNotSaved, u"Error", 1}, {kHeld, u"Error", 1}, {kFolder, u"Error", 1},
          {std::u16string(GetErrorMessage(20)), u"Error", 1}}},
        {"going online where nothing is kept", {2, 43, 4, 0}, Warnings({kNotSaved, kHeld, kDiskFull})},
        {"a Send offline that could not be saved", {7, 43, 4, 32},
         Warnings({kNotSaved, kHeld, kDiskFull, u"Server is found offline. Only server configuration was updated."})},
        {"a Send All that could not be saved", {40, 43, 4, 0}, Warnings({kNotSaved, kHeld, kDiskFull})},
        {"a copy cut short", {35, 43}, {{std::u16string(GetErrorMessage(26)), u"Error", 1}}},
        {"a device kept offline for its own system setup (34)", keptOffline,
         Warnings({u"ID 3-Q2R-8LineOut is on the ring but kept offline.",
                   u"There is system setup conflict in the network.", u"Use Local Settings or Send All to fix."})},
        {"a 34 without its scan state", {34, 4}, {{std::u16string(GetErrorMessage(26)), u"Error", 1}}},
        {"a stop by 35 that saved", {35, 0}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        OnlineSession s;
        (void)s.log.TakeAll();
        // Pushed without taking a post, since this test judges the log.
        ASSERT_TRUE(s.peer.Push(row.body));
        // Notifications are handled in order: once this one's post came, the row's is done.
        const auto post = s.Deliver({3, 0});
        // The closing {3, 0} must add no line of its own, or the rows that expect an empty log
        // would fail.
        ASSERT_TRUE(post);
        EXPECT_EQ(post->id, PostMessageId::OnlineModeEnded);
        // Compares text, severity and order, so a failure logged as a warning, or two lines joined
        // in one entry, doesn't pass.
        EXPECT_EQ(s.log.TakeAll(), row.logged);
        // Picks out the emulation echo: the other two rows with code 55 expect an error line. An
        // echo for a device that exists is applied without a word, so the model is the place to
        // see it.
        if (row.body.front() == 55 && row.logged.empty()) {
            CSiltaNetworkLock lock(s.network);
            EXPECT_FALSE(EmulationModeSetupDiffers(s.Device(kMicSlot).emulation, setup));
        }
    }
}

}  // namespace
}  // namespace silta::test
