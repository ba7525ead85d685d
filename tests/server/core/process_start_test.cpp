// How the tests start the server and other programs: the start returns once the program
// runs, says when it could not, and the program never outlives the test that started it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "tests/support/output_pipe.h"
#include "tests/support/server_process.h"
#include "tests/support/temp_folder.h"

namespace silta::test {
namespace {

// An argument no other process on the machine has, to tell the program from one that
// later gets its number.
constexpr const char* kSleeperTime = "61.25";

// True while `pid` is the sleeper this file starts, running (not ended, not a zombie).
bool SleeperRuns(pid_t pid) {
    std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline");
    const std::string text((std::istreambuf_iterator<char>(cmdline)), std::istreambuf_iterator<char>());
    return text.find(kSleeperTime) != std::string::npos;
}

// Run by the case below as a program of its own: starts the sleeper, alone or as the child of
// bash that stops it on SIGTERM as scripts/run.sh does (bash's wait ends at once on a trapped
// signal; dash's can miss one that comes just before it blocks), says the sleeper's number
// and is killed as a hang guard kills a test, with no destructor run.
TEST(ProgramStart, DISABLED_StartsASleeperAndIsKilled) {
    const bool underShell = std::getenv("SILTA_SLEEPER_UNDER_SHELL") != nullptr;
    const std::map<std::string, std::string> inherited;
    const auto started =
        underShell ? std::make_unique<ServerProcess>(
                         std::vector<std::string>{"-c", std::string("trap 'kill $child; exit 143' TERM; /bin/sleep ") +
                                                            kSleeperTime + " & child=$!; echo $child; wait"},
                         fs::current_path(), inherited, "/bin/bash")
                   : std::make_unique<ServerProcess>(std::vector<std::string>{kSleeperTime}, fs::current_path(),
                                                     inherited, "/bin/sleep");
    ASSERT_TRUE(started->Started());
    pid_t sleeper = started->Pid();
    if (underShell) {
        ASSERT_TRUE(started->WaitForOutput("\n"));  // the shell says its child's number
        sleeper = std::stoi(started->Stdout());
    }
    std::cout << "sleeper " << sleeper << std::endl;
    ::raise(SIGKILL);
}

TEST(ProgramStart, AProgramEndsWithTheTestThatStartedItWhenThatTestIsKilled) {
    for (const bool underShell : {false, true}) {
        SCOPED_TRACE(underShell ? "the sleeper is a shell's child" : "the sleeper alone");
        TempFolder here;
        std::map<std::string, std::string> environment;
        if (underShell) environment["SILTA_SLEEPER_UNDER_SHELL"] = "1";
        ServerProcess test({"--gtest_filter=ProgramStart.DISABLED_StartsASleeperAndIsKilled",
                            "--gtest_also_run_disabled_tests"},
                           here.Path(), environment, fs::read_symlink("/proc/self/exe").string());
        ASSERT_TRUE(test.WaitForOutput("sleeper "));
        ASSERT_TRUE(test.Wait().has_value());
        const std::string out = test.Stdout();
        const size_t at = out.find("sleeper ") + std::string("sleeper ").size();
        pid_t pid = 0;
        std::from_chars(out.data() + at, out.data() + out.size(), pid);
        ASSERT_GT(pid, 0);
        const auto end = std::chrono::steady_clock::now() + kHangGuard;
        while (SleeperRuns(pid) && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(10ms);
        EXPECT_FALSE(SleeperRuns(pid)) << "the sleeper outlived the test that started it";
    }
}

TEST(ProgramStart, TheProgramRunsWhenTheTestRemovesItsFolderRightAfterTheStart) {
    TempFolder here;
    for (int run = 0; run < 20; ++run) {
        const fs::path folder = here.Path() / std::to_string(run);
        fs::create_directory(folder);
        ServerProcess shell({"-c", "exit 3"}, folder, {}, "/bin/sh");
        fs::remove_all(folder);
        ASSERT_TRUE(shell.Started());
        EXPECT_EQ(shell.Wait(), 3) << "run " << run;
    }
}

TEST(ProgramStart, AStartThatCannotRunSaysSoAndSignalsNothing) {
    TempFolder here;
    const struct {
        const char* what;
        fs::path folder;
        std::string program;
    } cases[] = {
        {"no such program", here.Path(), (here.Path() / "missing").string()},
        {"no such folder", here.Path() / "missing", "/bin/sh"},
    };
    for (const auto& c : cases) {
        ServerProcess start({}, c.folder, {}, c.program);
        EXPECT_FALSE(start.Started()) << c.what;
        EXPECT_EQ(start.Pid(), -1) << c.what;
        start.Signal(SIGTERM);  // must not reach this test's group or every process
    }
}

// A test reads a program's output right after something the program did later (an answer,
// a file): what it wrote before must be there, whether or not the collecting thread has run
// since, and in the order written however the thread's reads and the test's interleave.
TEST(ProgramStart, WhatTheProgramWroteIsInItsOutputAtOnceAndInOrder) {
    int fds[2];
    ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
    OutputPipe output(fds[0]);
    // The program's end, closed however the case ends: the collector ends with it.
    const std::unique_ptr<int, void (*)(int*)> program(&fds[1], [](int* fd) { ::close(*fd); });
    std::string written;
    for (int i = 0; i < 2000; ++i) {
        const std::string line = "line " + std::to_string(i) + "\n";
        ASSERT_EQ(::write(fds[1], line.data(), line.size()), ssize_t(line.size()));
        written += line;
        ASSERT_EQ(output.Text(), written) << "at once after line " << i;
    }
    ::close(fds[1]);
    fds[1] = -1;
    output.Join();
    EXPECT_EQ(output.Text(), written) << "at the end";
}

}  // namespace
}  // namespace silta::test
