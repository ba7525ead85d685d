#pragma once
// Whole networks sent to and read from the server (NetworkRead, 6, is in
// command_processor_basic.h):
//   7   NetworkWrite        a client's network merged into the configuration as far as
//                           the account's rights reach; online it also goes to the
//                           devices, offline the answer is status 32
//   40  NetworkWriteAll     (Administrators) the configuration becomes the client's
//                           network and, online, every device is rewritten
//   48  NetworkWriteWS      the client's network written to the ring by an offline
//                           task; gain, phantom, matrix and PAD rights on every device
//   49  NetworkReadWS       (Administrators) the client's network, then the ring read
//                           into it by an offline task
//   51  NetworkWriteAllWS   (Administrators) every device rewritten by an offline task
// 7 and 40 save the configuration script after a change, and notification 4 follows
// them whether they succeeded or not; the workstation writes 48 and 51 do neither.

#include "model/network/network.h"
#include "model/protocol/requests.h"
#include "server/core/command_processor.h"

namespace silta {

// A request that carries a NetworkBlock, read into a network of the command's own so a
// refused block never touches the configuration.
template <class Request>
class CSiltaSNetworkCommand : public CSiltaSRequestCommand<Request> {
public:
    CSiltaSNetworkCommand(uint8_t code, int32_t level, uint32_t rights = 0)
        : CSiltaSRequestCommand<Request>(code, level, rights) {
        this->request.network = &sent;
    }

protected:
    CSiltaNetwork sent;
};

class CSiltaSCommandNetworkWrite final : public CSiltaSNetworkCommand<NetworkWriteRequest> {
public:
    explicit CSiltaSCommandNetworkWrite(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
    // The merge applies the rights device by device.
    bool SkipsDeviceCheck() const override { return true; }
};

class CSiltaSCommandNetworkWriteAll final : public CSiltaSNetworkCommand<NetworkWriteRequest> {
public:
    explicit CSiltaSCommandNetworkWriteAll(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandNetworkWriteWS final : public CSiltaSNetworkCommand<NetworkWriteRequest> {
public:
    explicit CSiltaSCommandNetworkWriteWS(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;

protected:
    bool ParseDevices() override;
};

class CSiltaSCommandNetworkReadWS final : public CSiltaSNetworkCommand<NetworkReadWSRequest> {
public:
    explicit CSiltaSCommandNetworkReadWS(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

class CSiltaSCommandNetworkWriteAllWS final : public CSiltaSNetworkCommand<NetworkWriteRequest> {
public:
    explicit CSiltaSCommandNetworkWriteAllWS(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

void RegisterNetworkCommands(CSiltaSCommandProcessor& processor);

}  // namespace silta
