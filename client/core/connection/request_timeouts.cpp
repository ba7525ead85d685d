/*
 * Sorts a request into one of four wait limits by its command code, using the durations its caller
 * passes in.
 */
#include "client/core/connection/request_timeouts.h"

#include "model/protocol/command_codes.h"

namespace silta {

std::chrono::milliseconds RequestTimeout(const CSiltaRequestTimeouts& timeouts, uint8_t code) {
    switch (CommandCode(code)) {
    case CommandCode::EmulationModeAutosetupRead:
    case CommandCode::NetworkReadWS: return timeouts.scan;
    case CommandCode::SetModeOnline:
    case CommandCode::SetServerOnline:
    case CommandCode::SetServerOnlineWS: return timeouts.online;
    case CommandCode::NetworkWrite:
    case CommandCode::NetworkWriteAll:
    case CommandCode::NetworkWriteWS:
    case CommandCode::NetworkWriteAllWS: return timeouts.networkWrite;
    // The 0 that TimeoutOf passes for a frame without a code ends here.
    default: return timeouts.other;
    }
}

}  // namespace silta
