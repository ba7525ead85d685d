// The server's run loop: load, listen, broadcast network updates until asked to stop,
// then shut down and save everything in a fixed order.

#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/listen_socket.h"
#include "platform/log.h"
#include "platform/settings_store.h"
#include "server/core/default_admin_password.h"
#include "server/core/options_file.h"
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

// Names the values that need an administrator's look, and what each holds now.
// ClientUpdateTimeout is set only by hand (the server never writes it), so its absence
// is the usual case, not a fault; a line of it the server cannot read is one.
void LogOptionIssues(const std::vector<OptionsLoadIssue>& issues) {
    using Outcome = OptionsLoadIssue::Outcome;
    struct Group {
        const char* what;
        std::string names;
    };
    Group groups[] = {{"missing, defaults apply: ", {}},
                      {"unreadable, defaults apply: ", {}},
                      {"out of range, defaults apply: ", {}},
                      {"out of range, the nearest allowed value applies: ", {}},
                      {"out of range, kept as read (such a period leaves the session timer at its own; "
                       "InternalCommunication above 1 counts as 1): ",
                       {}}};
    for (const OptionsLoadIssue& issue : issues) {
        const bool unreadable = !issue.unreadableLine.empty();
        if (issue.missing && !unreadable && issue.name == "ClientUpdateTimeout") continue;
        Group& group = unreadable                           ? groups[1]
                       : issue.missing                      ? groups[0]
                       : issue.outcome == Outcome::Default  ? groups[2]
                       : issue.outcome == Outcome::Limited  ? groups[3]
                                                            : groups[4];
        group.names += (group.names.empty() ? "" : ", ") + std::string(issue.name) +
                       (unreadable ? " (" + issue.unreadableLine + ")" : std::string());
    }
    std::string text;
    for (const Group& group : groups)
        if (!group.names.empty()) text += (text.empty() ? "" : "; ") + std::string(group.what) + group.names;
    if (!text.empty()) LogInfo("Some server options were missing or out of range (" + text + ")");
}

// Values absent from the settings file, with no line the administrator typed for any: the
// stop may write them in, as nothing typed is lost.
bool LacksValuesOnly(const std::vector<OptionsLoadIssue>& issues) {
    bool lacks = false;
    for (const OptionsLoadIssue& issue : issues) {
        if (!issue.unreadableLine.empty()) return false;
        lacks = lacks || (issue.missing && issue.name != "ClientUpdateTimeout");
    }
    return lacks;
}

// The whole path of a folder, for the log: the server runs in a folder the reader may
// not know.
std::filesystem::path WholeFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::path whole =
        std::filesystem::absolute(folder.empty() ? std::filesystem::path(".") : folder, ec).lexically_normal();
    if (!whole.has_filename()) whole = whole.parent_path();
    return whole;
}

// Why the server cannot make or replace files in `folder` (or, while it does not exist,
// in the nearest folder above it that does); none when it can.
std::optional<std::string> WhyNotWritable(std::filesystem::path folder) {
    folder = WholeFolder(folder);
    std::error_code ec;
    while (!std::filesystem::exists(folder, ec) && folder.has_relative_path()) folder = folder.parent_path();
    if (::access(folder.c_str(), W_OK | X_OK) == 0) return std::nullopt;
    return std::string(std::strerror(errno));
}

// A folder the server cannot write loses every change at the next start: said before
// anyone makes one.
void SayWhetherDataFolderIsWritable(const std::filesystem::path& dataFolder) {
    if (const auto why = WhyNotWritable(dataFolder))
        LogWarning("The server cannot write its data folder " + WholeFolder(dataFolder).string() + " (" + *why +
                   "): changes to the user accounts are refused, and the configuration is not saved");
}

void SayWhetherSettingsFolderIsWritable(const SettingsStore& settings) {
    const auto file = settings.KeyFile(CSiltaOptionsServer::kSettingsKey);
    const auto target = file ? SaveTargetOf(*file) : std::nullopt;
    if (!target) return;
    if (const auto why = WhyNotWritable(target->parent_path()))
        LogWarning("The server cannot write its settings folder " + WholeFolder(target->parent_path()).string() +
                   " (" + *why + "): changes to the server options are refused");
}

// A request still running ends before the stop saves: it is waited for, never abandoned,
// and said after 2000 ms.
std::unique_lock<std::mutex> TakeCommandLockAtStop(std::mutex& lock) {
    constexpr std::chrono::milliseconds kWarning{2000};
    constexpr std::chrono::milliseconds kRetry{10};
    std::unique_lock taken(lock, std::try_to_lock);
    for (const auto end = std::chrono::steady_clock::now() + kWarning; !taken.owns_lock(); (void)taken.try_lock()) {
        if (std::chrono::steady_clock::now() >= end) {
            LogWarning("The server program waits for a request still running before it saves; still waiting for it");
            taken.lock();
            break;
        }
        std::this_thread::sleep_for(kRetry);
    }
    return taken;
}

}  // namespace

bool CSiltaServer::Run() {
    if (!TakeDataFolder()) {
        SetListening(0, true);
        return false;
    }
    SayWhetherDataFolderIsWritable(setup_.dataFolder);
    LoadState();
    ApplySessionPeriods();
    if (parts_.ports && !parts_.ports->SelectInterfacePort(options_.InterfacePort))
        LogWarning("The interface port option names no known port");
    if (parts_.session) parts_.session->SetUpdateReceiver(this);

    // Found before a client can make a save of its own, whose temporary file is no leftover.
    const std::vector<std::filesystem::path> leftovers = FindSaveLeftovers(setup_.dataFolder, MachineSettings(setup_));
    bool started = pool_.Start();
    if (!started) LogError("The notification thread could not be started");
    started = started && StartWinsock() && OpenListener();
    if (!started) {
        // Nothing was served, so nothing changed: the files stay as they are, which
        // matters most when another server on the same settings holds the port.
        StopWithoutSaving();
        SetListening(0, true);
        return false;
    }
    // Only now: a second server on these folders has failed to listen by this point,
    // so no save of a running one is in flight.
    (void)RemoveSaveLeftovers(leftovers);
    while (WaitForWork() == Wake::Update) (void)parts_.BroadcastNetworkUpdate();
    const bool saved = Shutdown();
    SetListening(0, true);
    return saved;
}

bool CSiltaServer::TakeDataFolder() {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(
        setup_.dataFolder.empty() ? std::filesystem::path(".") : setup_.dataFolder, ec).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    switch (dataFolderLock_.Take(setup_.dataFolder)) {
        case DataFolderLock::Result::Taken:
            return true;
        case DataFolderLock::Result::InUse:
            LogError("Another server is running on the data folder " + folder.string() +
                     "; this one stops and leaves its files as they are");
            return false;
        case DataFolderLock::Result::Failed:
            LogWarning("The data folder " + folder.string() + " could not be locked (" + std::strerror(errno) +
                       "); a second server on it would not be noticed");
            return true;
    }
    return true;
}

void CSiltaServer::StopWithoutSaving() {
    listener_.Close();
    (void)pool_.Stop();
    if (parts_.session) parts_.session->SetUpdateReceiver(nullptr);
    CleanupWinsock();
}

void CSiltaServer::LoadState() {
    SettingsStore settings = MachineSettings(setup_);
    std::vector<OptionsLoadIssue> issues;
    if (const auto file = settings.KeyFile(CSiltaOptionsServer::kSettingsKey)) {
        std::error_code ec;
        const auto target = SaveTargetOf(*file);
        const auto dangling = DanglingLinkText(*file);
        const bool noFolder = target && !std::filesystem::is_directory(target->parent_path(), ec);
        if (dangling && noFolder)
            LogWarning(*dangling + ", in the folder " + target->parent_path().string() +
                       ", which does not exist either: the server options start from their defaults, and changes "
                       "to them are refused until that folder exists");
        else if (dangling)
            LogWarning(*dangling + ": the server options start from their defaults and are saved where it leads");
        else if (target && std::filesystem::is_directory(*target, ec))
            LogWarning(ShownSavePath(*file) + " is a folder, not a file: the server options start from their "
                       "defaults, and changes to them are refused; an absent-devices answer a client asks the "
                       "server to remember holds only until the server stops");
    }
    (void)options_.Load(settings, &issues);
    NoteOptionsOnDisk(settings, options_, optionsOnDisk_);
    optionsOnDisk_.lacksValues = LacksValuesOnly(issues);
    LogOptionIssues(issues);
    SayWhetherSettingsFolderIsWritable(settings);
    clientUpdateTimeout_ = CSiltaOptionsServer::IsValidClientUpdateTimeout(options_.ClientUpdateTimeout)
                               ? options_.ClientUpdateTimeout
                               : CSiltaOptionsServer::kDefaultClientUpdateTimeout;

    // The default Administrator account needs its password before the list is read.
    if (auto password = ObtainDefaultAdministratorPassword(settings))
        users_.SetDefaultAdministratorPassword(std::move(*password));
    if (!users_.Load() && users_.IsKeepingDamagedFile())
        LogError("The user list could not be read; no one can log in until it is reset with -resetusers");

    (void)configuration_.LoadScript();
    if (const auto why = configuration_.SaveProblem())
        LogWarning("The configuration cannot be saved to " + WholeFolder(configuration_.ScriptPath()).string() + " (" + *why +
                   "): changes to it hold only until the server stops, and clients are told so");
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
    const char* where = anyAddress ? "all IPv4 addresses" : "127.0.0.1";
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

// No new connection first, and no command from here on; then the session (its threads
// end, the port closes) and the configuration's save, whose fault the online consoles
// are told before every connection closes; everything is saved here rather than at
// process exit.
bool CSiltaServer::Shutdown() {
    bool ok = listener_.Close();
    {
        const std::unique_lock commands = TakeCommandLockAtStop(processor_.CommandLock());
        processor_.Close();
        bool stopped = true;
        const bool online = parts_.IsOnline();
        if (parts_.session) {
            parts_.session->SetUpdateReceiver(nullptr);  // saved once, below
            stopped = parts_.session->Stop(nullptr, true);
        }
        ok = stopped && ok;
        // Changes that waited for a device away are forgotten: the consoles hear it as a
        // failed write, though the stop itself went as it should.
        const bool kept = stopped && !(parts_.session && parts_.session->ForgotChangesAtStop());
        // A script on disk that could not be read at start is kept, not overwritten.
        const bool saveFailed = !configuration_.SaveScript(ScriptSaveCause::kProgramStop) &&
                                !configuration_.IsKeepingUnreadableScript();
        if (saveFailed) {
            LogError("The configuration script could not be saved");
            ok = false;
        }
        // Only a running session has consoles online to tell of its devices' writes.
        TellStopNotKept(kept || !online, saveFailed);
    }
    ok = pool_.Stop() && ok;
    CleanupWinsock();
    // A users file that could not be read is kept for repair; a failed save that loses
    // nothing (every change was saved when it was made) is no failure of the stop.
    const bool accountsChanged = users_.HasUnsavedChanges();
    if (users_.IsKeepingUnreadableFile()) {
        LogInfo("The unreadable user list was left as it is");
    } else if (!users_.Save() && accountsChanged) {
        LogError("The user list could not be saved");
        ok = false;
    }
    // Options the settings file already holds whole, each value as the server has it, are
    // not written again: a read-only folder or a full disk then costs nothing at a stop.
    SettingsStore settings = MachineSettings(setup_);
    // ClientUpdateTimeout is set by hand only: the server never writes it.
    CSiltaOptionsServer held;
    std::vector<OptionsLoadIssue> issues;
    const bool loaded = held.Load(settings, &issues) || (!issues.empty() &&
                        std::all_of(issues.begin(), issues.end(), [](const OptionsLoadIssue& issue) {
                            return issue.missing && issue.name == "ClientUpdateTimeout";
                        }));
    // A stop that changed no option since the file was last read or written leaves it as
    // it is (a hand edit made meanwhile is the next start's to read, and a folder in the
    // file's place costs it no error); it only fills in values the file lacks, while the
    // file is as the start read it.
    const bool changed = !(options_ == optionsOnDisk_.values);
    const bool fill = !changed && optionsOnDisk_.lacksValues && IsOptionsFileAsNoted(settings, optionsOnDisk_);
    const bool write = (changed || fill) && !(loaded && held == options_);
    errno = 0;
    if (write && KeepOptionsBytesNotWritten(settings, optionsOnDisk_) && options_.Save(settings)) {
        NoteOptionsOnDisk(settings, options_, optionsOnDisk_);
    } else if (write && changed) {
        int error = errno;
        const auto file = settings.KeyFile(CSiltaOptionsServer::kSettingsKey);
        // A folder in the file's place fails its read, which leaves no errno that says so.
        std::error_code ec;
        if (file && std::filesystem::is_directory(*file, ec)) error = EISDIR;
        LogError("The server options could not be saved to " + (file ? ShownSavePath(*file) : settings.Root().string()) +
                 (error ? " (" + std::string(std::strerror(error)) + ")" : std::string()) +
                 ": the changes made to them since the start are lost as the server program stops");
        ok = false;
    }
    return ok;
}

}  // namespace silta
