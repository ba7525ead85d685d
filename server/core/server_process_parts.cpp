#include "server/core/server_process_parts.h"

#include <optional>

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
    std::lock_guard order(updateOrder_);
    CSiltaBufferCommand frame(ToByte(CommandCode::NetworkUpdate));
    std::optional<CSiltaBufferCommand> whole;
    if (!container->FillUpdate(frame, &whole)) return false;
    bool sent = Broadcast(frame.Bytes());
    // After the update that replaced the devices: their local settings.
    if (whole) sent = Broadcast(whole->Bytes()) && sent;
    return sent;
}

}  // namespace silta
