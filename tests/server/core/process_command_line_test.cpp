// The server program's switches: reset of the user list, installing and removing the
// systemd unit (with a stand-in systemctl, and without one), and the usage text.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "tests/server/core/connections_fixture.h"
#include "tests/support/server_process.h"
#include "tests/support/bytes.h"
#include "tests/support/file_text.h"

namespace silta::test {
namespace {

void WriteExecutable(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
    fs::permissions(file, fs::perms::owner_all);
}

// Run from a folder of its own, as an operator runs it from a home folder: the file reset
// is the data folder's, which the service reads.
TEST(ServerCommandLine, ResetUsersInAnyLetterCaseAndWithSlash) {
    for (const char* option : {"-resetusers", "/RESETUSERS", "-ReSetUsers"}) {
        SCOPED_TRACE(option);
        TempFolder home;
        TempFolder data;
        ServerProcess reset({option}, home.Path(), {{"SILTAVOX_DATA_DIR", data.Path().string()}});
        EXPECT_EQ(reset.Wait(), 0);
        const fs::path users = data.Path() / "SiltaUsers.bin";
        EXPECT_EQ(reset.Stdout(), "User list is reset\nWrote " + users.string() + "\n");
        // "QUL", words 0 and 1, version 1, tag 0, no account.
        const std::string file = test::ReadFileText(users);
        EXPECT_EQ(ToHex({reinterpret_cast<const uint8_t*>(file.data()), file.size()}),
                  ToHex(Hex("51 55 4C  00 00  01 00  01 00  00  00 00")));
        EXPECT_TRUE(fs::is_empty(home.Path()));
    }
}

TEST(ServerCommandLine, ResetUsersNamesTheFileItCouldNotWrite) {
    TempFolder home;
    const fs::path missing = home.Path() / "no such folder";
    ServerProcess reset({"-resetusers"}, home.Path(), {{"SILTAVOX_DATA_DIR", missing.string()}});
    EXPECT_EQ(reset.Wait(), 1);
    EXPECT_EQ(reset.Stdout(), "Failed to reset user list: file not found or access denied\nCould not write " +
                                  (missing / "SiltaUsers.bin").string() + "\n");
}

TEST(ServerCommandLine, UnknownSwitchPrintsUsageThenRunsAsTheService) {
    TempFolder data;
    TempFolder settings;
    WriteServerSettings(settings.Path());
    ServerProcess service({"-help"}, data.Path(),
                          {{"SILTAVOX_SYSTEM_DIR", settings.Path().string()}, {"SILTAVOX_SERVER_PORT", "0"}});
    const std::string usage =
        "SiltaServer -install                to install the service\n"
        "SiltaServer -remove or -uninstall   to remove the service\n"
        "SiltaServer -resetusers             to reset user list\n"
        "SiltaServer -debug <params>         to run as a console app for debugging\n"
        "\nStartServiceCtrlDispatcher being called.\n"
        "This may take several seconds. Please wait.\n";
    ASSERT_TRUE(service.WaitForOutput("Please wait.\n"));
    // The service run saves its users file on the way out.
    service.Signal(SIGTERM);
    EXPECT_EQ(service.Wait(), 0);
    EXPECT_EQ(service.Stdout(), usage);
    EXPECT_TRUE(fs::exists(data.Path() / "SiltaUsers.bin"));
}

class ServiceUnit : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(bin_);
        // Logs its arguments; "is-active" answers the next line of the states file.
        WriteExecutable(bin_ / "systemctl",
                        "#!/bin/sh\n"
                        "echo \"$*\" >> \"$SYSTEMCTL_LOG\"\n"
                        "if [ \"$1\" = is-active ]; then\n"
                        "  state=$(head -n 1 \"$SYSTEMCTL_STATES\" 2>/dev/null)\n"
                        "  sed -i 1d \"$SYSTEMCTL_STATES\" 2>/dev/null\n"
                        "  echo \"${state:-inactive}\"\n"
                        "  [ \"$state\" = active ] && exit 0\n"
                        "  exit 3\n"
                        "fi\n"
                        "exit 0\n");
    }

    // `path` is searched first, then the system's folders (the stand-in needs sh tools).
    std::map<std::string, std::string> Environment(const fs::path& path, bool systemFolders = true) const {
        return {{"PATH", path.string() + (systemFolders ? ":/usr/bin:/bin" : "")},
                {"SILTAVOX_SYSTEMD_DIR", units_.string()},
                {"SYSTEMCTL_LOG", log_.string()},
                {"SYSTEMCTL_STATES", states_.string()}};
    }

    ServerProcess Run(const char* option) { return ServerProcess({option}, root_.Path(), Environment(bin_)); }

    TempFolder root_;
    fs::path bin_ = root_.Path() / "bin";
    fs::path units_ = root_.Path() / "units";
    fs::path log_ = root_.Path() / "systemctl.log";
    fs::path states_ = root_.Path() / "states";
    fs::path unit_ = units_ / "siltavox-server.service";
};

TEST_F(ServiceUnit, InstallWritesAndEnablesTheUnitRemoveTakesItAway) {
    {
        auto install = Run("-install");
        EXPECT_EQ(install.Wait(), 0);
        EXPECT_EQ(install.Stdout(), "Siltavox Server installed.\n");
    }
    const std::string unit = test::ReadFileText(unit_);
    EXPECT_NE(unit.find("\nExecStart=" + fs::canonical(ServerProgram()).string() + "\n"), std::string::npos) << unit;
    EXPECT_NE(unit.find("\nWorkingDirectory=/var/lib/siltavox\n"), std::string::npos);
    // What `systemctl status` shows: the service's name and what it does.
    EXPECT_NE(unit.find("\nDescription=Siltavox Server - Connects to Siltavox network via RS232, USB and Ethernet "
                        "interfaces. Version 02.21.025. Build 16-08-04-A.\n"),
              std::string::npos)
        << unit;
    EXPECT_EQ(unit.find('%'), std::string::npos);
    EXPECT_EQ(test::ReadFileText(log_), "daemon-reload\nenable siltavox-server.service\n");

    {
        auto remove = Run("/Uninstall");
        EXPECT_EQ(remove.Wait(), 0);
        EXPECT_EQ(remove.Stdout(), "Siltavox Server removed.\n");
    }
    EXPECT_FALSE(fs::exists(unit_));
    EXPECT_EQ(test::ReadFileText(log_),
              "daemon-reload\nenable siltavox-server.service\n"
              "is-active siltavox-server.service\ndisable siltavox-server.service\ndaemon-reload\n");

    auto again = Run("-remove");
    EXPECT_EQ(again.Wait(), 1);
    EXPECT_EQ(again.Stdout().rfind("OpenService failed - ", 0), 0u) << again.Stdout();
}

TEST_F(ServiceUnit, RemoveStopsARunningServiceFirst) {
    fs::create_directories(units_);
    std::ofstream(unit_) << "[Unit]\n";
    std::ofstream(states_) << "active\ndeactivating\ninactive\n";
    auto remove = Run("-remove");
    EXPECT_EQ(remove.Wait(), 0);
    EXPECT_EQ(remove.Stdout(),
              "Stopping Siltavox Server..\nSiltavox Server stopped.\nSiltavox Server removed.\n");
    const std::string log = test::ReadFileText(log_);
    EXPECT_NE(log.find("stop --no-block siltavox-server.service\n"), std::string::npos) << log;
}

TEST_F(ServiceUnit, WithoutSystemctlBothSayWhyAndFail) {
    const fs::path empty = root_.Path() / "empty";
    fs::create_directories(empty);
    for (const char* option : {"-install", "-remove"}) {
        SCOPED_TRACE(option);
        ServerProcess run({option}, root_.Path(), Environment(empty, false));
        EXPECT_EQ(run.Wait(), 1);
        EXPECT_EQ(run.Stdout(),
                  "OpenSCManager failed - systemctl was not found on PATH: this system has no systemd "
                  "service manager (0x2)\n");
    }
    EXPECT_FALSE(fs::exists(unit_));
}

}  // namespace
}  // namespace silta::test
