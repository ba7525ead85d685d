// scripts/run.sh on the programs of this build, stopped by SIGTERM as a service manager or
// `kill` would: it ends within a few seconds and leaves no process of its run behind, and
// no temporary folder, without a display (simulator and server only), with an offscreen
// client that it refuses to start, and with a server that no longer reacts (stopped), which
// it then kills, also when a second SIGTERM comes while it stops; the server warns of no
// missing option. Without a session D-Bus the run starts its own for the client and ends it.
// The ring and the build folder may be named relative to the caller's folder; SILTAVOX_MODE
// chooses the client's mode.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/server_process.h"

// SILTA_CLIENT_EXECUTABLE, SILTA_DIALOG_DRIVER, SILTA_RUN_SCRIPT
#include "silta_client_programs.h"
// SILTA_SIM_RINGS_DIR
#include "silta_sim_rings.h"

namespace silta::test {
namespace {

// A loopback port on which nothing listens (bound, then released).
uint16_t FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    (void)::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    (void)::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

// The processes of the session `sid` (the run started with setsid): name and pid.
std::vector<std::pair<std::string, pid_t>> SessionProcesses(pid_t sid) {
    std::vector<std::pair<std::string, pid_t>> found;
    DIR* proc = ::opendir("/proc");
    if (!proc) return found;
    while (const dirent* entry = ::readdir(proc)) {
        const pid_t pid = pid_t(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid pgrp session ...
        const size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        const std::string name = line.substr(line.find('(') + 1, close - line.find('(') - 1);
        char state = 0;
        int ppid = 0, pgrp = 0, session = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %d %d %d", &state, &ppid, &pgrp, &session) != 4) continue;
        if (session == sid && state != 'Z') found.emplace_back(name, pid);
    }
    ::closedir(proc);
    return found;
}

pid_t FindIn(const std::vector<std::pair<std::string, pid_t>>& processes, const std::string& name) {
    for (const auto& [n, pid] : processes)
        if (n == name) return pid;
    return 0;
}

// Waits until the run's session holds `name`.
pid_t WaitForProcess(pid_t sid, const std::string& name) {
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    while (std::chrono::steady_clock::now() < end) {
        if (const pid_t pid = FindIn(SessionProcesses(sid), name)) return pid;
        std::this_thread::sleep_for(50ms);
    }
    return 0;
}

// The state letter of a /proc/.../stat file ('T' when stopped), 0 when it cannot be read.
char StateIn(const fs::path& statFile) {
    std::ifstream stat(statFile);
    std::string line;
    if (!std::getline(stat, line)) return 0;
    const size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : 0;
}

// Waits until every thread of the process `pid` is stopped.
bool WaitForStopped(pid_t pid) {
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    while (std::chrono::steady_clock::now() < end) {
        std::error_code error;
        bool all = true;
        for (const auto& task : fs::directory_iterator(tasks, error)) all = all && StateIn(task.path() / "stat") == 'T';
        if (!error && all) return true;
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// Waits until `signal` is pending for the process `pid` (one that is stopped keeps it so).
bool WaitForPendingSignal(pid_t pid, int signal) {
    const auto end = std::chrono::steady_clock::now() + kHangGuard;
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (!line.starts_with("ShdPnd:") && !line.starts_with("SigPnd:")) continue;
            if ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1) return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

fs::path BuildFolder() { return fs::path(SILTA_CLIENT_EXECUTABLE).parent_path().parent_path(); }

// run.sh started in `caller` as its own session, with a temporary folder below `home`, no
// display, and the environment `extra` on top.
std::map<std::string, std::string> RunEnvironment(const TempFolder& home) {
    return {{"SILTAVOX_BUILT", BuildFolder().string()},
            {"SILTAVOX_PORT", std::to_string(FreePort())},
            {"TMPDIR", home.Path().string()},
            {"XDG_CONFIG_HOME", (home.Path() / "config").string()},
            {"DISPLAY", ""},
            {"WAYLAND_DISPLAY", ""},
            {"DBUS_SESSION_BUS_ADDRESS", ""},
            {"QT_QPA_PLATFORM", ""}};
}

std::unique_ptr<ServerProcess> StartRun(const TempFolder& home, const fs::path& caller,
                                        std::map<std::string, std::string> extra) {
    std::map<std::string, std::string> environment = RunEnvironment(home);
    for (auto& [name, value] : extra) environment[name] = std::move(value);
    return std::make_unique<ServerProcess>(std::vector<std::string>{"bash", SILTA_RUN_SCRIPT}, caller, environment,
                                           "/usr/bin/setsid");
}

// The run's temporary folders left in `home`.
std::vector<std::string> RunFoldersLeft(const TempFolder& home) {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(home.Path()))
        if (entry.path().filename().string().starts_with("siltavox-")) left.push_back(entry.path().string());
    return left;
}

TEST(RunScript, SigtermEndsTheRunAndLeavesNoProcess) {
    struct Row {
        const char* what;
        const char* platform;  // QT_QPA_PLATFORM
        bool stopServer;       // the server stops reacting: run.sh must kill it
        bool termAgain;        // a second SIGTERM while run.sh stops (a killed test's death signal)
    };
    const Row rows[] = {
        {"no display: simulator and server", "", false, false},
        {"offscreen: the client is not started, and the run says why", "offscreen", false, false},
        {"a server that does not react", "", true, false},
        {"a second SIGTERM while the run stops", "", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder home;
        const std::unique_ptr<ServerProcess> run = StartRun(home, home.Path(), {{"QT_QPA_PLATFORM", row.platform}});
        ASSERT_TRUE(run->Started());
        const pid_t sid = run->Pid();  // setsid runs bash in the same process, as the leader
        ASSERT_TRUE(run->WaitForOutput("Stop with Ctrl+C.")) << run->Stdout() << run->Stderr();
        const pid_t server = WaitForProcess(sid, "SiltaServer");
        ASSERT_NE(server, 0);
        ASSERT_NE(WaitForProcess(sid, "silta-sim"), 0);
        // The client's session bus, named in the command it prints; ended with the run below.
        if (::access("/usr/bin/dbus-daemon", X_OK) == 0) {
            EXPECT_NE(WaitForProcess(sid, "dbus-daemon"), 0);
            EXPECT_NE(run->Stdout().find(" DBUS_SESSION_BUS_ADDRESS="), std::string::npos) << run->Stdout();
        }
        // Offscreen, the client's start-up dialog would wait where no one can answer it.
        EXPECT_EQ(FindIn(SessionProcesses(sid), "SiltaClient"), 0);
        EXPECT_NE(run->Stdout().find("the client is not started"), std::string::npos) << run->Stdout();
        if (*row.platform) {
            EXPECT_NE(run->Stdout().find("QT_QPA_PLATFORM=offscreen"), std::string::npos) << run->Stdout();
        }
        // Stopped only once every thread is: a SIGINT sent before would still reach the
        // server's signal thread and end it.
        if (row.stopServer) {
            ::kill(server, SIGSTOP);
            ASSERT_TRUE(WaitForStopped(server));
        }

        run->Signal(SIGTERM);
        // The stopped server holds the SIGINT of run.sh's stop pending: it is stopping.
        if (row.termAgain) {
            ASSERT_TRUE(WaitForPendingSignal(server, SIGINT));
            run->Signal(SIGTERM);
        }
        EXPECT_TRUE(run->Wait().has_value()) << run->Stderr();
        // Each process gets a few seconds to end on its signal: only a stopped server is
        // killed after them (counted, not timed: under load the seconds stretch).
        const std::string said = run->Stderr();
        size_t kills = 0;
        for (size_t at = said.find("killing it"); at != std::string::npos; at = said.find("killing it", at + 1)) ++kills;
        EXPECT_EQ(kills, row.stopServer ? 1u : 0u) << said;
        const auto left = SessionProcesses(sid);
        for (const auto& [name, pid] : left) {
            ADD_FAILURE() << "left behind: " << name << " " << pid;
            ::kill(pid, SIGKILL);
        }
        if (row.stopServer) {
            EXPECT_NE(run->Stderr().find("killing it"), std::string::npos) << run->Stderr();
        }
        // The server's saved data goes with the run's folder.
        EXPECT_EQ(RunFoldersLeft(home), std::vector<std::string>{});
        // The settings run.sh writes hold every option the server needs: a first run warns of none.
        EXPECT_EQ(run->Stdout().find("Some server options were missing or out of range"), std::string::npos)
            << run->Stdout();
        EXPECT_EQ(run->Stderr().find("Some server options were missing or out of range"), std::string::npos)
            << run->Stderr();
    }
}

// Ctrl+C reaches every process of the run, as a terminal sends it: the run ends with 130,
// also when it was started where Ctrl+C is ignored (from another script's background).
TEST(RunScript, CtrlCEndsTheRunWithStatus130) {
    for (const bool ignoredAtStart : {false, true}) {
        SCOPED_TRACE(ignoredAtStart ? "started with Ctrl+C ignored" : "started from a terminal");
        TempFolder home;
        const std::string start = ignoredAtStart ? "trap '' INT; exec bash \"$0\"" : "trap - INT; exec bash \"$0\"";
        ServerProcess run({"bash", "-c", start, SILTA_RUN_SCRIPT}, home.Path(), RunEnvironment(home), "/usr/bin/setsid");
        ASSERT_TRUE(run.Started());
        const pid_t sid = run.Pid();
        ASSERT_TRUE(run.WaitForOutput("Stop with Ctrl+C.")) << run.Stdout() << run.Stderr();
        ASSERT_NE(WaitForProcess(sid, "SiltaServer"), 0);
        ::kill(-sid, SIGINT);
        EXPECT_EQ(run.Wait(), std::optional<int>(130)) << run.Stderr();
        for (const auto& [name, pid] : SessionProcesses(sid)) {
            ADD_FAILURE() << "left behind: " << name << " " << pid;
            ::kill(pid, SIGKILL);
        }
        EXPECT_EQ(RunFoldersLeft(home), std::vector<std::string>{});
    }
}

// SILTAVOX_RING and SILTAVOX_BUILT as a person types them, relative to the folder they are in.
TEST(RunScript, RelativePathsAreTakenFromTheCallersFolder) {
    TempFolder home;
    const fs::path caller = home.Path() / "work";
    fs::create_directories(caller / "rings");
    fs::copy_file(fs::path(SILTA_SIM_RINGS_DIR) / "pc_alone.ring", caller / "rings" / "mine.ring");
    const std::string built = fs::relative(BuildFolder(), caller).string();
    ASSERT_FALSE(built.empty());
    ASSERT_NE(built.front(), '/');

    const std::unique_ptr<ServerProcess> run =
        StartRun(home, caller, {{"SILTAVOX_BUILT", built}, {"SILTAVOX_RING", "rings/mine.ring"}});
    ASSERT_TRUE(run->Started());
    ASSERT_TRUE(run->WaitForOutput("Stop with Ctrl+C.")) << run->Stdout() << run->Stderr();
    EXPECT_NE(run->Stdout().find("Simulated ring " + (caller / "rings" / "mine.ring").string() + " on"),
              std::string::npos)
        << run->Stdout();
    EXPECT_NE(WaitForProcess(run->Pid(), "SiltaServer"), 0) << run->Stderr();
    run->Signal(SIGTERM);
    EXPECT_TRUE(run->Wait().has_value()) << run->Stderr();

    // A ring that is not there is named, and nothing starts.
    const std::unique_ptr<ServerProcess> missing = StartRun(home, caller, {{"SILTAVOX_RING", "rings/none.ring"}});
    ASSERT_TRUE(missing->Started());
    EXPECT_EQ(missing->Wait(), 2);
    EXPECT_NE(missing->Stderr().find("no ring file " + (caller / "rings" / "none.ring").string()), std::string::npos)
        << missing->Stderr();
}

// SILTAVOX_MODE puts the client of the run in client-server mode, or workstation mode (the
// default); any other value is refused before anything starts.
TEST(RunScript, TheModeSwitchChoosesTheClientsMode) {
    const std::pair<const char*, const char*> modes[] = {{"client-server", "WorkstationMode=dword:0"},
                                                        {"workstation", "WorkstationMode=dword:1"}};
    for (const auto& [mode, stored] : modes) {
        SCOPED_TRACE(mode);
        TempFolder home;
        const std::unique_ptr<ServerProcess> run = StartRun(home, home.Path(), {{"SILTAVOX_MODE", mode}});
        ASSERT_TRUE(run->Started());
        ASSERT_TRUE(run->WaitForOutput("Stop with Ctrl+C.")) << run->Stdout() << run->Stderr();
        const std::vector<std::string> folders = RunFoldersLeft(home);
        ASSERT_EQ(folders.size(), 1u);
        std::ifstream in(fs::path(folders[0]) / "etc/Software/Siltavox/Client.ini");
        const std::string settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(settings.find(stored), std::string::npos) << settings;
        run->Signal(SIGTERM);
        EXPECT_TRUE(run->Wait().has_value()) << run->Stderr();
    }
    TempFolder home;
    const std::unique_ptr<ServerProcess> wrong = StartRun(home, home.Path(), {{"SILTAVOX_MODE", "server"}});
    ASSERT_TRUE(wrong->Started());
    EXPECT_EQ(wrong->Wait(), 2);
    EXPECT_NE(wrong->Stderr().find("SILTAVOX_MODE is workstation or client-server, not server"), std::string::npos)
        << wrong->Stderr();
    EXPECT_EQ(RunFoldersLeft(home), std::vector<std::string>{});
}

}  // namespace
}  // namespace silta::test
