#include "server/core/service.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/log.h"
#include "platform/process_kind.h"
#include "server/core/data_folder_lock.h"
#include "server/core/server_process.h"
#include "server/core/server_process_ports.h"
#include "server/core/service_systemctl.h"
#include "server/core/service_unit_template.h"
#include "server/core/users_file.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/session/online_session.h"

namespace silta {
namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadEnvironment = 2;
constexpr std::chrono::milliseconds kStopPollPeriod{1000};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// An error text with its code, as "text (0x2)".
std::string ErrorText(int error) {
    char code[16];
    auto [end, ec] = std::to_chars(code, code + sizeof code, unsigned(error), 16);
    (void)ec;
    return std::string(std::strerror(error)) + " (0x" + std::string(code, end) + ")";
}

std::string NoSystemctlText() {
    return "systemctl was not found on PATH: this system has no systemd service manager" +
           std::string(" (0x") + "2)";
}

// The signals that stop the server, and SIGUSR1, which ends the thread that waits for them.
// SIGHUP too: a console run whose terminal closes saves as Ctrl+C does.
sigset_t StopSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int s : {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGUSR1}) sigaddset(&signals, s);
    return signals;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) text.pop_back();
    return text;
}

std::string FailedText(const std::vector<std::string>& arguments, const ProgramResult& run) {
    std::string command = "systemctl";
    for (const auto& a : arguments) command += " " + a;
    if (!run.started) return command + " could not be run";
    return command + " exited with status " + std::to_string(run.exitCode);
}

// The folder the environment variable names, else the default.
std::filesystem::path FolderFromEnvironment(const char* variable, std::string_view fallback) {
    const char* dir = std::getenv(variable);
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(fallback);
}

// Writes a declaration for a systemd tool and has the tool carry it out; the reason when
// that failed.
std::optional<std::string> ApplyDeclaration(const std::filesystem::path& file, const std::string& text,
                                            const std::string& tool, std::vector<std::string> arguments) {
    const auto program = FindOnPath(tool);
    if (!program) return tool + " was not found on PATH";
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    errno = 0;
    if (!WriteFileAtomic(file, text, 0644)) return file.string() + ": " + ErrorText(errno ? errno : EIO);
    arguments.push_back(file.string());
    const auto run = RunProgram(*program, arguments);
    if (!run.started || run.exitCode != 0) {
        std::string command = tool;
        for (const auto& a : arguments) command += " " + a;
        return command + (run.started ? " exited with status " + std::to_string(run.exitCode) : " could not be run");
    }
    return std::nullopt;
}

// systemd gives every process it starts for a unit the unit's invocation ID.
bool StartedBySystemd() {
    const char* id = std::getenv("INVOCATION_ID");
    return id && *id;
}

}  // namespace

ServerAction ParseServerCommandLine(int argc, const char* const* argv) {
    if (argc < 2 || !argv[1]) return ServerAction::Service;
    std::string_view arg(argv[1]);
    if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) return ServerAction::Service;
    arg.remove_prefix(1);
    if (EqualsNoCase(arg, "install")) return ServerAction::Install;
    if (EqualsNoCase(arg, "remove") || EqualsNoCase(arg, "uninstall")) return ServerAction::Remove;
    if (EqualsNoCase(arg, "resetusers")) return ServerAction::ResetUsers;
    if (EqualsNoCase(arg, "debug")) return ServerAction::Debug;
    if (EqualsNoCase(arg, "-help") || EqualsNoCase(arg, "h") || arg == "?") return ServerAction::Help;
    return ServerAction::Service;
}

int CSiltaService::Main(int argc, const char* const* argv) {
    SetProcessKind(ProcessKind::Server);
    // A write past a file-size limit (ulimit -f) must fail with EFBIG and take the
    // failed-save path, not end the program with a temporary file left behind.
    std::signal(SIGXFSZ, SIG_IGN);
    const ServerAction action = ParseServerCommandLine(argc, argv);
    // Before anything is printed or any thread exists: from here on a stop signal is
    // taken by the server run's signal thread, never by its default action.
    if (action == ServerAction::Debug || action == ServerAction::Service) {
        const sigset_t signals = StopSignals();
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    }
    switch (action) {
        case ServerAction::Install:
            return Install();
        case ServerAction::Remove:
            return Remove();
        case ServerAction::ResetUsers:
            return ResetUsers();
        case ServerAction::Debug:
            return Debug();
        case ServerAction::Help:
            PrintUsage(false);
            return 0;
        case ServerAction::Service:
            break;
    }
    // A mistyped switch typed at a console must not start a server in the folder it was
    // typed in, as whoever typed it.
    if (!StartedBySystemd()) {
        PrintUsage(false);
        return 0;
    }
    PrintUsage();
    return RunService();
}

void CSiltaService::PrintUsage(bool dispatcher) {
    const std::string p(kProgramName);
    std::fprintf(out_, "%s -install                to install the service\n", p.c_str());
    std::fprintf(out_, "%s -remove or -uninstall   to remove the service\n", p.c_str());
    std::fprintf(out_, "%s -resetusers             to reset user list\n", p.c_str());
    std::fprintf(out_, "%s -debug <params>         to run as a console app for debugging\n", p.c_str());
    if (dispatcher) {
        std::fprintf(out_, "\nStartServiceCtrlDispatcher being called.\n");
        std::fprintf(out_, "This may take several seconds. Please wait.\n");
    }
    std::fflush(out_);
}

std::filesystem::path CSiltaService::UnitFolder() { return FolderFromEnvironment("SILTAVOX_SYSTEMD_DIR", kDefaultUnitFolder); }

std::filesystem::path CSiltaService::DataFolder() { return FolderFromEnvironment("SILTAVOX_DATA_DIR", kDefaultDataFolder); }

std::filesystem::path CSiltaService::SysusersFolder() {
    return FolderFromEnvironment("SILTAVOX_SYSUSERS_DIR", kDefaultSysusersFolder);
}

std::filesystem::path CSiltaService::TmpfilesFolder() {
    return FolderFromEnvironment("SILTAVOX_TMPFILES_DIR", kDefaultTmpfilesFolder);
}

std::string CSiltaService::SysusersText() {
    const std::string user(kServiceUser);
    return "# The Siltavox Server's own system user and its group (which the USB rule names),\n"
           "# written by \"SiltaServer -install\".\n"
           "u " + user + " - \"Siltavox Server\" " + std::string(kDefaultDataFolder) + " /usr/sbin/nologin\n";
}

std::string CSiltaService::TmpfilesText() {
    const std::string owner = std::string(kServiceUser) + " " + std::string(kServiceUser);
    const std::string folder = "/etc/siltavox/Software/Siltavox";
    return "# The machine settings the Siltavox Server writes belong to its user, written by\n"
           "# \"SiltaServer -install\". The clients' settings beside them keep their owner.\n"
           "d " + folder + " 0755 " + owner + " -\n"
           "z " + folder + "/Server.ini 0644 " + owner + " -\n"
           "z " + folder + "/Accounts.ini 0600 " + owner + " -\n";
}

std::string CSiltaService::UnitCommandWord(const std::string& word) {
    // Quoted, so a space does not end the word; a backslash and a quote are escaped inside
    // the quotes, and "%" and "$" doubled so systemd takes no specifier or variable from them.
    std::string quoted = "\"";
    for (const char c : word) {
        if (c == '\\' || c == '"') quoted += '\\';
        if (c == '%' || c == '$') quoted += c;
        quoted += c;
    }
    return quoted + "\"";
}

std::string CSiltaService::UnitText(const std::filesystem::path& executable) {
    std::string text(kServiceUnitTemplate);
    constexpr std::string_view kPlaceholder = "%EXECUTABLE%";
    const std::string command = UnitCommandWord(executable.string());
    for (size_t at = text.find(kPlaceholder); at != std::string::npos; at = text.find(kPlaceholder, at + command.size()))
        text.replace(at, kPlaceholder.size(), command);
    return text;
}

int CSiltaService::Install() {
    const std::string name(kDisplayName);
    const auto systemctl = FindOnPath("systemctl");
    if (!systemctl) {
        std::fprintf(out_, "OpenSCManager failed - %s\n", NoSystemctlText().c_str());
        return kExitFailed;
    }
    std::error_code ec;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(out_, "Unable to install %s - %s\n", name.c_str(), ErrorText(ec.value()).c_str());
        return kExitFailed;
    }
    // The user first: the unit names it, and its settings folder must be its own.
    const std::string declarationName(kSystemFileName);
    if (auto failed = ApplyDeclaration(SysusersFolder() / declarationName, SysusersText(), "systemd-sysusers", {})) {
        std::fprintf(out_, "CreateService failed - %s\n", failed->c_str());
        return kExitFailed;
    }
    if (auto failed =
            ApplyDeclaration(TmpfilesFolder() / declarationName, TmpfilesText(), "systemd-tmpfiles", {"--create"})) {
        std::fprintf(out_, "CreateService failed - %s\n", failed->c_str());
        return kExitFailed;
    }
    const auto unit = UnitFolder() / kUnitName;
    std::filesystem::create_directories(unit.parent_path(), ec);
    errno = 0;
    if (!WriteFileAtomic(unit, UnitText(executable), 0644)) {
        const int error = errno ? errno : EIO;
        std::fprintf(out_, "CreateService failed - %s: %s\n", unit.c_str(), ErrorText(error).c_str());
        return kExitFailed;
    }
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"daemon-reload"}, std::vector<std::string>{"enable", std::string(kUnitName)}}) {
        const auto run = RunProgram(*systemctl, args);
        if (!run.started || run.exitCode != 0) {
            std::fprintf(out_, "CreateService failed - %s\n", FailedText(args, run).c_str());
            // Not installed, so no unit is left for a later boot or reload to find.
            std::filesystem::remove(unit, ec);
            if (args.front() != "daemon-reload") (void)RunProgram(*systemctl, {"daemon-reload"});
            return kExitFailed;
        }
    }
    std::fprintf(out_, "%s installed.\n", name.c_str());
    return 0;
}

int CSiltaService::Remove() {
    const std::string name(kDisplayName);
    const std::string unitName(kUnitName);
    const auto systemctl = FindOnPath("systemctl");
    if (!systemctl) {
        std::fprintf(out_, "OpenSCManager failed - %s\n", NoSystemctlText().c_str());
        return kExitFailed;
    }
    const auto unit = UnitFolder() / kUnitName;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(unit, ec)) {
        std::fprintf(out_, "OpenService failed - %s: %s\n", unit.c_str(), ErrorText(ENOENT).c_str());
        return kExitFailed;
    }

    const auto state = [&] { return Trimmed(RunProgram(*systemctl, {"is-active", unitName}).output); };
    const std::string before = state();
    if (before == "active" || before == "activating" || before == "reloading" || before == "deactivating") {
        // A service that did not stop keeps running from a unit that would be gone: it
        // stays installed, and the operator is told.
        const std::vector<std::string> stopArguments{"stop", "--no-block", unitName};
        const auto stop = RunProgram(*systemctl, stopArguments);
        if (!stop.started || stop.exitCode != 0) {
            std::fprintf(out_, "Stopping %s failed - %s\n", name.c_str(), FailedText(stopArguments, stop).c_str());
            std::fprintf(out_, "%s is still installed.\n", name.c_str());
            return kExitFailed;
        }
        std::fprintf(out_, "Stopping %s.", name.c_str());
        std::fflush(out_);
        std::string now;
        for (;;) {
            std::this_thread::sleep_for(kStopPollPeriod);
            now = state();
            if (now != "deactivating") break;
            std::fprintf(out_, ".");
            std::fflush(out_);
        }
        if (now != "inactive" && now != "failed") {
            std::fprintf(out_, "\n%s failed to stop (it is %s).\n", name.c_str(), now.c_str());
            std::fprintf(out_, "%s is still installed.\n", name.c_str());
            return kExitFailed;
        }
        std::fprintf(out_, "\n%s stopped.\n", name.c_str());
    }

    const std::vector<std::string> disable{"disable", unitName};
    const auto disabled = RunProgram(*systemctl, disable);
    if (!disabled.started || disabled.exitCode != 0) {
        std::fprintf(out_, "DeleteService failed - %s\n", FailedText(disable, disabled).c_str());
        return kExitFailed;
    }
    if (!std::filesystem::remove(unit, ec) || ec) {
        std::fprintf(out_, "DeleteService failed - %s: %s\n", unit.c_str(),
                     ErrorText(ec ? ec.value() : ENOENT).c_str());
        return kExitFailed;
    }
    (void)RunProgram(*systemctl, {"daemon-reload"});
    // The user stays: the data folder and the settings are still its files.
    const std::string declarationName(kSystemFileName);
    for (const auto& folder : {SysusersFolder(), TmpfilesFolder()}) std::filesystem::remove(folder / declarationName, ec);
    std::fprintf(out_, "%s removed.\n", name.c_str());
    return 0;
}

int CSiltaService::ResetUsers() {
    // The service's file, not one in the folder this is run from: the service would
    // never read that one.
    const CSiltaServerUserList users(DataFolder());
    const std::string file = users.FilePath().string();
    std::error_code ec;
    if (!std::filesystem::is_directory(DataFolder(), ec)) {
        std::fprintf(out_, "Failed to reset user list: the data folder %s does not exist\n", DataFolder().c_str());
        std::fprintf(out_, "Set SILTAVOX_DATA_DIR to the folder the server keeps its files in (the service's is %s), "
                           "then reset again.\n", std::string(kDefaultDataFolder).c_str());
        return kExitFailed;
    }
    // A running server would write its own list back when it stops. Held until the reset
    // is written, so no server starts on the folder in between.
    DataFolderLock claim;
    if (claim.Take(DataFolder()) == DataFolderLock::Result::InUse) {
        std::fprintf(out_, "The user list was not reset: a server is running on %s\n", DataFolder().c_str());
        std::fprintf(out_, "Stop it first (\"systemctl stop %s\", or Ctrl+C where it runs with -debug), "
                           "then reset again.\n", std::string(kUnitName).c_str());
        return kExitFailed;
    }
    CSiltaServerUserList::ResetDone done;
    if (users.Reset(done)) {
        // Root's new file would be unreadable to the service user who owns the folder.
        struct stat folder {};
        if (::geteuid() == 0 && ::stat(users.FilePath().parent_path().c_str(), &folder) == 0 &&
            folder.st_uid != 0 && ::chown(file.c_str(), folder.st_uid, folder.st_gid) != 0)
            std::fprintf(out_, "The file stays root's: %s\n", ErrorText(errno).c_str());
        std::fprintf(out_, "User list is reset\n");
        std::fprintf(out_, "Wrote %s\n", file.c_str());
        if (!done.keptAs.empty()) std::fprintf(out_, "The old user list is kept as %s\n", done.keptAs.c_str());
        if (!done.keyKeptAs.empty())
            std::fprintf(out_, "The key file that opens it is kept beside it as %s\n", done.keyKeptAs.c_str());
        if (!done.keyNotKeptAs.empty())
            std::fprintf(out_,
                         "The key file that opens it could not be kept beside it as %s: %s. Its passwords are sealed "
                         "with the key file %s: keep a copy of that file with the old list.\n",
                         done.keyNotKeptAs.c_str(), ErrorText(done.keyCopyError).c_str(), users.KeyFilePath().c_str());
        if (done.keyMissing)
            std::fprintf(out_,
                         "Its passwords are sealed with the key file %s, which is missing: the old list can be used "
                         "again only with that key file (from a backup). A new key file is made when an account is "
                         "next saved, and it cannot open the old list.\n",
                         users.KeyFilePath().c_str());
        return 0;
    }
    const int error = errno;
    std::fprintf(out_, "Failed to reset user list: file not found or access denied\n");
    std::fprintf(out_, "Could not write %s: %s\n", file.c_str(), ErrorText(error ? error : EIO).c_str());
    return kExitFailed;
}

int CSiltaService::Debug() {
    StartLog(LogSink::Stderr, kProgramName);
    std::fprintf(out_, "Debugging %s.\n", std::string(kDisplayName).c_str());
    std::fflush(out_);
    return RunServer(true);
}

int CSiltaService::RunService() {
    StartLog(LogSink::Syslog, kProgramName);
    const int code = RunServer(false);
    StopLog();
    return code;
}

bool CSiltaService::PortOverride(std::optional<uint16_t>& port) {
    const char* text = std::getenv("SILTAVOX_SERVER_PORT");
    if (!text || !*text) return true;
    const std::string_view v(text);
    uint16_t value = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || end != v.data() + v.size()) return false;
    port = value;
    return true;
}

int CSiltaService::RunServer(bool console) {
    std::optional<uint16_t> port;
    if (!PortOverride(port)) {
        LogError("SILTAVOX_SERVER_PORT is not a port number (0 to 65535)");
        return kExitBadEnvironment;
    }
    // Writing to a connection the peer closed must be an error, never the end.
    std::signal(SIGPIPE, SIG_IGN);

    // Blocked before any thread exists, so only the signal thread below takes them.
    const sigset_t signals = StopSignals();
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &signals, &previous);

    int code = 0;
    {
        // Built in this order, torn down in reverse: the session closes its port before
        // the ports go.
        InterfacePortHolder ports;
        InstallInterfacePorts(ports);
        CSiltaPSessionOnline session(ports);
        CSiltaServerSetup setup;
        setup.portOverride = port;
        setup.session = &session;
        setup.ports = &ports;
        CSiltaServer server(setup);
        std::thread signalThread([&] {
            for (;;) {
                int received = 0;
                if (sigwait(&signals, &received) != 0) continue;
                if (received == SIGUSR1) return;
                if (console) {
                    std::fprintf(out_, "Stopping %s.\n", std::string(kDisplayName).c_str());
                    std::fflush(out_);
                }
                server.Stop();
            }
        });
        code = server.Run() ? 0 : kExitFailed;
        pthread_kill(signalThread.native_handle(), SIGUSR1);
        signalThread.join();
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return code;
}

}  // namespace silta
