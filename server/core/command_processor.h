#pragma once
// The command processor: turns one request body into a command, lets it read its
// fields, checks the connection's rights against it and runs it under the server-wide
// command lock, so exactly one command runs at a time in the whole server.
//
//   CommandContext              what a running command may use
//   CSiltaSCommand              the base of every server command (one class per code)
//   CSiltaSRequestCommand<R>    base of the ordinary requests: reads request struct R
//   CSiltaSCommandProcessor     the dispatch table by code, the lock and Process
//
// Process, in order (Process in command_processor.cpp is the one place where this
// happens):
//   1. the code byte selects the command; an unknown code ends the connection unanswered;
//   2. Parse reads the body outside the lock; a malformed body ends the connection
//      unanswered and nothing of it takes effect;
//   3. a request that logs its connection in after its peer address failed too often
//      with that name (login_throttle.h) is answered at once, unchecked, with status 39;
//      the connection stays;
//   4. under the command lock, the access check (access_check.h); a failed log-in is
//      logged with the peer's address and the name it gave (never the password) and
//      denied, whatever else the request holds;
//   5. a device ID above 23 is refused whatever the rights (status 8; a session command
//      other than 55 ends its connection);
//   6. Execute when granted, else Deny (status 1 and no data; session commands other
//      than 55 are dropped silently).
//
// Lock order: the command lock, then the session's and the port's locks, then the
// configuration's network lock, which is released before a broadcast takes the pool lock.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "model/protocol/command_codes.h"
#include "model/users/user.h"
#include "model/wire/buffer.h"
#include "model/wire/buffer_report.h"
#include "model/wire/server_status.h"
#include "server/core/access_check.h"
#include "server/core/login_throttle.h"
#include "server/core/server_process_parts.h"

namespace silta {

class CSiltaClient;

struct CommandContext {
    CSiltaClient& connection;
    CSiltaServerParts& server;
};

class CSiltaSCommand {
public:
    // Access levels: 0 admits Administrator accounts only, 1 any account.
    static constexpr int32_t kAdministratorsOnly = 0;
    static constexpr int32_t kAnyAccount = 1;

    CSiltaSCommand(uint8_t code, int32_t level, uint32_t rights = 0, bool preGranted = false);
    virtual ~CSiltaSCommand() = default;
    CSiltaSCommand(const CSiltaSCommand&) = delete;
    CSiltaSCommand& operator=(const CSiltaSCommand&) = delete;

    // Reads the request after its code byte. A request with an authorization block
    // puts its name and password into `user`. Device IDs the command touches go to
    // `devices`. False: malformed.
    [[nodiscard]] virtual bool Parse(CSiltaDataBuffer& body, CSiltaUser& user) = 0;
    // Runs the granted command and sends its reply; false ends the connection.
    [[nodiscard]] virtual bool Execute(CommandContext& context) = 0;
    // Answers a command the access check refused; false ends the connection. Status 1
    // and no data; silence for session commands other than 55. A command that answers
    // some state before its grant is tested overrides this.
    [[nodiscard]] virtual bool Deny(CommandContext& context);
    // True for the commands that apply device rights themselves (2, 7, 10).
    virtual bool SkipsDeviceCheck() const { return false; }

    bool IsSession() const { return IsSessionCommand(code); }
    // Session commands carry no authorization block.
    bool CarriesAuthorization() const { return !IsSession(); }
    // False when a named device ID is above 23.
    bool NamesOnlyRingDevices() const;

    // ---- Replies and echoes, for Execute and Deny.
    // Finishes the reply frame and sends it to the connection.
    [[nodiscard]] bool SendReply(CommandContext& context, CSiltaBufferReport& reply) const;
    // A reply of the code and a status, no data.
    [[nodiscard]] bool ReplyStatus(CommandContext& context, ServerStatus status) const;
    [[nodiscard]] bool ReplyAccessDenied(CommandContext& context) const {
        return ReplyStatus(context, ServerStatus::AccessDenied);
    }
    // Finishes an echo frame and queues it for every online connection, the sender
    // included; called under the network lock of the change it tells, which places it
    // in the one order of broadcasts (client_pool.h). False when it cannot be finished.
    bool QueueEcho(CommandContext& context, CSiltaBufferCommand& frame) const;

    // ---- What the access check reads and sets.
    const uint8_t code;
    std::vector<uint32_t> devices;  // the device IDs the request names
    uint32_t rights;                // SiltaRight bits needed on every named device
    int32_t level;
    bool granted;
};

// An ordinary request: its body struct (model/protocol/requests.h) is read whole and its
// authorization block names the connection's account.
template <class Request>
class CSiltaSRequestCommand : public CSiltaSCommand {
public:
    using CSiltaSCommand::CSiltaSCommand;

    [[nodiscard]] bool Parse(CSiltaDataBuffer& body, CSiltaUser& user) override {
        if (!request.Read(body)) return false;
        user = request.auth.user;
        return ParseDevices();
    }

protected:
    // Fills `devices` from the read request; false refuses the request as malformed.
    virtual bool ParseDevices() { return true; }

    Request request;
};

class CSiltaSCommandProcessor {
public:
    using Factory = std::function<std::unique_ptr<CSiltaSCommand>(CSiltaServerParts&)>;

    // `server` outlives the processor; its user list is read at every check.
    explicit CSiltaSCommandProcessor(CSiltaServerParts& server);
    CSiltaSCommandProcessor(const CSiltaSCommandProcessor&) = delete;
    CSiltaSCommandProcessor& operator=(const CSiltaSCommandProcessor&) = delete;

    // Puts a command class in the table for its code (replacing one registered before).
    // Registration happens before the listener opens.
    void Register(CommandCode code, Factory factory);
    template <class Command>
    void Register(CommandCode code) {
        Register(code, [](CSiltaServerParts& server) -> std::unique_ptr<CSiltaSCommand> {
            return std::make_unique<Command>(server);
        });
    }
    bool IsRegistered(uint8_t code) const { return bool(table_[code]); }

    // The command of the body's code, none for an empty body or an unregistered code.
    std::unique_ptr<CSiltaSCommand> Create(uint8_t code) const;

    // Processes one request body; true keeps the connection, false ends it.
    [[nodiscard]] bool Process(CSiltaDataBuffer& body, CSiltaClient& connection);

    // The server-wide command lock (held by Process around check and execution).
    std::mutex& CommandLock() { return lock_; }
    // Called with the command lock held as the program stops: no command runs after it,
    // so the stop's save is the last word on the configuration; a request that comes ends
    // its connection unanswered.
    void Close() { closed_ = true; }

    // Replaces the log-in limits (before the listener opens; tests).
    void SetLoginLimits(const LoginThrottle::Limits& limits) { logins_.emplace(limits); }

private:
    CSiltaServerParts& server_;
    std::array<Factory, 256> table_;
    std::mutex lock_;
    bool closed_ = false;  // under lock_
    std::optional<LoginThrottle> logins_{std::in_place};
};

}  // namespace silta
