#pragma once
// The server program's command line and its service glue, apart from the server logic:
//
//   ParseServerCommandLine   the switch of the first argument
//   CSiltaService            install and remove the systemd unit, reset the user list,
//                            the console run (-debug) and the service run
//
// Switches: "-install", "-remove" or "-uninstall", "-resetusers", "-debug", each also with
// a leading "/" and in any letter case; "--help", "-h" and "-?" print the usage text and
// end. Anything else (no switch included) runs as the service when systemd started the
// program (INVOCATION_ID is set), after the usage text; otherwise it prints the switches
// and ends. The service logs to
// syslog, the console run to standard error; SIGINT, SIGTERM, SIGQUIT and SIGHUP (the
// console run's terminal closed) stop either cleanly, saving everything.
//
// Environment:
//   SILTAVOX_SYSTEMD_DIR    where -install writes the unit (default /etc/systemd/system)
//   SILTAVOX_SYSUSERS_DIR   where it declares the service user (default /etc/sysusers.d)
//   SILTAVOX_TMPFILES_DIR   where it declares the service user's settings folder (default
//                           /etc/tmpfiles.d)
//   SILTAVOX_DATA_DIR       the data folder whose users file -resetusers resets (default
//                           /var/lib/siltavox, the service's working directory)
//   SILTAVOX_SERVER_PORT    listen on this port (0: a free one) instead of SocketPort;
//                           the option itself is kept
//   SILTAVOX_SYSTEM_DIR     the machine settings root (settings_store.h)

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace silta {

enum class ServerAction { Install, Remove, ResetUsers, Debug, Help, Service };

ServerAction ParseServerCommandLine(int argc, const char* const* argv);

class CSiltaService {
public:
    static constexpr std::string_view kProgramName = "SiltaServer";
    static constexpr std::string_view kServiceName = "SiltavoxServer";
    static constexpr std::string_view kDisplayName = "Siltavox Server";
    static constexpr std::string_view kUnitName = "siltavox-server.service";
    static constexpr std::string_view kDefaultUnitFolder = "/etc/systemd/system";
    // The service's own system user, and the group the udev rule gives the USB device.
    static constexpr std::string_view kServiceUser = "siltavox";
    static constexpr std::string_view kSystemFileName = "siltavox.conf";
    static constexpr std::string_view kDefaultSysusersFolder = "/etc/sysusers.d";
    static constexpr std::string_view kDefaultTmpfilesFolder = "/etc/tmpfiles.d";
    // The unit's WorkingDirectory: the service keeps its users file and Silta.tqs there.
    static constexpr std::string_view kDefaultDataFolder = "/var/lib/siltavox";

    // Messages go to `out` (the console).
    explicit CSiltaService(std::FILE* out = stdout) : out_(out) {}

    // Runs what the command line asks for; the process exit code.
    int Main(int argc, const char* const* argv);

    // Makes the service user (systemd-sysusers) and hands it the folder of the machine
    // settings it writes (systemd-tmpfiles), then writes the unit, reloads systemd and
    // enables the unit.
    int Install();
    // Stops the service when it runs, disables it and deletes the unit and the two
    // declarations; the user stays, with the files it owns. A service that does not stop
    // stays installed.
    int Remove();
    // The declarations -install writes.
    static std::string SysusersText();
    static std::string TmpfilesText();
    static std::filesystem::path SysusersFolder();
    static std::filesystem::path TmpfilesFolder();
    // Writes an empty users file in the service's data folder, wherever it is run from,
    // and names the file; run by root, the file goes to the folder's owner (the service
    // user). Refused while a server runs on that folder (data_folder_lock.h).
    int ResetUsers();
    // The console run and the service run of the server.
    int Debug();
    int RunService();

    // The switches; with `dispatcher` also the lines of a start as the service.
    void PrintUsage(bool dispatcher = true);
    // A word of a unit's command line (ExecStart=) as systemd reads it back unchanged.
    static std::string UnitCommandWord(const std::string& word);
    // The unit text for a program at `executable`.
    static std::string UnitText(const std::filesystem::path& executable);
    static std::filesystem::path UnitFolder();
    static std::filesystem::path DataFolder();

private:
    // The server's run with the stop signals handled; `console`: the -debug run.
    int RunServer(bool console);
    // The port override of the environment; false when it is set but not a port.
    bool PortOverride(std::optional<uint16_t>& port);

    std::FILE* out_;
};

}  // namespace silta
