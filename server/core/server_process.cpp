/*
 * Wires the server object together and carries requests from other threads to its run loop. The
 * constructor points the shared parts at the server's own members and registers the commands on
 * the processor. Accepted connections pass from AcceptOne into the pool, while Stop and
 * NetworkChanged only set a flag under wakeMutex_ and signal wakeCv_. Reply frames are finished
 * first, then queued for a later send or broadcast at once. The listening port has its own mutex
 * and condition, apart from the wake flags.
 */
#include "server/core/server_process.h"

#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <thread>
#include <utility>

#include "model/protocol/command_codes.h"
#include "model/protocol/server_frame.h"
#include "platform/listen_socket.h"
#include "platform/log.h"
#include "server/core/command_handlers.h"
#include "server/core/commands_common.h"
#include "server/devicelink/scanner/scanner.h"

namespace silta {
namespace {

// An accept that fails while the listener is open (out of descriptors, out of memory)
// fails again at once: wait this long before the next try instead of spinning.
constexpr std::chrono::milliseconds kAcceptBackOff{100};

bool SetSendTimeout(int fd, uint32_t ms) {
    // Splits the milliseconds into whole seconds and microseconds: 2500 gives 2 s and 500000 us. A
    // value of 0 would mean no time-out at all to SO_SNDTIMEO.
    const timeval timeout{time_t(ms / 1000), suseconds_t((ms % 1000) * 1000)};
    return ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout) == 0;
}

}  // namespace

bool CSiltaServerSocket::Step() { return server_.AcceptOne(*this); }

CSiltaServer::CSiltaServer(CSiltaServerSetup setup)
    : setup_(std::move(setup)),
      configuration_(setup_.dataFolder),
      users_(setup_.dataFolder),
      processor_(parts_),
      pool_(processor_),
      listener_(*this) {
    // The pointers in parts_ are still null while processor_ is constructed; they are filled here,
    // before the commands are registered.
    parts_.container = &configuration_;
    parts_.configuration = &configuration_.Network();
    parts_.users = &users_;
    parts_.options = &options_;
    parts_.optionsOnDisk = &optionsOnDisk_;
    parts_.pool = &pool_;
    parts_.session = setup_.session;
    parts_.ports = setup_.ports;
    parts_.settingsRoot = setup_.settingsRoot;
    RegisterServerCommands(processor_);
}

CSiltaServer::~CSiltaServer() {
    // The listener goes first, so no accept can add a connection to a pool that is stopping.
    listener_.Close();
    pool_.Stop();
}

void CSiltaServer::Stop() {
    {
        std::lock_guard lock(wakeMutex_);
        // Set under the mutex, so a waiter that checks the flag under the same mutex cannot miss
        // the wake between its check and its sleep.
        stopRequested_ = true;
    }
    wakeCv_.notify_all();
}

void CSiltaServer::NetworkChanged() {
    {
        std::lock_guard lock(wakeMutex_);
        updatePending_ = true;
    }
    wakeCv_.notify_all();
}

void CSiltaServer::DeviceKeptOffline(const CSiltaNetworkScanState& joined) {
    CSiltaBufferReport reply(ToByte(CommandCode::SetServerOnline));
    ReportScanState(&reply, ServerStatus::SetupDisagrees, joined);
    // Unless the reply still carries SetupDisagrees once the scan state is written, and can be
    // finished, nothing is queued and no update is requested.
    if (reply.GetStatus() != uint8_t(ServerStatus::SetupDisagrees) || !FinishFrame(reply)) return;
    parts_.Queue(reply.Bytes());
    NetworkChanged();
}

void CSiltaServer::TellStopNotKept(bool sessionStopped, bool saveFailed) {
    // The stored fault is read only when this save failed, so an earlier one is not reported.
    // Nothing is sent when the session stopped and there is no fault to tell.
    const AccountsSaveFault fault = saveFailed ? configuration_.LastSaveFault() : AccountsSaveFault::None;
    if (sessionStopped && fault == AccountsSaveFault::None) return;
    CSiltaBufferReport reply(ToByte(CommandCode::SetModeOffline));
    reply.SetStatus(sessionStopped ? ServerStatus::Success : ServerStatus::InternalError);
    if (fault != AccountsSaveFault::None) SayNotKept(reply, fault);
    if (FinishFrame(reply)) (void)parts_.Broadcast(reply.Bytes());
}

void CSiltaServer::RingRefused(CSiltaBufferReport& reply) {
    if (FinishFrame(reply)) parts_.Queue(reply.Bytes());
}

// The configuration says why a save failed or was held back; a stop's reply tells the
// clients (LastSaveFault).
void CSiltaServer::SaveConfiguration() { (void)configuration_.SaveScript(ScriptSaveCause::kRoutine); }

uint16_t CSiltaServer::WaitUntilListening() {
    std::unique_lock lock(listenMutex_);
    // Waits for the settled flag rather than a nonzero port, because port 0 is itself a valid
    // answer.
    listenCv_.wait(lock, [this] { return listenSettled_; });
    return listenPort_;
}

void CSiltaServer::SetListening(uint16_t port, bool settled) {
    {
        std::lock_guard lock(listenMutex_);
        listenPort_ = port;
        listenSettled_ = settled;
    }
    listenCv_.notify_all();
}

bool CSiltaServer::AcceptOne(CSiltaLoopSocket& listener) {
    if (!listener.IsOpen()) return false;
    sockaddr_in peer{};
    CSiltaSocket connection = AcceptConnection(listener, &peer);
    if (!connection.IsOpen()) {
        // A failed accept ends the loop only if the listener has stopped running; otherwise it is
        // retried after the pause.
        if (!listener.IsRunning()) return false;  // the listener was closed
        std::this_thread::sleep_for(kAcceptBackOff);
        return true;
    }
    // Every send to a client is bounded, so one that stops reading cannot hold a
    // broadcast. A connection without the time-out is closed at once.
    if (!SetSendTimeout(connection.Handle(), clientUpdateTimeout_.load())) {
        LogWarning("A client connection could not get its send time-out; it is closed");
        return true;
    }
    // Small frames leave at once instead of being held back to be merged; failing to set this
    // costs only delay, so the result is ignored.
    const int on = 1;
    (void)::setsockopt(connection.Handle(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    (void)pool_.Add(std::move(connection), peer);
    return true;
}

}  // namespace silta
