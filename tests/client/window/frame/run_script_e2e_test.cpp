// scripts/run.sh on the programs of this build, stopped by SIGTERM as a service manager or
// `kill` would: it ends within a few seconds and leaves no process of its run behind,
// without a display (simulator and server only), with the client offscreen, and with a
// server that no longer reacts (stopped), which it then kills.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/server_process.h"

// SILTA_CLIENT_EXECUTABLE, SILTA_DIALOG_DRIVER, SILTA_RUN_SCRIPT
#include "silta_client_programs.h"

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

TEST(RunScript, SigtermEndsTheRunAndLeavesNoProcess) {
    struct Row {
        const char* what;
        bool offscreenClient;
        bool stopServer;  // the server stops reacting: run.sh must kill it
    };
    const Row rows[] = {
        {"no display: simulator and server", false, false},
        {"offscreen client at its start-up question", true, false},
        {"a server that does not react", false, true},
    };
    const fs::path build = fs::path(SILTA_CLIENT_EXECUTABLE).parent_path().parent_path();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempFolder home;
        ServerProcess run({"bash", SILTA_RUN_SCRIPT}, home.Path(),
                          {{"SILTAVOX_BUILT", build.string()},
                           {"SILTAVOX_PORT", std::to_string(FreePort())},
                           {"TMPDIR", home.Path().string()},
                           {"XDG_CONFIG_HOME", (home.Path() / "config").string()},
                           {"DISPLAY", ""},
                           {"WAYLAND_DISPLAY", ""},
                           {"DBUS_SESSION_BUS_ADDRESS", ""},
                           {"QT_QPA_PLATFORM", row.offscreenClient ? "offscreen" : ""}},
                          "/usr/bin/setsid");
        ASSERT_TRUE(run.Started());
        const pid_t sid = run.Pid();  // setsid runs bash in the same process, as the leader
        ASSERT_TRUE(run.WaitForOutput("Stop with Ctrl+C.")) << run.Stdout() << run.Stderr();
        const pid_t server = WaitForProcess(sid, "SiltaServer");
        ASSERT_NE(server, 0);
        ASSERT_NE(WaitForProcess(sid, "silta-sim"), 0);
        if (row.offscreenClient) {
            ASSERT_NE(WaitForProcess(sid, "SiltaClient"), 0) << run.Stderr();
        }
        if (row.stopServer) ::kill(server, SIGSTOP);

        const auto signalled = std::chrono::steady_clock::now();
        run.Signal(SIGTERM);
        EXPECT_TRUE(run.Wait().has_value()) << run.Stderr();
        // Each process gets a few seconds; a stopped server takes them all.
        EXPECT_LT(std::chrono::steady_clock::now() - signalled, row.stopServer ? 12s : 8s) << run.Stderr();
        const auto left = SessionProcesses(sid);
        for (const auto& [name, pid] : left) {
            ADD_FAILURE() << "left behind: " << name << " " << pid;
            ::kill(pid, SIGKILL);
        }
        if (row.stopServer) {
            EXPECT_NE(run.Stderr().find("killing it"), std::string::npos) << run.Stderr();
        }
    }
}

}  // namespace
}  // namespace silta::test
