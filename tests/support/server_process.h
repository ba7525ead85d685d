#pragma once
// The real SiltaServer program under test: a child process with its own working directory
// and environment, whose standard output and error are collected while it runs; and the
// program on a simulated ring, its COM port on the simulator's pseudo-terminal.
// Needs SILTA_SERVER_EXECUTABLE (a generated header of the test programs that start the server
// gives it, so that only the files that include this one carry the build folder's path) and the
// simulator library.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/sim/lib/pty_front_end.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/sim/lib/udp_front_end.h"
#include "tests/support/output_pipe.h"
#include "tests/support/server_settings.h"

#ifndef SILTA_SERVER_EXECUTABLE
#include "silta_server_executable.h"
#endif

namespace silta::test {

inline const char* ServerProgram() { return SILTA_SERVER_EXECUTABLE; }

class ServerProcess {
public:
    // Starts the program (another than the server when given) with `arguments` in
    // `workingDirectory`; `environment` replaces the variables it names (an empty value
    // removes one), the rest are inherited. `fileSizeLimit`, when given, is the program's
    // RLIMIT_FSIZE (as "ulimit -f" sets it), with SIGXFSZ at its default action as a shell
    // leaves it.
    ServerProcess(std::vector<std::string> arguments, const fs::path& workingDirectory,
                  const std::map<std::string, std::string>& environment, const std::string& program = ServerProgram(),
                  std::optional<rlim_t> fileSizeLimit = std::nullopt) {
        std::map<std::string, std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            const size_t eq = entry.find('=');
            if (eq != std::string_view::npos) env[std::string(entry.substr(0, eq))] = entry.substr(eq + 1);
        }
        for (const auto& [k, v] : environment) {
            if (v.empty())
                env.erase(k);
            else
                env[k] = v;
        }
        std::vector<std::string> envText;
        for (const auto& [k, v] : env) envText.push_back(k + "=" + v);
        std::vector<char*> envp;
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);

        arguments.insert(arguments.begin(), program);
        std::vector<char*> argv;
        for (auto& a : arguments) argv.push_back(a.data());
        argv.push_back(nullptr);

        int out[2];
        int err[2];
        int started[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0 || ::pipe2(started, O_CLOEXEC) != 0) return;
        const pid_t parent = ::getpid();
        rlimit limit{};
        (void)::getrlimit(RLIMIT_FSIZE, &limit);
        if (fileSizeLimit) limit.rlim_cur = std::min(*fileSizeLimit, limit.rlim_max);
        const char* folder = workingDirectory.c_str();
        pid_ = ::fork();
        if (pid_ == 0) {
            // The program ends with this test's process however that ends (a crash, the
            // time-out's kill): left running, it would keep reopening the ring's
            // pseudo-terminal path, which a later test given that number then finds in use.
            // SIGTERM, so that a program with children of its own (scripts/run.sh) stops them.
            // Only calls safe after a fork in a threaded process until the exec; a failure
            // sends its errno down `started`, which the exec closes when it succeeds.
            const bool limited = !fileSizeLimit || (::signal(SIGXFSZ, SIG_DFL) != SIG_ERR &&
                                                    ::setrlimit(RLIMIT_FSIZE, &limit) == 0);
            if (limited && ::prctl(PR_SET_PDEATHSIG, SIGTERM) == 0 && ::getppid() == parent &&
                ::dup2(out[1], STDOUT_FILENO) >= 0 && ::dup2(err[1], STDERR_FILENO) >= 0 && ::chdir(folder) == 0)
                ::execve(argv[0], argv.data(), envp.data());
            const int error = errno;
            (void)!::write(started[1], &error, sizeof error);
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        ::close(started[1]);
        // Returns once the child runs the program, as a spawn does: a test may remove the
        // working folder right after the start.
        int error = 0;
        ssize_t got = 0;
        if (pid_ > 0)
            do got = ::read(started[0], &error, sizeof error);
            while (got < 0 && errno == EINTR);
        ::close(started[0]);
        if (pid_ < 0 || got != 0) {
            if (pid_ > 0) (void)::waitpid(pid_, nullptr, 0);
            pid_ = -1;
            ::close(out[0]);
            ::close(err[0]);
            return;
        }
        stdout_ = std::make_unique<OutputPipe>(out[0]);
        stderr_ = std::make_unique<OutputPipe>(err[0]);
    }

    ~ServerProcess() {
        if (pid_ > 0 && !exitCode_) {
            ::kill(pid_, SIGKILL);
            (void)Wait();
        }
    }

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Never to -1 (every process) or 0 (this test's group) when the start failed.
    void Signal(int signal) {
        if (pid_ > 0) ::kill(pid_, signal);
    }

    // The exit code once the program ended; none when it ended by a signal or did not
    // end within the guard.
    std::optional<int> Wait() {
        if (exitCode_) return *exitCode_;
        const auto end = std::chrono::steady_clock::now() + kHangGuard;
        int status = 0;
        for (;;) {
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) break;
            if (r < 0 || std::chrono::steady_clock::now() > end) return std::nullopt;
            std::this_thread::sleep_for(10ms);
        }
        if (stdout_) stdout_->Join();
        if (stderr_) stderr_->Join();
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return *exitCode_;
    }

    std::string Stdout() { return stdout_ ? stdout_->Text() : std::string(); }
    std::string Stderr() { return stderr_ ? stderr_->Text() : std::string(); }

    // Waits until standard output or error holds `text`.
    bool WaitForOutput(const std::string& text) {
        const auto end = std::chrono::steady_clock::now() + kHangGuard;
        while (std::chrono::steady_clock::now() < end) {
            if (Stdout().find(text) != std::string::npos || Stderr().find(text) != std::string::npos) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }

    // The port of the "Listening on 127.0.0.1 port N" line; 0 when none came.
    uint16_t ListeningPort() {
        const std::string marker = "Listening on 127.0.0.1 port ";
        if (!WaitForOutput(marker)) return 0;
        const std::string err = Stderr();
        const size_t at = err.find(marker) + marker.size();
        uint16_t port = 0;
        std::from_chars(err.data() + at, err.data() + err.size(), port);
        return port;
    }

private:
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
    std::unique_ptr<OutputPipe> stdout_;
    std::unique_ptr<OutputPipe> stderr_;
};

// How the program reaches the simulated ring: its COM1 on a pseudo-terminal, or its
// Ethernet port over UDP on loopback (each device on its own 127.0.0.x address, the
// discovery broadcast to 127.255.255.255).
enum class SimulatedLine { kSerial, kUdp };

// The program in a temporary data folder on a simulated ring, listening on a free
// loopback port.
class SimulatedServer {
public:
    // `ring` in the simulator's ring-file form; `configure` adds machine settings before
    // the program starts.
    explicit SimulatedServer(const char* ring, std::optional<uint32_t> clientUpdateTimeout = {},
                             const std::function<void(SettingsStore&)>& configure = {},
                             SimulatedLine line = SimulatedLine::kSerial) {
        sim::SimRingDescription description;
        std::string error;
        EXPECT_TRUE(sim::ParseRing(ring, description, error)) << error;
        ring_ = std::make_unique<sim::SimRing>(std::move(description));
        WriteServerSettings(settings_.Path(), clientUpdateTimeout);
        SettingsStore store(settings_.Path());
        // Any Ethernet port the program opens broadcasts on loopback only.
        EXPECT_TRUE(store.WriteString(CSiltaOptionsServer::kSettingsKey, "BroadcastAddress", u"127.255.255.255"));
        if (line == SimulatedLine::kUdp) {
            sim::SimUdpOptions options;
            options.port = 0;
            options.discovery_address = 0x7FFFFFFF;  // the broadcast address: the replies stay the server's
            udp_ = std::make_unique<sim::SimUdpFrontEnd>(*ring_, options);
            EXPECT_TRUE(udp_->Start(error)) << error;
            EXPECT_TRUE(store.WriteString(CSiltaOptionsServer::kSettingsKey, "InterfacePort", u"Ethernet"));
            EXPECT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "EthernetDevicePort", udp_->Port()));
        } else {
            front_ = std::make_unique<sim::SimPtyFrontEnd>(*ring_);
            EXPECT_TRUE(front_->Start(error)) << error;
            const std::string slave = front_->SlavePath();
            EXPECT_TRUE(store.WriteString(CSiltaOptionsServer::kSettingsKey, "InterfacePort", u"COM1"));
            EXPECT_TRUE(store.WriteString(CSiltaOptionsServer::kSettingsKey, "COM1Path",
                                          std::u16string(slave.begin(), slave.end())));
        }
        if (configure) configure(store);
        Start();
    }
    // Interrupts the program, which must then end cleanly.
    ~SimulatedServer() {
        Stop();
        if (front_) front_->Stop();
        if (udp_) udp_->Stop();
    }
    SimulatedServer(const SimulatedServer&) = delete;
    SimulatedServer& operator=(const SimulatedServer&) = delete;

    uint16_t Port() const { return port_; }
    // Serial line only: the bytes the ring received, and pacing at the baud rate as a
    // real line (the measurements want it).
    size_t RingBytes() const { return front_->BytesReceived(); }
    void PaceLine(bool on) { front_->SetPacing(on); }
    // UDP only: the discovery broadcasts the ring received.
    size_t DiscoveryRequests() const { return udp_ ? udp_->DiscoveryRequests() : 0; }
    std::string Stderr() { return process_->Stderr(); }
    std::string Stdout() { return process_->Stdout(); }
    bool WaitForOutput(const std::string& text) { return process_->WaitForOutput(text); }
    // Ends the program cleanly and starts it again on the same settings and ring; it
    // listens on a new port. What it printed before is kept in PastOutput().
    // `whileStopped` runs between the two (to change the data folder).
    void Restart(const std::function<void()>& whileStopped = {}) {
        Stop();
        if (whileStopped) whileStopped();
        Start();
    }
    const std::string& PastOutput() const { return pastOutput_; }
    // Interrupts the program and gives its exit code (none when it was not running or did
    // not end); it is not started again, and what it printed is kept in PastOutput().
    std::optional<int> Interrupt() {
        if (!process_) return std::nullopt;
        std::optional<int> code;
        if (process_->Started()) {
            process_->Signal(SIGINT);
            code = process_->Wait();
        }
        pastOutput_ += process_->Stdout() + process_->Stderr();
        process_.reset();
        return code;
    }
    const fs::path& DataFolder() const { return data_.Path(); }
    sim::SimRing& Ring() { return *ring_; }
    // Changes a simulated device as its own panel or signal would.
    void EditDevice(size_t index, const std::function<void(sim::SimDevice&)>& edit) { ring_->Edit(index, edit); }

private:
    void Start() {
        process_ = std::make_unique<ServerProcess>(
            std::vector<std::string>{"-debug"}, data_.Path(),
            std::map<std::string, std::string>{{"SILTAVOX_SYSTEM_DIR", settings_.Path().string()},
                                               {"SILTAVOX_SERVER_PORT", "0"}, {"SILTAVOX_TEST_NETWORK", "1"}});
        port_ = process_->ListeningPort();
        EXPECT_NE(port_, 0) << process_->Stderr();
    }
    void Stop() {
        if (!process_) return;
        const bool started = process_->Started();
        const std::string err = process_->Stderr();
        const auto code = Interrupt();
        if (started) {
            EXPECT_EQ(code, 0) << err << pastOutput_;
        }
    }

    TempFolder data_;
    TempFolder settings_;
    std::unique_ptr<sim::SimRing> ring_;
    std::unique_ptr<sim::SimPtyFrontEnd> front_;
    std::unique_ptr<sim::SimUdpFrontEnd> udp_;
    std::unique_ptr<ServerProcess> process_;
    uint16_t port_ = 0;
    std::string pastOutput_;
};

}  // namespace silta::test
