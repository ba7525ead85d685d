#pragma once
// The parts of the server object that commands, broadcasts and the run loop share.
//
//   CSiltaServerParts   pointers to the configuration, accounts, options, pool, online
//                       session and interface ports, with the two broadcasts
//
// The session and the port holder may be none (tests without the device link): the
// server is then offline for good.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>

namespace silta {

class CSiltaClientPool;
class CSiltaNetwork;
class CSiltaOptionsServer;
class CSiltaPSessionOnline;
class CSiltaServerConfiguration;
class CSiltaServerUserList;
class InterfacePortHolder;

struct CSiltaServerParts {
    CSiltaServerConfiguration* container = nullptr;  // Silta.tqs, copies, updates
    CSiltaNetwork* configuration = nullptr;          // the container's network
    CSiltaServerUserList* users = nullptr;
    CSiltaOptionsServer* options = nullptr;
    CSiltaClientPool* pool = nullptr;
    CSiltaPSessionOnline* session = nullptr;
    InterfacePortHolder* ports = nullptr;
    // The machine settings the options are saved to; none: the environment's.
    std::optional<std::filesystem::path> settingsRoot;

    // True while the online session runs.
    bool IsOnline() const;

    // Sends a finished frame to every online connection; true when every send succeeded
    // (and when there was no online connection).
    bool Broadcast(std::span<const uint8_t> frame) const;
    // Builds notification 4 from the configuration and broadcasts it; after an update that
    // replaced the devices, notification 41 (the whole network) follows it.
    bool BroadcastNetworkUpdate() const;

private:
    // One update at a time, from its build to its last send (taken before the network
    // and pool locks): the clients get the updates in the order they were built, each
    // whole network right behind its update, and no value one carried is overwritten
    // by an older one.
    mutable std::mutex updateOrder_;
};

}  // namespace silta
