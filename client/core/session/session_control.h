#pragma once
// What the request path needs of the online session: SetModeOnline starts it once the
// server accepted, SetModeOffline stops it first, and a refused SetModeOnline is logged
// by its change tracker.

#include <cstdint>

#include "model/network/network.h"
#include "model/settings/connection_point.h"
#include "model/users/user.h"
#include "model/wire/buffer.h"

namespace silta {

class CSiltaServer;

class ISiltaSessionControl {
public:
    virtual ~ISiltaSessionControl() = default;
    // Starts the session on the server connection's open session socket, with the
    // network that SetModeOnline's reply filled; false when it cannot start.
    [[nodiscard]] virtual bool Start(CSiltaNetwork& network, const CSiltaConnectionPoint* connectionPoint,
                                     const CSiltaUser& user, uint8_t flags, CSiltaServer& server) = 0;
    // Stops a running session (nothing when none runs).
    virtual bool Stop() = 0;
    // Logs a refused SetModeOnline from its reply, positioned after the status byte.
    virtual void ReportRefusal(CSiltaDataBuffer& reply) = 0;
};

}  // namespace silta
