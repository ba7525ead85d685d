#pragma once
// One request through the client's request path, without the runner: its status.

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "client/core/connection/commands_network.h"
#include "client/core/connection/execute_request.h"
#include "model/network/network.h"

namespace silta::test {

inline uint8_t RequestStatus(CSiltaServer& server, CSiltaSCommand::CIn& in, ISiltaSessionControl* session = nullptr,
                             ReplyTarget target = {}, const RequestReporter& report = {}) {
    RequestContext context;
    context.request = &in;
    context.server = &server;
    context.session = session;
    context.target = target;
    (void)ExecuteRequest(context, report);
    return context.status;
}

// The server at `port` is given a configuration of `devices` (type code, slot) offline,
// then put online by `user`: the statuses of the write (32 when taken offline) and of
// going online, 255 for a configuration that could not be built.
inline std::pair<uint8_t, uint8_t> ConfigureAndPutOnline(uint16_t port, const CSiltaUser& user,
                                                        std::initializer_list<std::pair<uint8_t, uint8_t>> devices,
                                                        uint8_t absentDevicesMode = 255) {
    CSiltaServer admin;
    admin.SetAddress(u"127.0.0.1", port);
    CSiltaNetwork configuration;
    {
        CSiltaNetworkLock lock(configuration);
        for (const auto& [type, slot] : devices)
            if (!configuration.SetDevice(type, slot)) return {255, 255};
    }
    CSiltaSCommandNetworkWrite::CIn write;
    write.user = &user;
    write.network = &configuration;
    const uint8_t written = RequestStatus(admin, write);
    CSiltaSCommandSetServerOnline::CIn online;
    online.user = &user;
    online.absentDevicesMode = absentDevicesMode;
    return {written, RequestStatus(admin, online)};
}

}  // namespace silta::test
