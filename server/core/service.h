#pragma once
// The server program's command line and its service glue, apart from the server logic:
//
//   ParseServerCommandLine   the switch of the first argument
//   CSiltaService            install and remove the systemd unit, reset the user list,
//                            the console run (-debug) and the service run
//
// Switches: "-install", "-remove" or "-uninstall", "-resetusers", "-debug", each also with
// a leading "/" and in any letter case. Anything else prints the usage text and runs as
// the service. The service logs to syslog, the console run to standard error; SIGINT,
// SIGTERM and SIGQUIT stop either cleanly.
//
// Environment:
//   SILTAVOX_SYSTEMD_DIR    where -install writes the unit (default /etc/systemd/system)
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

enum class ServerAction { Install, Remove, ResetUsers, Debug, Service };

ServerAction ParseServerCommandLine(int argc, const char* const* argv);

class CSiltaService {
public:
    static constexpr std::string_view kProgramName = "SiltaServer";
    static constexpr std::string_view kServiceName = "SiltavoxServer";
    static constexpr std::string_view kDisplayName = "Siltavox Server";
    static constexpr std::string_view kUnitName = "siltavox-server.service";
    static constexpr std::string_view kDefaultUnitFolder = "/etc/systemd/system";
    // The unit's WorkingDirectory: the service keeps its users file and Silta.tqs there.
    static constexpr std::string_view kDefaultDataFolder = "/var/lib/siltavox";

    // Messages go to `out` (the console).
    explicit CSiltaService(std::FILE* out = stdout) : out_(out) {}

    // Runs what the command line asks for; the process exit code.
    int Main(int argc, const char* const* argv);

    // Writes the unit, reloads systemd and enables the unit.
    int Install();
    // Stops the service when it runs, disables it and deletes the unit.
    int Remove();
    // Writes an empty users file in the service's data folder, wherever it is run from,
    // and names the file.
    int ResetUsers();
    // The console run and the service run of the server.
    int Debug();
    int RunService();

    void PrintUsage();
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
