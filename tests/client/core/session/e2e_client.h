#pragma once
// A whole client in a test process: its own document, options, server connection,
// request runner and online session, with a scripted UI, and the online session behind
// the document commands as the main window gives it. For end-to-end tests against the
// real server program.

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/core/document/document_commands.h"
#include "client/core/document/document_tqs.h"
#include "client/core/session/log_receiver.h"
#include "client/core/runner/runner.h"
#include "client/core/session/session_online.h"
#include "platform/post_queue.h"
#include "tests/client/core/document/document_test_host.h"
#include "tests/client/core/session/post_waits.h"
#include "tests/client/core/runner/scripted_ui.h"
#include "tests/support/server_settings.h"

namespace silta::test {

// The online session behind the document commands, as the main window gives it.
class SessionCommandHost final : public ISiltaDocumentCommandHost {
public:
    explicit SessionCommandHost(CSiltaSSessionOnline& session) : session_(session) {}
    bool IsOnline() const override { return session_.IsRunning(); }
    void StopSession() override { (void)session_.Stop(); }
    void WakeSession() override { session_.WakeUp(); }
    void ExpectStart(std::optional<CSiltaPlanValues> plan) override { session_.ExpectStart(std::move(plan)); }
    void ClearLog() override {}
    void Log(const CSiltaLogMessage&) override {}
    bool OpenTriggerPort(const CSiltaTriggerSetup&) override { return true; }
    bool OpenTriggerMidiInput(const CSiltaTriggerSetup&) override { return true; }
    void CloseTriggerPort() override {}
    void CloseTriggerMidiInput() override {}
    bool FloatersShown() const override { return false; }
    void HideAllFloaters() override {}
    void SetFloatersSize(int) override {}
    void SetFloatersTopmost(bool) override {}
    void SetMacroButtonsTopmost(bool) override {}
    bool AskYesNo(std::u16string_view) override { return true; }

private:
    CSiltaSSessionOnline& session_;
};

class Client {
public:
    explicit Client(uint16_t port) : runner_(Environment()) { server.SetAddress(u"127.0.0.1", port); }
    ~Client() { (void)session.Stop(); }

    // The process has one request runner: the client whose command runs owns it.
    void GoOnline() {
        SetProcessRequestRunner(&runner_);
        commands.OnOnlineMode();
        SetProcessRequestRunner(nullptr);
    }

    // As a page edit: the change and its flag under the lock, then the push thread woken.
    void Edit(const std::function<void(CSiltaNetwork&)>& change) {
        {
            CSiltaNetworkLock lock(doc.network);
            change(doc.network);
        }
        host.WakeSession();
    }

    bool WaitFor(PostedMessage wanted, std::vector<PostedMessage>* skipped = nullptr) {
        return WaitForPost(posts, wanted, skipped);
    }
    bool WaitUntil(const std::function<bool(CSiltaNetwork&)>& holds) { return WaitForModel(posts, doc.network, holds); }
    // Collects log messages until one starts with `prefix`; later ones are dropped.
    bool WaitForLog(std::u16string_view prefix, std::vector<CSiltaLogMessage>& seen) {
        const auto end = std::chrono::steady_clock::now() + kHangGuard;
        while (std::chrono::steady_clock::now() < end) {
            for (CSiltaLogMessage& m : log.TakeAll()) seen.push_back(std::move(m));
            // The match is left last.
            for (size_t i = 0; i < seen.size(); ++i) {
                if (!seen[i].text.starts_with(prefix)) continue;
                seen.resize(i + 1);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // The process has one request runner: a command run outside GoOnline sets it.
    CSiltaRequestRunner& runner() { return runner_; }

    template <class F>
    auto Read(F read) {
        CSiltaNetworkLock lock(doc.network);
        return read(doc.network);
    }

    // Declared so that the session stops before what it uses goes.
    PostQueue posts;
    CSiltaLogQueue log;
    ScriptedUi ui;
    CSiltaOptions options;
    RecordingDocumentHost docHost;
    CSiltaDocTqs doc{docHost};
    CSiltaServer server{&posts};
    CSiltaSSessionOnline session{&posts, &log};
    SessionCommandHost host{session};
    CSiltaDocumentCommands commands{doc, options, host};

private:
    CSiltaRunnerEnvironment Environment() {
        return {.options = &options,
                .server = &server,
                .session = &session,
                .ui = &ui,
                .sessionRunning = [this] { return session.IsRunning(); },
                .activeNetwork = [this] { return &doc.network; },
                .markDocumentModified = [this] { docHost.modified = true; }};
    }

    CSiltaRequestRunner runner_;
};

}  // namespace silta::test
