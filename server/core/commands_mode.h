#pragma once
// The server's online session, started and stopped by clients (SetModeOnline, 2, which
// makes a connection an online one, is in command_processor_basic.h):
//   3   SetModeOffline       (Administrators) stops the session; the reply also goes to
//                            every online connection (notification 3)
//   34  SetServerOnline      (Administrators) starts the session with the client's
//                            answers; notification 4 when it started
//   35  SetServerOffline     (Administrators) stops the session; notification 4
//   50  SetServerOnlineWS    (Administrators) as 34, with the client's network first
// 34 and 50 answer status 0 at once while the session runs, 35 while it does not,
// whoever asks.

#include "model/network/network.h"
#include "model/protocol/requests.h"
#include "server/core/command_processor.h"

namespace silta {

class CSiltaSCommandSetModeOffline final : public CSiltaSRequestCommand<SetModeOfflineRequest> {
public:
    explicit CSiltaSCommandSetModeOffline(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandSetServerOnline final : public CSiltaSRequestCommand<SetServerOnlineRequest> {
public:
    explicit CSiltaSCommandSetServerOnline(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
    [[nodiscard]] bool Deny(CommandContext& context) override;
};

class CSiltaSCommandSetServerOffline final : public CSiltaSRequestCommand<SetServerOfflineRequest> {
public:
    explicit CSiltaSCommandSetServerOffline(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
    [[nodiscard]] bool Deny(CommandContext& context) override;
};

class CSiltaSCommandSetServerOnlineWS final : public CSiltaSRequestCommand<SetServerOnlineWSRequest> {
public:
    explicit CSiltaSCommandSetServerOnlineWS(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
    [[nodiscard]] bool Deny(CommandContext& context) override;

private:
    CSiltaNetwork sent_;
};

void RegisterModeCommands(CSiltaSCommandProcessor& processor);

}  // namespace silta
