#include "server/core/server_process_parts.h"

#include "model/protocol/command_codes.h"
#include "server/core/client_pool.h"
#include "server/core/container.h"
#include "server/devicelink/session/online_session.h"

namespace silta {

bool CSiltaServerParts::IsOnline() const { return session && session->IsOnline(); }

bool CSiltaServerParts::Broadcast(std::span<const uint8_t> frame) const {
    return pool ? pool->Broadcast(frame) : true;
}

bool CSiltaServerParts::BroadcastNetworkUpdate() const {
    if (!container) return false;
    CSiltaBufferCommand frame(ToByte(CommandCode::NetworkUpdate));
    if (!container->FillUpdate(frame)) return false;
    return Broadcast(frame.Bytes());
}

}  // namespace silta
