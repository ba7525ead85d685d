#pragma once
// The one way the client's dialogs, documents and commands send a request to the server:
// complete the record (user, connection point, flags), make sure someone is logged in,
// run it (behind the progress run while offline, on the calling thread while online),
// ask again after a refused log-in, show the status message, and for the statuses that
// allow it offer a choice and send the request again with the answer. Callers look only
// at the result; on true the reply data is in their target.
//
//   runner_ui.h          the dialogs and message boxes it shows
//   runner_mode.h        the modes and the flags value
//   runner_candidates.h  the rows of the conflict dialogs

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "client/core/connection/commands_base.h"
#include "client/core/connection/execute_request.h"
#include "client/core/options/options.h"
#include "client/core/runner/runner_ui.h"
#include "client/core/connection/server_connection.h"
#include "client/core/session/session_control.h"
#include "model/network/network.h"

namespace silta {

// What the runner works with; all of it outlives the runner.
struct CSiltaRunnerEnvironment {
    CSiltaOptions* options = nullptr;  // the user and the credentials
    CSiltaServer* server = nullptr;
    ISiltaSessionControl* session = nullptr;  // none: no online session in this process
    ISiltaRunnerUi* ui = nullptr;
    // Whether the online session runs; none: never online.
    std::function<bool()> sessionRunning;
    // The active document's network; none (or a null result) without an active document.
    std::function<CSiltaNetwork*()> activeNetwork;
    // Marks the active document modified (a device chosen to be remembered).
    std::function<void()> markDocumentModified;
};

class CSiltaRequestRunner {
public:
    explicit CSiltaRequestRunner(CSiltaRunnerEnvironment environment) : env_(std::move(environment)) {}

    // Runs `record` with `target` receiving the reply data (none for commands without
    // any) in `mode` (RunnerMode). True when the request finally succeeded. The record's
    // pointers to connection point and answers are as the caller set them on return.
    // On the GUI thread; one request at a time.
    [[nodiscard]] bool Run(CSiltaSCommand::CIn& record, const ReplyTarget& target, int mode);

    // The log-in step: true without asking when `retry` is false and the credentials are
    // known; otherwise the prompt ("Access denied" form on a retry). OK takes the
    // entered credentials into the options and the server connection's account.
    [[nodiscard]] bool LogIn(bool retry);

    // The flags that the previous request used.
    uint8_t FlagsValue() const { return flagsValue_.load(); }

private:
    struct Call;

    // One attempt: on this thread while online, else behind the progress run. False when
    // the progress run could not start it.
    [[nodiscard]] bool Attempt(Call& call, bool online);
    // The choice loop over the statuses that offer a retry; the final result.
    [[nodiscard]] bool HandleFailure(Call& call);
    [[nodiscard]] bool HandleConflicts(Call& call, bool& resend);
    void RememberDevice(const CSiltaConnectionPoint& point);
    void ShowCallMessage(const Call& call);
    // Whether the options' credentials are those a request to this server last succeeded
    // with online (the session's privileges are theirs).
    bool WereAccepted() const;

    struct AcceptedCredentials {
        CSiltaUser user;
        std::u16string host;
        uint16_t port = 0;
    };

    CSiltaRunnerEnvironment env_;
    std::optional<AcceptedCredentials> accepted_;
    std::atomic<uint8_t> flagsValue_{0};
};

// The runner that CSiltaSCommand::CIn::Run uses; none until the application sets one.
void SetProcessRequestRunner(CSiltaRequestRunner* runner);
CSiltaRequestRunner* GetProcessRequestRunner();

}  // namespace silta
