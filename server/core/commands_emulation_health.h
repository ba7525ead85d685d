#pragma once
// Emulation-mode setups and health records, through device tasks:
//   20  EmulationModeAutosetupRead   (Administrators) a scan of the ring proposes the
//                                    device and bank pairs; answers the setup
//   21  EmulationModeSetupWrite      (Administrators) the setup to the device on the port
//   24  EmulationModeSetupRead       (Administrators) the setup of the device on the
//                                    port, its ID, type and the port kind, and the
//                                    port's connection point when it has one
//   53  HealthRead                   any account, a ring device by ID: its health record
// (The session's emulation write, 55, is in commands_session.h.)

#include "model/protocol/requests.h"
#include "server/core/command_processor.h"

namespace silta {

class CSiltaSCommandEmulationModeAutosetupRead final
    : public CSiltaSRequestCommand<EmulationModeAutosetupReadRequest> {
public:
    explicit CSiltaSCommandEmulationModeAutosetupRead(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandEmulationModeSetupWrite final : public CSiltaSRequestCommand<EmulationModeSetupWriteRequest> {
public:
    explicit CSiltaSCommandEmulationModeSetupWrite(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandEmulationModeSetupRead final : public CSiltaSRequestCommand<EmulationModeSetupReadRequest> {
public:
    explicit CSiltaSCommandEmulationModeSetupRead(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandHealthRead final : public CSiltaSRequestCommand<HealthReadRequest> {
public:
    explicit CSiltaSCommandHealthRead(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;

protected:
    bool ParseDevices() override;
};

void RegisterEmulationAndHealthCommands(CSiltaSCommandProcessor& processor);

}  // namespace silta
