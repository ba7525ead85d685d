/*
 * Runs the document commands end to end: a command goes through the runner installed for the
 * process to a peer on the local machine, and the scripted answer comes back into the document.
 * The flag session.running is shared state: the fake session sets it, while the recording host and
 * the runner's environment read it, so all of them agree on whether the client is online. Tests
 * script the peer first, then call a command, then compare recorded events, hints and request
 * codes. The peer answers separately from the test, so the helpers wait for the expected number of
 * answers before reading requests.
 */
#pragma once
// The document's commands against a scripted server through the process's request
// runner, with a scripted runner UI, a test double for the online session, a recording
// command host and the document's recording window.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/document/document_commands.h"
#include "client/core/document/document_tqs.h"
#include "client/core/runner/runner.h"
#include "model/protocol/replies.h"
#include "tests/client/core/document/document_test_host.h"
#include "tests/client/core/runner/runner_fixture.h"

namespace silta::test {

// A session that runs from a successful Start to Stop.
class CommandsFakeSession : public ISiltaSessionControl {
public:
    bool Start(CSiltaNetwork&, const CSiltaConnectionPoint*, const CSiltaUser&, uint8_t, CSiltaServer&) override {
        running = true;
        return true;
    }
    bool Stop() override {
        running = false;
        return true;
    }
    // Reads the reply to its end and drops the bytes, so a refusal leaves no unread data and no
    // trace in the recorders.
    void ReportRefusal(CSiltaDataBuffer& reply) override {
        uint8_t b = 0;
        while (reply.ReadByte(b)) {
        }
    }
    bool running = false;
};

// Records what the commands ask of the client around the document, in order.
class RecordingCommandHost : public ISiltaDocumentCommandHost {
public:
    // Keeps only a reference, so the session must outlive the host. The fixture declares session
    // before host for this reason.
    explicit RecordingCommandHost(CommandsFakeSession& session) : session_(session) {}
    bool IsOnline() const override { return session_.running; }
    // Stops the shared fake session as well as recording the call, so IsOnline() is false for
    // whatever the command does next.
    void StopSession() override {
        events.push_back("stop");
        session_.Stop();
    }
    void WakeSession() override { events.push_back("wake"); }
    // Only the presence of a plan is recorded, not its values: a plan gives "expect start", an
    // empty optional gives "forget start".
    void ExpectStart(std::optional<CSiltaPlanValues> plan) override {
        events.push_back(plan ? "expect start" : "forget start");
    }
    void ClearLog() override { events.push_back("clear log"); }
    void Log(const CSiltaLogMessage& message) override {
        events.push_back("log");
        logged.push_back(message);
    }
    bool OpenTriggerPort(const CSiltaTriggerSetup&) override {
        events.push_back("open port");
        return portOpens;
    }
    bool OpenTriggerMidiInput(const CSiltaTriggerSetup&) override {
        events.push_back("open midi");
        return midiOpens;
    }
    void CloseTriggerPort() override { events.push_back("close port"); }
    void CloseTriggerMidiInput() override { events.push_back("close midi"); }
    bool FloatersShown() const override { return floatersShown; }
    void HideAllFloaters() override { events.push_back("hide floaters"); }
    void SetFloatersSize(int size) override { events.push_back("floaters size " + std::to_string(size)); }
    void SetFloatersTopmost(bool on) override { events.push_back(on ? "floaters topmost" : "floaters normal"); }
    void SetMacroButtonsTopmost(bool on) override { events.push_back(on ? "buttons topmost" : "buttons normal"); }
    // The view may not outlive the call, so the text is copied before the preset answer is
    // returned.
    bool AskYesNo(std::u16string_view text) override {
        events.push_back("ask");
        asked.emplace_back(text);
        return yes;
    }

    bool portOpens = true;
    bool midiOpens = true;
    bool floatersShown = false;
    bool yes = true;
    std::vector<std::string> events;
    std::vector<CSiltaLogMessage> logged;
    std::vector<std::u16string> asked;

private:
    CommandsFakeSession& session_;
};

// The server's network: a KW57 in slot 0 and a TN6 in slot 1, named "Stage", online.
inline void FillServerNetwork(CSiltaNetwork& n) {
    // ASSERT_TRUE needs a function returning void, so the network is filled through a reference. A
    // failure returns from here only, and the caller carries on.
    CSiltaNetworkLock lock(n);
    ASSERT_TRUE(n.SetDevice(5, 0) && n.SetDevice(1, 1));
    n.name = u"Stage";
    n.online = 1;
}

inline CSiltaPrivileges ServerPrivileges() {
    CSiltaPrivileges p;
    p.category = CSiltaPrivileges::kUser;
    p.gainMask = 0x3;
    return p;
}

// A non-zero status makes a refusal without a body, so OnlineReply(5) is just code 2 with status
// 5. Status 0 carries the network and the privileges.
inline ScriptedPeer::Answer OnlineReply(uint8_t status = 0) {
    if (status != 0) return Reply(2, status);
    CSiltaNetwork network;
    FillServerNetwork(network);
    CSiltaDataBuffer b;
    // The reply points at the local network, so it is turned into bytes before this function
    // returns.
    const SetModeOnlineReply reply{&network, ServerPrivileges()};
    EXPECT_TRUE(reply.Write(b));
    return Reply(2, 0, BytesOf(b));
}

inline ScriptedPeer::Answer NetworkReplyOf(uint8_t code, uint8_t status = 0) {
    if (status != 0) return Reply(code, status);
    CSiltaNetwork network;
    FillServerNetwork(network);
    CSiltaDataBuffer b;
    const NetworkReply reply{&network};
    EXPECT_TRUE(reply.Write(b));
    return Reply(code, 0, BytesOf(b));
}

class DocumentCommandsTest : public ::testing::Test {
protected:
    // Environment() hands out addresses of other members, so runner_ is declared after them and is
    // destroyed before them.
    DocumentCommandsTest() : host(session), runner_(Environment()) {
        server.SetAddress(u"127.0.0.1", peer.Port());
        options.name = u"al";
        options.password = u"pw";
        options.CredentialsKnown = true;
        options.WorkstationMode = 0;
        CSiltaNetworkLock lock(doc.network);
        // The name and the slots 2 and 5 differ from the server's "Stage" with slots 0 and 1, so a
        // test can tell whether the network was replaced.
        doc.network.name = u"Mine";
        EXPECT_TRUE(doc.network.SetDevice(5, 2) && doc.network.SetDevice(5, 5));
    }
    void SetUp() override { SetProcessRequestRunner(&runner_); }
    // The process holds a plain pointer to runner_, so it is cleared before the fixture is
    // destroyed.
    void TearDown() override { SetProcessRequestRunner(nullptr); }

    CSiltaDocumentCommands& Commands() {
        // Built on first use, so a test can fill in dialogs and options beforehand. Later calls
        // return the same object, which keeps state such as an open dialog.
        if (!commands_) commands_ = std::make_unique<CSiltaDocumentCommands>(doc, options, host, dialogs);
        return *commands_;
    }

    // The codes of the requests the peer answered, once `expected` have arrived.
    std::vector<int> SentCodes(size_t expected) {
        EXPECT_TRUE(peer.WaitForAnswered(expected));
        std::vector<int> codes;
        // An empty body becomes -1 instead of being indexed. The list holds every request seen so
        // far, not just the expected number.
        for (const auto& body : peer.Requests()) codes.push_back(body.empty() ? -1 : body[0]);
        return codes;
    }
    // The body after the authorization block of request `n`.
    std::vector<uint8_t> SentRest(size_t n) {
        // The index starts at 0, so request 2 exists only once three have been answered.
        EXPECT_TRUE(peer.WaitForAnswered(n + 1));
        const auto parsed = ParseRequest(peer.Requests().at(n));
        EXPECT_TRUE(parsed.has_value());
        return parsed ? parsed->rest : std::vector<uint8_t>{};
    }
    void GoOnline() {
        peer.Script({OnlineReply()});
        Commands().OnOnlineMode();
        ASSERT_TRUE(session.running);
        // Drops what going online recorded, so later checks see only the next command. The peer's
        // requests are kept, so SentCodes() still begins with those of going online.
        docHost.hints.clear();
        host.events.clear();
    }

    ScriptedPeer peer;
    CSiltaServer server;
    CSiltaOptions options;
    ScriptedUi ui;
    CommandsFakeSession session;
    RecordingCommandHost host;
    RecordingDocumentHost docHost;
    CSiltaDocTqs doc{docHost};
    CSiltaDocumentDialogs dialogs;

private:
    CSiltaRunnerEnvironment Environment() {
        CSiltaRunnerEnvironment env;
        env.options = &options;
        env.server = &server;
        env.session = &session;
        env.ui = &ui;
        // These callbacks read the fixture at the time of the call, so a test may change
        // session.running between commands.
        env.sessionRunning = [this] { return session.running; };
        env.activeNetwork = [this] { return &doc.network; };
        env.markDocumentModified = [this] { docHost.modified = true; };
        return env;
    }

    CSiltaRequestRunner runner_;
    std::unique_ptr<CSiltaDocumentCommands> commands_;
};

}  // namespace silta::test
