// The document commands that send requests: going online and offline with their
// synchronizing prompt, workstation forms, triggers and views; receive; send and send
// all; server online; and the worker threads' events that take the client offline.

#include <gtest/gtest.h>

#include "client/core/document/document_commands_ids.h"
#include "model/channels/level_settings.h"
#include "tests/client/core/document/document_commands_fixture.h"

namespace silta::test {
namespace {

// One run of the online command. The sent list holds the first byte of each request in order, and
// hints holds the view updates expected from the document.
struct GoingOnlineCase {
    const char* what;
    bool workstation;
    bool modified;                        // the document holds changes before
    std::vector<ScriptedPeer::Answer> answers;
    std::vector<int> sent;
    bool online;
    std::vector<uint32_t> hints;
};

TEST_F(DocumentCommandsTest, GoingOnline) {
    // Code 2 asks to go online and code 50 sends the network ahead of it in workstation mode. Hint
    // 4 appears once code 2 has been answered, even with a refusal, but not when the command ends
    // earlier at the prompt or at a refused 50.
    const GoingOnlineCase cases[] = {
        {"accepted", false, false, {OnlineReply()}, {2}, true, {4}},
        {"refused: still marked modified with hint 4", false, false, {OnlineReply(5)}, {2}, false, {4}},
        {"Cancel at the synchronizing prompt sends nothing", false, true, {}, {}, false, {}},
        {"workstation: the network goes first", true, false, {Reply(50, 0), OnlineReply()}, {50, 2}, true, {4}},
        {"workstation: a refused 50 sends no 2", true, false, {Reply(50, 5)}, {50}, false, {}},
    };
    for (const GoingOnlineCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own peer, so its request list starts empty and unused answers can't
        // leak into the next case.
        ScriptedPeer fresh;
        server.SetAddress(u"127.0.0.1", fresh.Port());
        fresh.Script(c.answers);
        // The command is a toggle, so the session must be off here or the call would go offline
        // instead.
        session.running = false;
        options.WorkstationMode = c.workstation;
        // Unsaved changes are what bring up the prompt. The modified case leaves docHost.answers
        // alone and so relies on the reply the recording host gives when nothing is scripted.
        docHost.modified = c.modified;
        docHost.hints.clear();
        docHost.questions.clear();
        host.events.clear();

        Commands().OnOnlineMode();

        // In the cancelled case this waits for zero answers, and the comparison below then expects
        // an empty list.
        EXPECT_TRUE(fresh.WaitForAnswered(c.sent.size()));
        std::vector<int> sent;
        for (const auto& body : fresh.Requests()) sent.push_back(body.at(0));
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(session.running, c.online);
        EXPECT_EQ(docHost.hints, c.hints);
        EXPECT_EQ(doc.synchronizing, 0u) << "synchronizing ends with the command however it ends";
        EXPECT_EQ(docHost.questions.size(), c.modified ? 1u : 0u);
        EXPECT_EQ(host.events.empty(), !c.online) << "triggers open only once online";
        if (c.online) {
            // The name "Stage" shows that the reply's network replaced "Mine", and the privileges
            // come from the same reply but are kept in the server object.
            CSiltaNetworkLock lock(doc.network);
            EXPECT_EQ(doc.network.name, u"Stage");
            EXPECT_EQ(server.Privileges(), ServerPrivileges());
        }
        // Stops the fake directly rather than through the command, so no offline events or hints
        // are recorded.
        session.Stop();  // back offline for the next case
    }
}

TEST_F(DocumentCommandsTest, GoingOnlineInWorkstationModeSendsTheNetworkWithoutAnswers) {
    options.WorkstationMode = 1;
    // Without a connection point the last byte of the request is 0, which the final check depends
    // on.
    doc.network.connectionPointPresent = 0;
    peer.Script({Reply(50, 0), OnlineReply()});
    Commands().OnOnlineMode();
    // Index 0 is the request with code 50, and the code 2 request follows at index 1.
    const std::vector<uint8_t> rest = SentRest(0);
    // flags, absent-devices mode 255 and remember 0, the network, then no setup, map,
    // answer or connection point.
    ASSERT_GE(rest.size(), 7u);
    EXPECT_EQ(rest[1], 255);
    EXPECT_EQ(rest[2], 0);
    // The network in the middle has no length known to the test, so these four bytes are taken
    // from the end. The minimum of 7 is three leading bytes plus these four, which keeps the two
    // parts from overlapping.
    EXPECT_EQ(std::vector<uint8_t>(rest.end() - 4, rest.end()), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST_F(DocumentCommandsTest, AutoClearLogClearsBeforeTheRequests) {
    options.AutoClearLog = 1;
    peer.Script({OnlineReply()});
    Commands().OnOnlineMode();
    ASSERT_FALSE(host.events.empty());
    // Only the first event matters here, because opening the triggers adds more events after it.
    EXPECT_EQ(host.events.front(), "clear log");
}

TEST_F(DocumentCommandsTest, TriggerFailuresAreReportedAndTheClientStaysOnline) {
    struct Case {
        bool port, midi;
        std::u16string_view text;  // empty: no message
    };
    // The text depends on which of the two opens failed: one constant for the port, one for MIDI
    // and a third for both, so a double failure gives one message and not two.
    const Case cases[] = {{true, true, {}},
                          {false, true, kRs232TriggersFailed},
                          {true, false, kMidiTriggersFailed},
                          {false, false, kBothTriggersFailed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.port << c.midi);
        ScriptedPeer fresh;
        server.SetAddress(u"127.0.0.1", fresh.Port());
        fresh.Script({OnlineReply()});
        host.portOpens = c.port;
        host.midiOpens = c.midi;
        docHost.messages.clear();
        // The previous pass may have left the document modified, which would bring up the
        // synchronizing prompt and stop this pass before any request.
        docHost.modified = false;
        session.running = false;

        Commands().OnOnlineMode();

        EXPECT_TRUE(session.running);
        if (c.text.empty()) {
            EXPECT_TRUE(docHost.messages.empty());
        } else {
            // Stops the test unless there is exactly one message, so the indexing below can't run
            // past the end.
            ASSERT_EQ(docHost.messages.size(), 1u);
            EXPECT_EQ(docHost.messages[0].text, c.text);
            EXPECT_EQ(docHost.messages[0].icon, DocumentMessageIcon::kWarning);
        }
    }
}

// A dialog whose answer to HasChanges() is fixed and whose destruction is counted outside it, so
// the test can still check the count after the object is gone.
class FakeAutocalibrate : public ISiltaAutocalibrateDialog {
public:
    FakeAutocalibrate(bool changes, int& destroyed) : changes_(changes), destroyed_(destroyed) {}
    ~FakeAutocalibrate() override { ++destroyed_; }
    bool HasChanges() const override { return changes_; }

private:
    bool changes_;
    int& destroyed_;
};

TEST_F(DocumentCommandsTest, GoingOfflineClosesTriggersAndDialogThenStopsBeforeTheViews) {
    int destroyed = 0;
    // Set before GoOnline(), because that call is what first builds the command object from
    // dialogs.
    dialogs.autocalibrate = [&](CSiltaAutocalibrateSetup&, CSiltaNetwork&, CSiltaDocTqs&) {
        return std::make_unique<FakeAutocalibrate>(true, destroyed);
    };
    GoOnline();
    Commands().OnAutocalibrate();
    ASSERT_TRUE(Commands().HasAutocalibrateDlg());
    // Cleared so that a true value afterwards must come from going offline with the dialog open.
    docHost.modified = false;
    const size_t sentBefore = peer.Requests().size();

    Commands().OnOnlineMode();

    EXPECT_FALSE(session.running);
    // Both triggers close before the session stops. The dialog leaves no event, so the counter
    // below checks its closing.
    EXPECT_EQ(host.events, (std::vector<std::string>{"close port", "close midi", "stop"}));
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(Commands().HasAutocalibrateDlg());
    EXPECT_TRUE(docHost.modified) << "the dialog's changes are kept";
    EXPECT_EQ(docHost.hints, (std::vector<uint32_t>{1, 20}));
    EXPECT_EQ(peer.Requests().size(), sentBefore) << "not in workstation mode: nothing sent";
}

TEST_F(DocumentCommandsTest, GoingOfflineInWorkstationModeIgnoresARefusedServerOffline) {
    options.WorkstationMode = 1;
    // The answer for code 50 is queued first, and GoOnline() adds the one for code 2 behind it,
    // matching the order of the requests.
    peer.Script({Reply(50, 0)});
    GoOnline();
    // Status 5 refuses code 35, yet the session must still stop and the same hints 1 and 20 must
    // follow as outside workstation mode.
    peer.Script({Reply(35, 5)});
    Commands().OnOnlineMode();
    EXPECT_EQ(SentCodes(3), (std::vector<int>{50, 2, 35}));
    EXPECT_FALSE(session.running);
    EXPECT_EQ(docHost.hints, (std::vector<uint32_t>{1, 20}));
}

// The code serves twice: it builds the scripted reply and it is the request code expected from the
// command, 6 normally and 49 in workstation mode.
struct ReceiveCase {
    const char* what;
    bool workstation;
    uint8_t status;
    int code;
};

TEST_F(DocumentCommandsTest, ReceiveReplacesTheNetworkOnlyOnSuccessButAlwaysMarksModified) {
    const ReceiveCase cases[] = {
        {"read", false, 0, 6}, {"refused read", false, 5, 6}, {"workstation read", true, 0, 49},
        {"refused workstation read", true, 5, 49}};
    for (const ReceiveCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPeer fresh;
        server.SetAddress(u"127.0.0.1", fresh.Port());
        fresh.Script({NetworkReplyOf(uint8_t(c.code), c.status)});
        options.WorkstationMode = c.workstation;
        {
            // The inner scope releases the lock before OnReceive() runs. The name is put back each
            // time because a successful case leaves "Stage" behind.
            CSiltaNetworkLock lock(doc.network);
            doc.network.name = u"Mine";
        }
        // An unmodified document skips the prompt, so every case reaches the server.
        docHost.modified = false;
        docHost.hints.clear();

        Commands().OnReceive();

        ASSERT_TRUE(fresh.WaitForAnswered(1));
        ASSERT_EQ(fresh.Requests().size(), 1u);
        EXPECT_EQ(fresh.Requests()[0].at(0), c.code);
        // Holds for refusals too: with status 5 the name stays "Mine", but the document is still
        // marked modified and hint 4 is still sent.
        EXPECT_TRUE(docHost.modified);
        EXPECT_EQ(docHost.hints, (std::vector<uint32_t>{4}));
        EXPECT_EQ(doc.synchronizing, 0u);
        CSiltaNetworkLock lock(doc.network);
        EXPECT_EQ(doc.network.name, c.status == 0 ? u"Stage" : u"Mine");
    }
}

TEST_F(DocumentCommandsTest, ReceiveCancelledAtThePromptSendsNothing) {
    // Both lines are needed: the change brings up the prompt and the scripted answer cancels it
    // before a request is made.
    docHost.modified = true;
    docHost.answers = {DocumentAnswer::kCancel};
    Commands().OnReceive();
    EXPECT_TRUE(peer.Requests().empty());
    EXPECT_TRUE(docHost.hints.empty());
    EXPECT_EQ(doc.synchronizing, 0u);
}

struct SendCase {
    bool all;
    bool workstation;
    bool yes;
    int code;  // -1: nothing sent
};

TEST_F(DocumentCommandsTest, SendAsksThenWritesTheNetworkInItsForm) {
    // Four request codes cover the two choices: 7 for send, 40 for send all, 48 and 51 for the
    // same two in workstation mode. The last two cases answer no.
    const SendCase cases[] = {{false, false, true, 7}, {true, false, true, 40}, {false, true, true, 48},
                              {true, true, true, 51},  {false, false, false, -1}, {true, true, false, -1}};
    for (const SendCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.all << c.workstation << c.yes);
        ScriptedPeer fresh;
        server.SetAddress(u"127.0.0.1", fresh.Port());
        if (c.code >= 0) fresh.Script({Reply(uint8_t(c.code), 0)});
        options.WorkstationMode = c.workstation;
        host.yes = c.yes;
        host.asked.clear();
        docHost.hints.clear();

        // OnCommand() returns true even when the user declines, because the result tells that the
        // command was handled, not that something was sent.
        EXPECT_TRUE(Commands().OnCommand(c.all ? kCmdSendAll : kCmdSend));

        EXPECT_EQ(host.asked, (std::vector<std::u16string>{std::u16string(kSendQuestion)}));
        if (c.code >= 0) {
            ASSERT_TRUE(fresh.WaitForAnswered(1));
            ASSERT_EQ(fresh.Requests().size(), 1u);
            EXPECT_EQ(fresh.Requests()[0].at(0), c.code);
        } else {
            EXPECT_TRUE(fresh.Requests().empty());
        }
        // Sending leaves the document as it was, unlike receiving. The flag is not reset between
        // cases, so a change made by an earlier one would show up here too.
        EXPECT_FALSE(docHost.modified);
        EXPECT_TRUE(docHost.hints.empty());
    }
}

TEST_F(DocumentCommandsTest, ServerOnlineFollowsTheNetworksOnlineByte) {
    GoOnline();  // the server's network arrives online
    // The network from the reply has its online byte at 1, so the command sends 35. With the byte
    // set to 0 below, the same command sends 34.
    peer.Script({Reply(35, 0)});
    EXPECT_TRUE(Commands().OnCommand(kCmdServerOnline));
    {
        CSiltaNetworkLock lock(doc.network);
        doc.network.online = 0;
    }
    peer.Script({Reply(34, 0)});
    EXPECT_TRUE(Commands().OnCommand(kCmdServerOnline));
    EXPECT_EQ(SentCodes(3), (std::vector<int>{2, 35, 34}));
    // Index 2 is the request with code 34, after 2 and 35. Its bytes 1 and 2 hold the same 255 and
    // 0 as in the workstation request with code 50.
    const std::vector<uint8_t> rest = SentRest(2);
    ASSERT_GE(rest.size(), 3u);
    EXPECT_EQ(rest[1], 255);
    EXPECT_EQ(rest[2], 0);
}

TEST_F(DocumentCommandsTest, DisabledCommandsDoNothing) {
    GoOnline();
    host.asked.clear();
    // Send and receive are refused while online, and a refused command returns false before the
    // question is asked.
    EXPECT_FALSE(Commands().OnCommand(kCmdSend));
    EXPECT_FALSE(Commands().OnCommand(kCmdReceive));
    EXPECT_TRUE(host.asked.empty());
    // Workstation mode alone disables this command, as the session is still online from
    // GoOnline().
    options.WorkstationMode = 1;
    EXPECT_FALSE(Commands().OnCommand(kCmdServerOnline));
    EXPECT_EQ(SentCodes(1).size(), 1u) << "only the SetModeOnline of going online";
}

TEST_F(DocumentCommandsTest, ConnectionLostWhileOnlineLogsGoesOfflineThenTells) {
    GoOnline();
    Commands().OnNetworkEvent(kEventConnectionLost);
    EXPECT_FALSE(session.running);
    // The log entry comes before the triggers close and the session stops. The message to the user
    // goes to a different recorder and is checked separately, with its own wording.
    EXPECT_EQ(host.events, (std::vector<std::string>{"log", "close port", "close midi", "stop"}));
    ASSERT_EQ(host.logged.size(), 1u);
    EXPECT_EQ(host.logged[0], (CSiltaLogMessage{u"Connection to server lost.", u"Error", 1}));
    ASSERT_EQ(docHost.messages.size(), 1u);
    EXPECT_EQ(docHost.messages[0].text, u"Connection to server was lost");
    EXPECT_EQ(docHost.messages[0].icon, DocumentMessageIcon::kWarning);
    EXPECT_EQ(docHost.hints, (std::vector<uint32_t>{1, 20}));
}

TEST_F(DocumentCommandsTest, OfflineEventsWhileOfflineDoNothing) {
    // The casts give the list one element type, which the loop needs to deduce it. Going online
    // and offline share one toggle, so an event passed on to it while offline would start a
    // session.
    for (uint32_t code : {uint32_t(kEventConnectionLost), uint32_t(kEventOnlineModeEnded), 3u, 22u}) {
        SCOPED_TRACE(code);
        Commands().OnNetworkEvent(code);
        EXPECT_FALSE(session.running) << "a late event never takes the client online";
        EXPECT_TRUE(host.events.empty());
        EXPECT_TRUE(docHost.messages.empty());
        EXPECT_TRUE(docHost.hints.empty());
        EXPECT_TRUE(peer.Requests().empty());
    }
}

TEST_F(DocumentCommandsTest, OnlineModeEndedByTheServerGoesOffline) {
    GoOnline();
    Commands().OnNetworkEvent(kEventOnlineModeEnded);
    EXPECT_FALSE(session.running);
    EXPECT_EQ(docHost.hints, (std::vector<uint32_t>{1, 20}));
    // Ends like a lost connection, with the same hints, but the user gets no message.
    EXPECT_TRUE(docHost.messages.empty());
}

TEST_F(DocumentCommandsTest, OptionsChangedReapplyLevelsAndTopmostFlags) {
    struct Case {
        uint32_t readouts, sampling, topmost;
        uint8_t threshold, window;
        std::vector<std::string> events;
    };
    // Bit 0 of the topmost flags is for the floaters and bit 1 for the macro buttons. In the last
    // case 1000 is limited to 255 and not cut to its low byte, which would be 232, and a sampling
    // value of 0 is raised to 1.
    const Case cases[] = {
        {5, 7, 0x1, 5, 7, {"floaters topmost", "buttons normal"}},
        {1, 1, 0x2, 1, 1, {"floaters normal", "buttons topmost"}},
        {1000, 0, 0x3, 255, 1, {"floaters topmost", "buttons topmost"}},  // out of the byte's range
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readouts);
        options.OverrangeReadouts = c.readouts;
        options.LevelSampling = c.sampling;
        options.TopmostFlags = c.topmost;
        host.events.clear();
        Commands().OnNetworkEvent(kEventOptionsChanged);
        EXPECT_EQ(GetOverThreshold(), c.threshold);
        EXPECT_EQ(doc.network.levelWindow, c.window);
        EXPECT_EQ(host.events, c.events);
    }
    // The threshold is read without a document, so it is shared by the whole process and would
    // otherwise stay at 255 for later tests. The loop has no ASSERT that could return before this
    // line.
    ResetLevelSettings();
}

}  // namespace
}  // namespace silta::test
