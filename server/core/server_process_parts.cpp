/*
 * Lets callers use the pool and the session without checking that they exist. With no pool, queued
 * frames are dropped and sends report success; with no session the server counts as offline.
 * BroadcastNetworkUpdate builds and queues its frames under the network lock, then sends them.
 */
#include "server/core/server_process_parts.h"

#include <optional>

#include "model/protocol/command_codes.h"
#include "model/network/network.h"
#include "server/core/client_pool.h"
#include "server/core/connection.h"
#include "server/core/container.h"
#include "server/devicelink/session/online_session.h"

namespace silta {

bool CSiltaServerParts::IsOnline() const { return session && session->IsOnline(); }

void CSiltaServerParts::Queue(std::span<const uint8_t> frame) const {
    if (pool) pool->Queue(frame);
}

void CSiltaServerParts::QueueJoin(CSiltaClient& connection, std::span<const uint8_t> reply) const {
    if (pool) {
        pool->QueueJoin(connection, reply);
    } else if (connection.SendFrame(reply)) {
        // Without a pool the reply is sent directly, and the connection becomes online only if
        // that send succeeded.
        connection.SetOnlineSession();
    }
}

bool CSiltaServerParts::SendQueued() const { return pool ? pool->SendQueued() : true; }

bool CSiltaServerParts::Broadcast(std::span<const uint8_t> frame) const {
    return pool ? pool->Broadcast(frame) : true;
}

bool CSiltaServerParts::BroadcastNetworkUpdate() const {
    if (!container || !configuration) return false;
    {
        CSiltaNetworkLock lock(*configuration);
        CSiltaBufferCommand frame(ToByte(CommandCode::NetworkUpdate));
        std::optional<CSiltaBufferCommand> whole;
        if (!container->FillUpdate(frame, &whole)) return false;
        Queue(frame.Bytes());
        // After the update that replaced the devices: their local settings.
        if (whole) Queue(whole->Bytes());
    }
    // The lock is released by now, so a slow client cannot keep the configuration locked during
    // the send.
    return SendQueued();
}

}  // namespace silta
