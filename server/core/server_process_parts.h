#pragma once
// The parts of the server object that commands, broadcasts and the run loop share.
//
//   CSiltaServerParts   pointers to the configuration, accounts, options, pool, online
//                       session and interface ports, with the broadcast queue
//
// The session and the port holder may be none (tests without the device link): the
// server is then offline for good.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace silta {

class CSiltaClient;
class CSiltaClientPool;
class CSiltaNetwork;
class CSiltaOptionsServer;
class CSiltaPSessionOnline;
class CSiltaServerConfiguration;
class CSiltaServerUserList;
class InterfacePortHolder;
struct OptionsOnDisk;

struct CSiltaServerParts {
    CSiltaServerConfiguration* container = nullptr;  // Silta.tqs, copies, updates
    CSiltaNetwork* configuration = nullptr;          // the container's network
    CSiltaServerUserList* users = nullptr;
    CSiltaOptionsServer* options = nullptr;
    OptionsOnDisk* optionsOnDisk = nullptr;  // what a save of the options may replace
    CSiltaClientPool* pool = nullptr;
    CSiltaPSessionOnline* session = nullptr;
    InterfacePortHolder* ports = nullptr;
    // The machine settings the options are saved to; none: the environment's.
    std::optional<std::filesystem::path> settingsRoot;

    // True while the online session runs.
    bool IsOnline() const;

    // ---- What the online connections are sent, in one order (client_pool.h). A change
    // of the configuration and the frame that tells it are one step: queue the frame
    // while the network lock that made the change is still held, then send the queue
    // once it is released.
    // Queues a finished frame for every online connection.
    void Queue(std::span<const uint8_t> frame) const;
    // Queues the reply that makes `connection` an online connection (request 2).
    void QueueJoin(CSiltaClient& connection, std::span<const uint8_t> reply) const;
    // Sends what is queued; returns once everything queued before the call is out. True
    // when every send succeeded (and when there was no online connection).
    bool SendQueued() const;
    // Queue and SendQueued, for a frame that tells no change of the configuration.
    bool Broadcast(std::span<const uint8_t> frame) const;
    // Builds notification 4 from the configuration and, after an update that replaced the
    // devices, notification 41 (the whole network) with it, queues both in the same step
    // and sends them.
    bool BroadcastNetworkUpdate() const;
};

}  // namespace silta
