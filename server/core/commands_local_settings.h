#pragma once
// One device's local settings, through device tasks:
//   8   LocalSettingsRead            (Administrators) the device on the interface port
//   9   LocalSettingsWrite           (Administrators) the device on the interface port;
//                                    the extra byte asks for the emulation setup too
//   18  NetworkLocalSettingsRead     a ring device by ID; local-settings right on it
//   19  NetworkLocalSettingsWrite    the ring device the record names; local-settings
//                                    right on it (the extra byte is read and ignored)
// The reads answer the record with tag 3 and, when the port has one, its connection
// point.

#include "model/protocol/requests.h"
#include "server/core/command_processor.h"

namespace silta {

class CSiltaSCommandLocalSettingsRead final : public CSiltaSRequestCommand<LocalSettingsReadRequest> {
public:
    explicit CSiltaSCommandLocalSettingsRead(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandLocalSettingsWrite final : public CSiltaSRequestCommand<LocalSettingsWriteRequest> {
public:
    explicit CSiltaSCommandLocalSettingsWrite(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandNetworkLocalSettingsRead final
    : public CSiltaSRequestCommand<NetworkLocalSettingsReadRequest> {
public:
    explicit CSiltaSCommandNetworkLocalSettingsRead(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;

protected:
    bool ParseDevices() override;
};

class CSiltaSCommandNetworkLocalSettingsWrite final : public CSiltaSRequestCommand<LocalSettingsWriteRequest> {
public:
    explicit CSiltaSCommandNetworkLocalSettingsWrite(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;

protected:
    bool ParseDevices() override;
};

void RegisterLocalSettingsCommands(CSiltaSCommandProcessor& processor);

}  // namespace silta
