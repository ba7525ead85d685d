#pragma once
// The first commands the processor serves, enough for a client to read the server and
// join the online session:
//   2   SetModeOnline    reply: the configuration and the connection's privileges; the
//                        connection then takes part in broadcasts
//   6   NetworkRead      reply: the configuration
//   25  OptionsRead      reply: online byte, the server options

#include "model/protocol/requests.h"
#include "server/core/command_processor.h"

namespace silta {

class CSiltaSCommandSetModeOnline final : public CSiltaSRequestCommand<SetModeOnlineRequest> {
public:
    explicit CSiltaSCommandSetModeOnline(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
    bool SkipsDeviceCheck() const override { return true; }
};

class CSiltaSCommandNetworkRead final : public CSiltaSRequestCommand<NetworkReadRequest> {
public:
    explicit CSiltaSCommandNetworkRead(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandOptionsRead final : public CSiltaSRequestCommand<OptionsReadRequest> {
public:
    explicit CSiltaSCommandOptionsRead(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

// Puts the three into the processor's table.
void RegisterBasicCommands(CSiltaSCommandProcessor& processor);

}  // namespace silta
