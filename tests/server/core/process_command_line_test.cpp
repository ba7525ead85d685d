// The server program's switches: reset of the user list, installing and removing the
// systemd unit (with a stand-in systemctl, and without one), and the usage text.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

#include "server/core/service.h"
#include "server/core/users_file.h"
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

// The Administrator "boss"/"pw" saved in `folder`, with the key that seals it.
void SaveBossIn(const fs::path& folder) {
    CSiltaUserAccount boss = UserAccount(u"boss", u"pw");
    boss.privileges.category = CSiltaPrivileges::kAdministrator;
    WriteUsers(folder, {boss});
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

// Root resets the service's list: the file stays readable to the service user who owns the
// data folder.
TEST(ServerCommandLine, ResetUsersByRootLeavesTheFileToTheFoldersOwner) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody) GTEST_SKIP() << "needs root and the user nobody";
    TempFolder home;
    TempFolder data;
    ASSERT_EQ(::chown(data.Path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ServerProcess reset({"-resetusers"}, home.Path(), {{"SILTAVOX_DATA_DIR", data.Path().string()}});
    EXPECT_EQ(reset.Wait(), 0);
    struct stat st {};
    ASSERT_EQ(::stat((data.Path() / "SiltaUsers.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody->pw_uid);
    EXPECT_EQ(st.st_gid, nobody->pw_gid);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// No data folder: named, with how to choose the right one.
TEST(ServerCommandLine, ResetUsersNamesTheFileItCouldNotWrite) {
    TempFolder home;
    const fs::path missing = home.Path() / "no such folder";
    ServerProcess reset({"-resetusers"}, home.Path(), {{"SILTAVOX_DATA_DIR", missing.string()}});
    EXPECT_EQ(reset.Wait(), 1);
    EXPECT_EQ(reset.Stdout(), "Failed to reset user list: the data folder " + missing.string() +
                                  " does not exist\nSet SILTAVOX_DATA_DIR to the folder the server keeps its files in "
                                  "(the service's is /var/lib/siltavox), then reset again.\n");
    EXPECT_FALSE(fs::exists(missing));
}

// A list whose passwords are sealed opens only with its key: a reset keeps a copy of the
// key beside the old list (a key made later could not open it), or says that the key is
// missing and what the old list then needs.
TEST(ServerCommandLine, ResetUsersKeepsTheKeyBesideTheOldListOrSaysItIsMissing) {
    for (const bool keyThere : {true, false}) {
        SCOPED_TRACE(keyThere ? "the key is there" : "the key is missing");
        TempFolder home;
        TempFolder data;
        SaveBossIn(data.Path());
        const fs::path key = data.Path() / "SiltaUsers.key";
        const std::string keyBytes = test::ReadFileText(key);
        ASSERT_EQ(keyBytes.size(), 32u);
        if (!keyThere) fs::remove(key);
        ServerProcess reset({"-resetusers"}, home.Path(), {{"SILTAVOX_DATA_DIR", data.Path().string()}});
        EXPECT_EQ(reset.Wait(), 0);
        const std::string out = reset.Stdout();
        EXPECT_NE(out.find("The old user list is kept as " + (data.Path() / "SiltaUsers.bin.old").string()),
                  std::string::npos)
            << out;
        if (keyThere) {
            const fs::path copy = data.Path() / "SiltaUsers.key.old";
            EXPECT_NE(out.find("The key file that opens it is kept beside it as " + copy.string()), std::string::npos)
                << out;
            EXPECT_EQ(test::ReadFileText(copy), keyBytes);
            EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(test::ReadFileText(key), keyBytes) << "the new list keeps the key";
            // The kept pair opens as it was.
            fs::rename(data.Path() / "SiltaUsers.bin.old", data.Path() / "SiltaUsers.bin");
            fs::remove(key);
            fs::rename(copy, key);
            CSiltaServerUserList users(data.Path(), kAdminPassword);
            EXPECT_TRUE(users.Load());
            CSiltaPrivileges found;
            EXPECT_TRUE(users.FindPrivileges({u"boss", u"pw"}, found));
        } else {
            EXPECT_NE(out.find("Its passwords are sealed with the key file " + key.string() + ", which is missing"),
                      std::string::npos)
                << out;
            EXPECT_FALSE(fs::exists(data.Path() / "SiltaUsers.key.old"));
        }
    }
}

// A key copy that cannot be written is said with its file and reason; a name the copy
// would take that is held already moves the old list and its key on to a number where both
// are free, so a kept key always opens the list of the same name.
TEST(ServerCommandLine, ResetUsersSaysAKeyCopyItCouldNotKeepAndNeverPairsAStrangeKey) {
    const struct {
        const char* name;
        std::optional<rlim_t> sizeLimit;  // room for the new empty list, not for a key
        const char* takenKey;             // a key copy left from before, beside no list
        bool olderList;                   // a list an earlier reset kept, without its key
        const char* keptList;
        const char* keptKey;  // none: the copy could not be written
    } cases[] = {
        {"a file-size limit", 16, nullptr, false, "SiltaUsers.bin.old", nullptr},
        {"the first key name taken", std::nullopt, "SiltaUsers.key.old", false, "SiltaUsers.bin.old.2",
         "SiltaUsers.key.old.2"},
        {"the second key name taken", std::nullopt, "SiltaUsers.key.old.2", true, "SiltaUsers.bin.old.3",
         "SiltaUsers.key.old.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder home;
        TempFolder data;
        SaveBossIn(data.Path());
        const fs::path key = data.Path() / "SiltaUsers.key";
        const std::string keyBytes = test::ReadFileText(key);
        const std::string strange(32, 'x');
        if (c.takenKey) {
            std::ofstream(data.Path() / c.takenKey) << strange;
        }
        if (c.olderList) std::ofstream(data.Path() / "SiltaUsers.bin.old") << "older";
        ServerProcess reset({"-resetusers"}, home.Path(), {{"SILTAVOX_DATA_DIR", data.Path().string()}},
                            ServerProgram(), c.sizeLimit);
        EXPECT_EQ(reset.Wait(), 0);
        const std::string out = reset.Stdout();
        const fs::path kept = data.Path() / c.keptList;
        EXPECT_NE(out.find("The old user list is kept as " + kept.string() + "\n"), std::string::npos) << out;
        const fs::path copy = data.Path() / ("SiltaUsers.key" + std::string(c.keptList).substr(14));
        if (c.keptKey) {
            EXPECT_EQ(copy, data.Path() / c.keptKey);
            EXPECT_NE(out.find("The key file that opens it is kept beside it as " + copy.string() + "\n"),
                      std::string::npos)
                << out;
            EXPECT_EQ(test::ReadFileText(copy), keyBytes);
        } else {
            EXPECT_NE(out.find("The key file that opens it could not be kept beside it as " + copy.string() + ": " +
                               std::strerror(EFBIG) + " (0x1b). Its passwords are sealed with the key file " +
                               key.string() + ": keep a copy of that file with the old list.\n"),
                      std::string::npos)
                << out;
            EXPECT_FALSE(fs::exists(copy));
        }
        if (c.takenKey) {
            EXPECT_EQ(test::ReadFileText(data.Path() / c.takenKey), strange) << "a key left as it was";
        }
        EXPECT_EQ(test::ReadFileText(key), keyBytes) << "the new list keeps the key";
        // The kept pair opens as it was.
        if (c.keptKey) {
            TempFolder restored;
            fs::copy_file(kept, restored.Path() / "SiltaUsers.bin");
            fs::copy_file(copy, restored.Path() / "SiltaUsers.key");
            CSiltaServerUserList users(restored.Path(), kAdminPassword);
            EXPECT_TRUE(users.Load());
            CSiltaPrivileges found;
            EXPECT_TRUE(users.FindPrivileges({u"boss", u"pw"}, found));
        }
    }
}

// The users file or its key as links into another folder: the old list and the copy of
// its key stay together, beside the file the link leads to, and the console says where.
TEST(ServerCommandLine, ResetUsersKeepsTheOldListAndItsKeyTogetherThroughLinks) {
    struct Layout {
        const char* name;
        bool usersLinked;
        bool keyLinked;
    };
    for (const Layout layout : {Layout{"both links", true, true}, Layout{"the users file a link", true, false},
                                Layout{"the key a link", false, true}}) {
        SCOPED_TRACE(layout.name);
        TempFolder home;
        TempFolder data;
        TempFolder other;
        SaveBossIn(other.Path());
        for (const auto& [name, linked] : {std::pair{"SiltaUsers.bin", layout.usersLinked},
                                           std::pair{"SiltaUsers.key", layout.keyLinked}}) {
            if (linked)
                fs::create_symlink(other.Path() / name, data.Path() / name);
            else
                fs::rename(other.Path() / name, data.Path() / name);
        }
        const std::string keyBytes = test::ReadFileText(data.Path() / "SiltaUsers.key");
        ServerProcess reset({"-resetusers"}, home.Path(), {{"SILTAVOX_DATA_DIR", data.Path().string()}});
        EXPECT_EQ(reset.Wait(), 0);
        const std::string out = reset.Stdout();
        const fs::path kept = (layout.usersLinked ? other.Path() : data.Path()) / "SiltaUsers.bin.old";
        const fs::path copy = kept.parent_path() / "SiltaUsers.key.old";
        EXPECT_NE(out.find("The old user list is kept as " + kept.string() + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find("The key file that opens it is kept beside it as " + copy.string() + "\n"), std::string::npos)
            << out;
        EXPECT_EQ(test::ReadFileText(copy), keyBytes);
        EXPECT_FALSE(fs::exists((layout.usersLinked ? data.Path() : other.Path()) / "SiltaUsers.key.old"));
        // The kept pair, taken from that one folder, opens as it was.
        TempFolder restored;
        std::error_code ec;
        fs::copy_file(kept, restored.Path() / "SiltaUsers.bin", ec);
        fs::copy_file(copy, restored.Path() / "SiltaUsers.key", ec);
        CSiltaServerUserList users(restored.Path(), kAdminPassword);
        EXPECT_TRUE(users.Load());
        CSiltaPrivileges found;
        EXPECT_TRUE(users.FindPrivileges({u"boss", u"pw"}, found));
    }
}

const std::string kSwitches =
    "SiltaServer -install                to install the service\n"
    "SiltaServer -remove or -uninstall   to remove the service\n"
    "SiltaServer -resetusers             to reset user list\n"
    "SiltaServer -debug <params>         to run as a console app for debugging\n";

// Typed at a console, a mistyped switch (or none) starts nothing: no server runs in the
// folder it was typed in.
TEST(ServerCommandLine, UnknownSwitchFromAConsolePrintsTheUsageAndEnds) {
    for (const std::vector<std::string>& arguments :
         std::vector<std::vector<std::string>>{{"-help"}, {"-x"}, {"/bogus"}, {}, {"debug"}}) {
        SCOPED_TRACE(arguments.empty() ? std::string("no switch") : arguments.front());
        TempFolder data;
        TempFolder settings;
        WriteServerSettings(settings.Path());
        ServerProcess console(arguments, data.Path(),
                              {{"SILTAVOX_SYSTEM_DIR", settings.Path().string()},
                               {"SILTAVOX_SERVER_PORT", "0"},
                               {"INVOCATION_ID", ""}});
        EXPECT_EQ(console.Wait(), 0);
        EXPECT_EQ(console.Stdout(), kSwitches);
        EXPECT_EQ(console.Stderr(), "");
        EXPECT_TRUE(fs::is_empty(data.Path()));
    }
}

// Started by systemd (which names the run), anything but a switch runs as the service.
TEST(ServerCommandLine, UnknownSwitchFromSystemdPrintsUsageThenRunsAsTheService) {
    TempFolder data;
    TempFolder settings;
    WriteServerSettings(settings.Path());
    ServerProcess service({"-bogus"}, data.Path(),
                          {{"SILTAVOX_SYSTEM_DIR", settings.Path().string()},
                           {"SILTAVOX_SERVER_PORT", "0"},
                           {"INVOCATION_ID", "0123456789abcdef0123456789abcdef"}});
    const std::string usage = kSwitches +
        "\nStartServiceCtrlDispatcher being called.\n"
        "This may take several seconds. Please wait.\n";
    ASSERT_TRUE(service.WaitForOutput("Please wait.\n"));
    // The service run saves its users file on the way out.
    service.Signal(SIGTERM);
    EXPECT_EQ(service.Wait(), 0);
    EXPECT_EQ(service.Stdout(), usage);
    EXPECT_TRUE(fs::exists(data.Path() / "SiltaUsers.bin"));
}

TEST(ServerCommandLine, HelpPrintsTheUsageAndEnds) {
    const std::string& switches = kSwitches;
    for (const char* option : {"--help", "-h", "-?", "-H", "/?", "--HELP"}) {
        SCOPED_TRACE(option);
        TempFolder data;
        TempFolder settings;
        WriteServerSettings(settings.Path());
        ServerProcess help({option}, data.Path(),
                           {{"SILTAVOX_SYSTEM_DIR", settings.Path().string()}, {"SILTAVOX_SERVER_PORT", "0"}});
        EXPECT_EQ(help.Wait(), 0);
        EXPECT_EQ(help.Stdout(), switches);
        EXPECT_EQ(help.Stderr(), "");
        // Nothing ran: no file was written.
        EXPECT_TRUE(fs::is_empty(data.Path()));
    }
}

class ServiceUnit : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(bin_);
        // Logs its arguments; "is-active" answers the next line of the states file.
        WriteExecutable(bin_ / "systemctl",
                        "#!/bin/sh\n"
                        "echo \"$*\" >> \"$SYSTEMCTL_LOG\"\n"
                        "[ -n \"$SYSTEMCTL_FAIL\" ] && [ \"$1\" = \"$SYSTEMCTL_FAIL\" ] && exit 1\n"
                        "if [ \"$1\" = is-active ]; then\n"
                        "  state=$(head -n 1 \"$SYSTEMCTL_STATES\" 2>/dev/null)\n"
                        "  sed -i 1d \"$SYSTEMCTL_STATES\" 2>/dev/null\n"
                        "  echo \"${state:-inactive}\"\n"
                        "  [ \"$state\" = active ] && exit 0\n"
                        "  exit 3\n"
                        "fi\n"
                        "exit 0\n");
        // Never the system's own: they would make a user and change /etc here.
        for (const char* tool : {"systemd-sysusers", "systemd-tmpfiles"})
            WriteExecutable(bin_ / tool,
                            std::string("#!/bin/sh\n"
                                        "echo \"") + tool + " $*\" >> \"$TOOLS_LOG\"\n"
                            "[ -z \"$TOOLS_FAIL\" ] || [ \"$TOOLS_FAIL\" != \"" + tool + "\" ]\n");
    }

    // `path` is searched first, then the system's folders (the stand-in needs sh tools).
    std::map<std::string, std::string> Environment(const fs::path& path, bool systemFolders = true) const {
        return {{"PATH", path.string() + (systemFolders ? ":/usr/bin:/bin" : "")},
                {"SILTAVOX_SYSTEMD_DIR", units_.string()},
                {"SILTAVOX_SYSUSERS_DIR", sysusers_.string()},
                {"SILTAVOX_TMPFILES_DIR", tmpfiles_.string()},
                {"SYSTEMCTL_LOG", log_.string()},
                {"TOOLS_LOG", toolsLog_.string()},
                {"SYSTEMCTL_STATES", states_.string()}};
    }

    ServerProcess Run(const char* option, const std::map<std::string, std::string>& more = {}) {
        auto environment = Environment(bin_);
        for (const auto& [k, v] : more) environment[k] = v;
        return ServerProcess({option}, root_.Path(), environment);
    }

    TempFolder root_;
    fs::path bin_ = root_.Path() / "bin";
    fs::path units_ = root_.Path() / "units";
    fs::path log_ = root_.Path() / "systemctl.log";
    fs::path states_ = root_.Path() / "states";
    fs::path unit_ = units_ / "siltavox-server.service";
    fs::path sysusers_ = root_.Path() / "sysusers.d";
    fs::path tmpfiles_ = root_.Path() / "tmpfiles.d";
    fs::path toolsLog_ = root_.Path() / "tools.log";
};

// The service runs as its own user, made before the unit is written, in the groups of the
// serial lines and of the USB rule, with the sandbox kept; its settings folder is its own.
TEST_F(ServiceUnit, InstallMakesTheServiceUserAndRunsTheServiceAsIt) {
    {
        auto install = Run("-install");
        EXPECT_EQ(install.Wait(), 0);
        EXPECT_EQ(install.Stdout(), "Siltavox Server installed.\n");
    }
    const fs::path sysusers = sysusers_ / "siltavox.conf";
    const fs::path tmpfiles = tmpfiles_ / "siltavox.conf";
    EXPECT_EQ(test::ReadFileText(toolsLog_),
              "systemd-sysusers " + sysusers.string() + "\nsystemd-tmpfiles --create " + tmpfiles.string() + "\n");
    const std::string user = test::ReadFileText(sysusers);
    EXPECT_NE(user.find("\nu siltavox - \"Siltavox Server\" /var/lib/siltavox /usr/sbin/nologin\n"), std::string::npos)
        << user;
    const std::string folders = test::ReadFileText(tmpfiles);
    for (const char* line : {"\nd /etc/siltavox/Software/Siltavox 0755 siltavox siltavox -\n",
                             "\nz /etc/siltavox/Software/Siltavox/Server.ini 0644 siltavox siltavox -\n",
                             "\nz /etc/siltavox/Software/Siltavox/Accounts.ini 0600 siltavox siltavox -\n"})
        EXPECT_NE(folders.find(line), std::string::npos) << line << folders;

    const std::string unit = test::ReadFileText(unit_);
    for (const char* line :
         {"\nUser=siltavox\n", "\nGroup=siltavox\n", "\nSupplementaryGroups=dialout\n",
          "\nStateDirectory=siltavox\n", "\nWorkingDirectory=/var/lib/siltavox\n", "\nReadWritePaths=/etc/siltavox\n",
          "\nCapabilityBoundingSet=\n", "\nAmbientCapabilities=\n", "\nNoNewPrivileges=yes\n",
          "\nProtectSystem=strict\n", "\nProtectHome=yes\n", "\nPrivateTmp=yes\n"})
        EXPECT_NE(unit.find(line), std::string::npos) << line << unit;
    EXPECT_EQ(unit.find("User=root"), std::string::npos);
    EXPECT_EQ(unit.find("DynamicUser"), std::string::npos);

    auto remove = Run("-remove");
    EXPECT_EQ(remove.Wait(), 0);
    EXPECT_FALSE(fs::exists(unit_));
    EXPECT_FALSE(fs::exists(sysusers));
    EXPECT_FALSE(fs::exists(tmpfiles));
}

TEST_F(ServiceUnit, NoUnitWithoutItsUser) {
    for (const char* tool : {"systemd-sysusers", "systemd-tmpfiles"}) {
        SCOPED_TRACE(tool);
        auto install = Run("-install", {{"TOOLS_FAIL", tool}});
        EXPECT_EQ(install.Wait(), 1);
        EXPECT_EQ(install.Stdout().rfind(std::string("CreateService failed - ") + tool, 0), 0u) << install.Stdout();
        EXPECT_FALSE(fs::exists(unit_));
    }
    EXPECT_FALSE(fs::exists(log_));  // systemctl was never asked
}

TEST_F(ServiceUnit, InstallWritesAndEnablesTheUnitRemoveTakesItAway) {
    {
        auto install = Run("-install");
        EXPECT_EQ(install.Wait(), 0);
        EXPECT_EQ(install.Stdout(), "Siltavox Server installed.\n");
    }
    const std::string unit = test::ReadFileText(unit_);
    EXPECT_NE(unit.find("\nExecStart=\"" + fs::canonical(ServerProgram()).string() + "\"\n"), std::string::npos)
        << unit;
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

// systemd reads the quoted word back as the path it was made from.
TEST(ServiceUnitText, ProgramPathIsOneWordOfTheCommandLine) {
    const struct {
        const char* path;
        const char* word;
    } rows[] = {
        {"/usr/bin/SiltaServer", R"("/usr/bin/SiltaServer")"},
        {"/opt/Silta vox/bin/SiltaServer", R"("/opt/Silta vox/bin/SiltaServer")"},
        {R"(/opt/a"b\c/SiltaServer)", R"("/opt/a\"b\\c/SiltaServer")"},
        {"/opt/100%/$HOME/SiltaServer", R"("/opt/100%%/$$HOME/SiltaServer")"},
    };
    for (const auto& row : rows) EXPECT_EQ(CSiltaService::UnitCommandWord(row.path), row.word) << row.path;
}

TEST_F(ServiceUnit, InstallFromAFolderWithASpaceQuotesTheProgram) {
    const fs::path folder = root_.Path() / "Siltavox tools";
    fs::create_directories(folder);
    const fs::path program = folder / "SiltaServer";
    fs::copy_file(ServerProgram(), program);
    fs::permissions(program, fs::perms::owner_all);
    ServerProcess install({"-install"}, root_.Path(), Environment(bin_), program.string());
    EXPECT_EQ(install.Wait(), 0);
    EXPECT_EQ(install.Stdout(), "Siltavox Server installed.\n");
    const std::string unit = test::ReadFileText(unit_);
    EXPECT_NE(unit.find("\nExecStart=\"" + fs::canonical(program).string() + "\"\n"), std::string::npos) << unit;
}

// An install that systemd did not take leaves no unit behind for a later boot to find.
TEST_F(ServiceUnit, InstallThatSystemdRefusesLeavesNoUnit) {
    const struct {
        const char* failing;
        const char* log;
    } rows[] = {
        {"daemon-reload", "daemon-reload\n"},
        {"enable", "daemon-reload\nenable siltavox-server.service\ndaemon-reload\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.failing);
        fs::remove(log_);
        auto install = Run("-install", {{"SYSTEMCTL_FAIL", row.failing}});
        EXPECT_EQ(install.Wait(), 1);
        EXPECT_EQ(install.Stdout(), std::string("CreateService failed - systemctl ") + row.failing +
                                        (std::string(row.failing) == "enable" ? " siltavox-server.service" : "") +
                                        " exited with status 1\n");
        EXPECT_FALSE(fs::exists(unit_));
        EXPECT_EQ(test::ReadFileText(log_), row.log);
    }
}

// A service that does not stop is not reported removed: it stays installed, and the
// operator reads why.
TEST_F(ServiceUnit, RemoveSaysWhenTheServiceDidNotStop) {
    fs::create_directories(units_);
    std::ofstream(unit_) << "[Unit]\n";
    {
        std::ofstream(states_) << "active\ndeactivating\nactive\n";
        auto remove = Run("-remove");
        EXPECT_EQ(remove.Wait(), 1);
        EXPECT_EQ(remove.Stdout(), "Stopping Siltavox Server..\nSiltavox Server failed to stop (it is active).\n"
                                   "Siltavox Server is still installed.\n");
    }
    {
        std::ofstream(states_) << "active\n";
        auto remove = Run("-remove", {{"SYSTEMCTL_FAIL", "stop"}});
        EXPECT_EQ(remove.Wait(), 1);
        EXPECT_EQ(remove.Stdout(), "Stopping Siltavox Server failed - systemctl stop --no-block "
                                   "siltavox-server.service exited with status 1\n"
                                   "Siltavox Server is still installed.\n");
    }
    EXPECT_TRUE(fs::exists(unit_));
    EXPECT_EQ(test::ReadFileText(log_).find("disable"), std::string::npos);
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
