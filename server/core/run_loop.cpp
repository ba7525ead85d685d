// The server's run loop: load, listen, broadcast network updates until asked to stop,
// then shut down and save everything in a fixed order.

#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/listen_socket.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "server/core/default_admin_password.h"
#include "server/core/save_leftovers.h"
#include "server/core/server_process.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/session/online_session.h"

namespace silta {
namespace {

SettingsStore MachineSettings(const CSiltaServerSetup& setup) {
    return setup.settingsRoot ? SettingsStore(*setup.settingsRoot) : SettingsStore(SettingsScope::Machine);
}

bool RunLoopInRange(uint32_t v, uint32_t low, uint32_t high) { return v >= low && v <= high; }

// Names the values that need an administrator's look. ClientUpdateTimeout is set only by
// hand (the server never writes it), so its absence is the usual case, not a fault.
void LogOptionIssues(const std::vector<OptionsLoadIssue>& issues) {
    std::string missing;
    std::string outOfRange;
    for (const OptionsLoadIssue& issue : issues) {
        if (issue.missing && issue.name == "ClientUpdateTimeout") continue;
        std::string& list = issue.missing ? missing : outOfRange;
        list += (list.empty() ? "" : ", ") + std::string(issue.name);
    }
    if (missing.empty() && outOfRange.empty()) return;
    std::string text = "Some server options were missing or out of range; defaults apply (";
    if (!missing.empty()) text += "missing: " + missing;
    if (!outOfRange.empty()) text += std::string(missing.empty() ? "" : "; ") + "out of range: " + outOfRange;
    LogInfo(text + ")");
}

}  // namespace

bool CSiltaServer::Run() {
    LoadState();
    ApplySessionPeriods();
    if (parts_.ports && !parts_.ports->SelectInterfacePort(options_.InterfacePort))
        LogWarning("The interface port option names no known port");
    if (parts_.session) parts_.session->SetUpdateReceiver(this);

    bool started = pool_.Start();
    if (!started) LogError("The notification thread could not be started");
    started = started && StartWinsock() && OpenListener();
    if (started) {
        // Only now: a second server on these folders has failed to listen by this point,
        // so no save of a running one is in flight.
        (void)RemoveSaveLeftovers(setup_.dataFolder, MachineSettings(setup_));
        while (WaitForWork() == Wake::Update) (void)parts_.BroadcastNetworkUpdate();
    } else {
        SetListening(0, true);
    }
    const bool saved = Shutdown();
    SetListening(0, true);
    return started && saved;
}

void CSiltaServer::LoadState() {
    SettingsStore settings = MachineSettings(setup_);
    std::vector<OptionsLoadIssue> issues;
    (void)options_.Load(settings, &issues);
    LogOptionIssues(issues);
    clientUpdateTimeout_ = CSiltaOptionsServer::IsValidClientUpdateTimeout(options_.ClientUpdateTimeout)
                               ? options_.ClientUpdateTimeout
                               : CSiltaOptionsServer::kDefaultClientUpdateTimeout;

    // The default Administrator account needs its password before the list is read.
    if (auto password = ObtainDefaultAdministratorPassword(settings))
        users_.SetDefaultAdministratorPassword(std::move(*password));
    usersUnreadable_ = !users_.Load() && users_.Count() == 0;
    if (usersUnreadable_)
        LogError("The user list could not be read; no one can log in until it is reset with -resetusers");

    (void)configuration_.LoadScript();
}

// Only periods within the option ranges reach the timer: a value kept out of range
// leaves the timer at its own.
void CSiltaServer::ApplySessionPeriods() {
    if (!parts_.session) return;
    CSiltaPSessionOnline& session = *parts_.session;
    const uint32_t update = options_.UpdatePeriod;
    if (RunLoopInRange(update, CSiltaOptionsServer::kMinUpdatePeriod, CSiltaOptionsServer::kMaxUpdatePeriod) &&
        update != session.GetUpdatePeriod())
        session.SetUpdatePeriod(update);
    const uint32_t reconnection = options_.ReconnectionPeriod;
    if (RunLoopInRange(reconnection, CSiltaOptionsServer::kMinReconnectionPeriod,
                CSiltaOptionsServer::kMaxReconnectionPeriod) &&
        reconnection != session.GetReconnectionPeriod())
        (void)session.SetReconnectionPeriod(reconnection);
}

bool CSiltaServer::OpenListener() {
    const bool anyAddress = options_.RemoteServer != 0;
    const uint16_t port = setup_.portOverride ? *setup_.portOverride : uint16_t(options_.SocketPort);
    const char* where = anyAddress ? "all addresses" : "127.0.0.1";
    if (!ListenTcp(listener_, port, anyAddress)) {
        LogError(std::string("Could not listen on ") + where + " port " + std::to_string(port) + ": " +
                 std::strerror(errno));
        return false;
    }
    const int on = 1;
    (void)::setsockopt(listener_.Handle(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    if (!listener_.Start()) {
        LogError("The accept thread could not be started");
        listener_.Close();
        return false;
    }
    const uint16_t bound = LocalPort(listener_);
    LogInfo(std::string("Listening on ") + where + " port " + std::to_string(bound));
    SetListening(bound, true);
    return true;
}

CSiltaServer::Wake CSiltaServer::WaitForWork() {
    std::unique_lock lock(wakeMutex_);
    wakeCv_.wait(lock, [this] { return stopRequested_ || updatePending_; });
    if (stopRequested_) return Wake::Stop;
    updatePending_ = false;
    return Wake::Update;
}

// No new connection first, then no connection at all; then the session (its threads
// end, the port closes), and everything is saved here rather than at process exit.
bool CSiltaServer::Shutdown() {
    bool ok = listener_.Close();
    ok = pool_.Stop() && ok;
    if (parts_.session) {
        parts_.session->SetUpdateReceiver(nullptr);  // saved once, below
        ok = parts_.session->Stop(nullptr) && ok;
    }
    // A script on disk that could not be read at start is kept, not overwritten.
    if (!configuration_.SaveScript(ScriptSaveCause::kRoutine) && !configuration_.IsKeepingUnreadableScript()) {
        LogError("The configuration script could not be saved");
        ok = false;
    }
    CleanupWinsock();
    // A users file that could not be read is kept for repair unless accounts were added since.
    if (usersUnreadable_ && users_.Count() == 0) {
        LogInfo("The unreadable user list was left as it is");
    } else if (!users_.Save()) {
        LogError("The user list could not be saved");
        ok = false;
    }
    SettingsStore settings = MachineSettings(setup_);
    if (!options_.Save(settings)) {
        LogError("The server options could not be saved");
        ok = false;
    }
    return ok;
}

}  // namespace silta
