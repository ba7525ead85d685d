#pragma once
// The server object: the configuration, the options, the user accounts, the client
// pool, the command processor and the listener, with the run loop that loads them,
// serves clients until asked to stop, and saves them again.
//
//   CSiltaServerSetup   where the server keeps its files and what is plugged in
//   CSiltaServer        the object; Run is in run_loop.cpp
//
// Files: the users file and Silta.tqs in the data folder, which is the working directory
// unless the setup names one; the options and the default Administrator password in the
// machine settings.
//
// Threads: the run loop (the caller of Run), the listener's accept thread, one receive
// thread per connection, the pool's notification thread. Stop and NetworkChanged may be
// called from any thread.

#include <netinet/in.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>

#include "model/options/options_server.h"
#include "platform/loop_socket.h"
#include "server/core/client_pool.h"
#include "server/core/command_processor.h"
#include "server/core/container.h"
#include "server/core/data_folder_lock.h"
#include "server/core/options_file.h"
#include "server/core/server_process_parts.h"
#include "server/core/users_file.h"
#include "server/devicelink/session/session_update.h"

namespace silta {

class CSiltaServer;

struct CSiltaServerSetup {
    // Holds the users file and Silta.tqs; empty: the working directory.
    std::filesystem::path dataFolder;
    // The machine settings root (options, default Administrator password); none: the
    // environment's ($SILTAVOX_SYSTEM_DIR or /etc/siltavox).
    std::optional<std::filesystem::path> settingsRoot;
    // Listens on this port instead of SocketPort (0: a free port); SocketPort itself is
    // kept and saved unchanged.
    std::optional<uint16_t> portOverride;
    // The online session and the interface ports; none: offline for good (tests).
    CSiltaPSessionOnline* session = nullptr;
    InterfacePortHolder* ports = nullptr;
};

// The listening socket; its loop step is the server's accept step.
class CSiltaServerSocket final : public CSiltaLoopSocket {
public:
    explicit CSiltaServerSocket(CSiltaServer& server) : server_(server) {}
    ~CSiltaServerSocket() override { Close(); }

protected:
    bool Step() override;

private:
    CSiltaServer& server_;
};

class CSiltaServer final : public IUpdateReceiver {
public:
    explicit CSiltaServer(CSiltaServerSetup setup = {});
    ~CSiltaServer() override;
    CSiltaServer(const CSiltaServer&) = delete;
    CSiltaServer& operator=(const CSiltaServer&) = delete;

    // The run loop: takes the data folder (data_folder_lock.h), loads the options, the
    // users and the configuration, opens the listener, broadcasts notification 4 whenever
    // the network changed, and after Stop shuts down and saves. False when the start
    // failed (another server holds the folder, the listener could not open: nothing is
    // saved then) or a save failed.
    bool Run();
    // Asks Run to end.
    void Stop();
    // The session's poll tick: the run loop broadcasts one notification 4 for any number
    // of calls made while it was busy.
    void NetworkChanged() override;
    // The session stopped: Silta.tqs is saved.
    void SaveConfiguration() override;
    // Every online console is told, in a copy of a Server Online reply that failed with
    // 4, what the device holds; the run loop sends it with the tick's update.
    void DeviceKeptOffline(const CSiltaNetworkScanState& joined) override;
    void RingRefused(CSiltaBufferReport& reply) override;

    // Waits until the listener is open; its port, or 0 when Run failed to open it or
    // ended first.
    uint16_t WaitUntilListening();

    // One pass of the accept thread: takes a connection, gives it the send time-out and
    // TCP_NODELAY, and adds it to the pool. False ends the accept loop.
    bool AcceptOne(CSiltaLoopSocket& listener);

    CSiltaSCommandProcessor& Processor() { return processor_; }
    CSiltaServerParts& Parts() { return parts_; }
    CSiltaClientPool& Pool() { return pool_; }
    CSiltaServerConfiguration& Configuration() { return configuration_; }
    CSiltaOptionsServer& Options() { return options_; }
    CSiltaServerUserList& Users() { return users_; }

private:
    enum class Wake { Update, Stop };

    // Run's pieces (run_loop.cpp).
    [[nodiscard]] bool TakeDataFolder();
    void LoadState();
    void ApplySessionPeriods();
    [[nodiscard]] bool OpenListener();
    Wake WaitForWork();
    bool Shutdown();
    // Tells every online console, in a copy of request 3's reply, what the program stop
    // could not keep: 20 when the devices' pending writes failed (unless `sessionStopped`),
    // behind 43 and why when the save of the configuration failed too (`saveFailed`).
    void TellStopNotKept(bool sessionStopped, bool saveFailed);
    void StopWithoutSaving();
    void SetListening(uint16_t port, bool done);

    CSiltaServerSetup setup_;
    DataFolderLock dataFolderLock_;  // held from the start of Run to the end of the server
    CSiltaServerConfiguration configuration_;
    CSiltaOptionsServer options_;
    OptionsOnDisk optionsOnDisk_;
    CSiltaServerUserList users_;
    CSiltaServerParts parts_;
    CSiltaSCommandProcessor processor_;  // outlives the pool: members call it
    CSiltaClientPool pool_;              // outlives the listener: accepts add to it
    CSiltaServerSocket listener_;
    std::atomic<uint32_t> clientUpdateTimeout_{CSiltaOptionsServer::kDefaultClientUpdateTimeout};

    std::mutex wakeMutex_;
    std::condition_variable wakeCv_;
    bool stopRequested_ = false;
    bool updatePending_ = false;

    std::mutex listenMutex_;
    std::condition_variable listenCv_;
    bool listenSettled_ = false;
    uint16_t listenPort_ = 0;
};

}  // namespace silta
