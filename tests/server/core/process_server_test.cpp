// The real server program in a console run: it serves clients on loopback, stops
// cleanly on a signal and has saved everything by then.

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <set>
#include <fstream>
#include <sstream>

#include "tests/server/core/commands_fixture.h"
#include "tests/server/core/connections_fixture.h"
#include "tests/support/server_process.h"
#include "tests/support/bytes.h"
#include "tests/support/file_text.h"
#include "tests/support/save_faults.h"
#include "tests/support/source_scan.h"

namespace silta::test {
namespace {

class ServerProgramRun : public ::testing::Test {
protected:
    void SetUp() override { WriteServerSettings(settings_.Path()); }

    std::map<std::string, std::string> Environment(uint16_t port = 0) const {
        return {{"SILTAVOX_SYSTEM_DIR", settings_.Path().string()}, {"SILTAVOX_SERVER_PORT", std::to_string(port)}};
    }

    // The program and its arguments for a run that file modes apply to: as root, the run
    // is the user nobody's (through setpriv) and every file but those in `rootsOwn`
    // becomes nobody's. False when that cannot be done here.
    bool Unprivileged(std::vector<std::string>& arguments, std::string& program,
                      const std::vector<fs::path>& rootsOwn = {}) const {
        program = ServerProgram();
        if (::geteuid() != 0) return true;
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody || !fs::exists("/usr/bin/setpriv")) return false;
        const auto mine = [&](const fs::path& p) {
            return std::find(rootsOwn.begin(), rootsOwn.end(), p) == rootsOwn.end();
        };
        for (const fs::path& folder : {data_.Path(), settings_.Path()}) {
            if (mine(folder) && ::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return false;
            for (const auto& entry : fs::recursive_directory_iterator(folder))
                if (mine(entry.path()) && ::lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0)
                    return false;
        }
        arguments.insert(arguments.begin(), {"--reuid=" + std::to_string(nobody->pw_uid),
                                             "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", program});
        program = "/usr/bin/setpriv";
        return true;
    }

    // One debug run that serves `body` on its port and stops on an interrupt; its log.
    std::string ServeOnce(const std::function<void(uint16_t port)>& body) {
        ServerProcess server({"-debug"}, data_.Path(), Environment());
        const uint16_t port = server.ListeningPort();
        EXPECT_NE(port, 0) << server.Stderr();
        if (port != 0) body(port);
        server.Signal(SIGINT);
        EXPECT_EQ(server.Wait(), 0) << server.Stderr();
        return server.Stderr();
    }

    TempFolder data_;
    TempFolder settings_;
};

// An account list with the Administrator "boss"/"pw" saved in `folder`.
void SaveBoss(const fs::path& folder) {
    CSiltaServerUserList users(folder, kAdminPassword);
    CSiltaPrivileges administrator;
    administrator.category = CSiltaPrivileges::kAdministrator;
    ASSERT_TRUE(users.StoreAccount(administrator, {u"boss", u"pw"}));
    ASSERT_TRUE(users.Save());
}

uint8_t LogsIn(uint16_t port, const CSiltaUser& user) {
    TestClient client(port);
    return StatusOf(client.Ask(AuthOnly(25, user.name, user.password)));
}

// The reply to adding the User "desk"/"d" as `by`.
std::vector<uint8_t> AddDesk(uint16_t port, const CSiltaUser& by) {
    TestClient admin(port);
    CSiltaUserAccount added;
    added.user = {u"desk", u"d"};
    added.privileges.category = CSiltaPrivileges::kUser;
    return admin.Ask(RequestBody(28, UserAccountWriteRequest{Auth(by), added})).value_or(std::vector<uint8_t>{});
}

TEST_F(ServerProgramRun, DebugRunServesAndSavesEverythingOnInterrupt) {
    ServerProcess server({"-debug"}, data_.Path(), Environment());
    ASSERT_TRUE(server.Started());
    const uint16_t port = server.ListeningPort();
    ASSERT_NE(port, 0) << server.Stderr();

    TestClient client(port);
    const auto network = client.Ask(NetworkRead(u"Administrator", kAdminPassword));
    ASSERT_TRUE(network);
    EXPECT_EQ(ToHex({network->data(), 2}), "06 00");
    // OptionsRead: offline, then the defaults as the OptionsBlock.
    const auto options = client.Ask(AuthOnly(25, u"Administrator", kAdminPassword));
    ASSERT_TRUE(options);
    EXPECT_EQ(ToHex(*options), ToHex(Hex("19 00  00"
                                         "05 00 43 00 4F 00 4D 00 31 00 00 00"  // "COM1"
                                         "C8 00 00 00  60 EA 00 00  96 69 00 00"  // 200, 60000, 27030
                                         "00 00 00 00  00 00 00 00  02 00 00 00")));
    // A User is refused the Administrators' command.
    TestClient stranger(port);
    EXPECT_EQ(ToHex(*stranger.Ask(AuthOnly(25, u"Administrator", u"guess"))), "19 01");

    // An online client still connected when the stop comes does not hold it up.
    TestClient online(port);
    ASSERT_EQ(StatusOf(online.Ask(SetModeOnline(u"Administrator", kAdminPassword))), 0);

    server.Signal(SIGINT);
    EXPECT_EQ(server.Wait(), 0) << server.Stderr();
    EXPECT_TRUE(online.ClosedWithoutReply());
    EXPECT_EQ(server.Stdout(), "Debugging Siltavox Server.\nStopping Siltavox Server.\n");

    // Saved in the run, not left to the process's end: users, options and the script.
    EXPECT_TRUE(fs::exists(data_.Path() / "SiltaUsers.bin"));
    EXPECT_TRUE(fs::exists(data_.Path() / "Silta.tqs"));
    const std::string ini = test::ReadFileText(settings_.Path() / "Software" / "Siltavox" / "Server.ini");
    EXPECT_NE(ini.find("SocketPort=dword:27030"), std::string::npos) << ini;  // the override is not saved
    EXPECT_NE(ini.find("InterfacePort=str:COM1"), std::string::npos) << ini;
}

// A channel renamed by an online client just before the stop is in Silta.tqs afterwards,
// whichever signal stopped the run (SIGHUP: the console run's terminal closed).
TEST_F(ServerProgramRun, EveryStopSignalSavesARenameMadeJustBefore) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        TempFolder data;
        ServerProcess server({"-debug"}, data.Path(), Environment());
        const uint16_t port = server.ListeningPort();
        ASSERT_NE(port, 0) << server.Stderr();
        {
            // A KW57A in slot 0, written as the configuration.
            CSiltaNetwork network;
            {
                CSiltaNetworkLock lock(network);
                ASSERT_TRUE(network.SetDevice(5, 0));
            }
            TestClient admin(port);
            const auto write = RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &network});
            ASSERT_EQ(StatusOf(admin.Ask(write)), uint8_t(ServerStatus::ConfigurationOnlyUpdated));
        }
        TestClient online(port);
        ASSERT_EQ(StatusOf(online.Ask(SetModeOnline(u"Administrator", kAdminPassword))), 0);
        ASSERT_TRUE(online.Send(NameMessage(36, 0, 1, u"Snare")));
        // The reply of a later request on the connection: the rename has been made.
        ASSERT_TRUE(online.Send(NetworkRead(u"Administrator", kAdminPassword)));
        for (auto frame = online.Receive(); frame && (*frame)[0] != 6; frame = online.Receive()) {
        }

        server.Signal(signal);
        EXPECT_EQ(server.Wait(), 0) << server.Stderr();
        const std::string script = test::ReadFileText(data.Path() / "Silta.tqs");
        EXPECT_NE(script.find(std::string("S\0n\0a\0r\0e\0", 10)), std::string::npos);
    }
}

// The start names what it could not take as stored and what each value holds now, and
// a start on the options the server saved itself has nothing to say.
TEST_F(ServerProgramRun, OptionsWarningNamesWhatWasMissingOrOutOfRange) {
    const std::string warning = "Some server options were missing or out of range (";
    const auto run = [&] {
        ServerProcess server({"-debug"}, data_.Path(), Environment());
        EXPECT_NE(server.ListeningPort(), 0) << server.Stderr();
        server.Signal(SIGINT);
        EXPECT_EQ(server.Wait(), 0);
        return server.Stderr();
    };
    const std::string first = run();
    EXPECT_NE(first.find(warning + "missing, defaults apply: InterfacePort, UpdatePeriod, ReconnectionPeriod, "
                                   "SocketPort, RemoteServer, InternalCommunication, AbsentDevices)"),
              std::string::npos)
        << first;
    EXPECT_EQ(first.find("ClientUpdateTimeout"), std::string::npos) << first;

    const std::string second = run();
    EXPECT_EQ(second.find("Some server options"), std::string::npos) << second;

    // After a bad InterfacePort the periods and InternalCommunication are kept as read:
    // the message says so rather than "defaults apply".
    SettingsStore store(settings_.Path());
    ASSERT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "UpdatePeriod", 5));
    ASSERT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "InternalCommunication", 9));
    ASSERT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "ClientUpdateTimeout", 0));
    ASSERT_TRUE(store.WriteString(CSiltaOptionsServer::kSettingsKey, "InterfacePort", u"COM9"));
    const std::string third = run();
    EXPECT_NE(third.find(warning + "out of range, defaults apply: InterfacePort, ClientUpdateTimeout; "
                                   "out of range, kept as read (such a period leaves the session timer at its "
                                   "own; InternalCommunication above 1 counts as 1): UpdatePeriod, "
                                   "InternalCommunication)"),
              std::string::npos)
        << third;

    // With every earlier value valid they are corrected: the period to the nearest end
    // of its range, InternalCommunication to its default.
    ASSERT_TRUE(store.WriteString(CSiltaOptionsServer::kSettingsKey, "InterfacePort", u"COM2"));
    ASSERT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "ClientUpdateTimeout", 5000));
    ASSERT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "UpdatePeriod", 500));
    ASSERT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "InternalCommunication", 9));
    const std::string fourth = run();
    EXPECT_NE(fourth.find(warning + "out of range, defaults apply: InternalCommunication)"), std::string::npos)
        << fourth;
    // A stop that changed no option leaves a typed value as it is, corrected or not.
    EXPECT_EQ(store.ReadDword(CSiltaOptionsServer::kSettingsKey, "InternalCommunication"), 9u);
    ASSERT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "InternalCommunication", 0));
    ASSERT_TRUE(store.WriteDword(CSiltaOptionsServer::kSettingsKey, "UpdatePeriod", 5000));
    const std::string fifth = run();
    EXPECT_NE(fifth.find(warning + "out of range, the nearest allowed value applies: UpdatePeriod)"),
              std::string::npos)
        << fifth;
}

// What a save cut short leaves behind goes at the next start; nothing else does.
TEST_F(ServerProgramRun, StartRemovesTheLeftoversOfItsOwnSaves) {
    const fs::path settingsFolder = settings_.Path() / "Software" / "Siltavox";
    const std::vector<fs::path> leftovers = {
        data_.Path() / ".SiltaUsers.bin.Ab12Cd", data_.Path() / ".Silta.tqs.x9Y8z7",
        data_.Path() / "SiltaUsers.key.QwErTy", settingsFolder / ".Server.ini.ZZZZZZ",
        settingsFolder / ".Accounts.ini.aaaa00"};
    const std::vector<fs::path> others = {
        data_.Path() / ".SiltaUsers.bin.Ab12C",  data_.Path() / ".SiltaUsers.bin.Ab12C-",
        data_.Path() / ".Silta.tqs.x9Y8z7.old",  data_.Path() / "notes.txt",
        data_.Path() / ".Macro.tqs.x9Y8z7",      settingsFolder / ".Client.ini.AbCdEf",
        settingsFolder / "Server.ini.ZZZZZZ"};
    fs::create_directories(settingsFolder);
    for (const auto& file : leftovers) std::ofstream(file) << "cut short";
    for (const auto& file : others) std::ofstream(file) << "kept";
    // A link named as a leftover is not followed, nor removed.
    fs::create_symlink(data_.Path() / "notes.txt", data_.Path() / ".Silta.tqs.Link00");

    ServerProcess server({"-debug"}, data_.Path(), Environment());
    ASSERT_NE(server.ListeningPort(), 0) << server.Stderr();
    server.Signal(SIGINT);
    EXPECT_EQ(server.Wait(), 0);
    for (const auto& file : leftovers) EXPECT_FALSE(fs::exists(file)) << file;
    for (const auto& file : others) EXPECT_EQ(test::ReadFileText(file), "kept") << file;
    EXPECT_TRUE(fs::is_symlink(data_.Path() / ".Silta.tqs.Link00"));
    EXPECT_NE(server.Stderr().find("Removed 5 temporary file(s) left by an interrupted save"), std::string::npos)
        << server.Stderr();
}

// A second server stops at once and leaves the first one's files alone, whether it
// shares the data folder or only the settings and the port; it says why.
TEST_F(ServerProgramRun, TerminateStopsTheRunAndASecondInstanceStopsAtOnceWithoutSaving) {
    ServerProcess first({"/DEBUG"}, data_.Path(), Environment());
    const uint16_t port = first.ListeningPort();
    ASSERT_NE(port, 0) << first.Stderr();
    // A line no save writes: still there means the file was not rewritten.
    const fs::path ini = settings_.Path() / "Software" / "Siltavox" / "Server.ini";
    std::ofstream(ini, std::ios::app) << "; kept by hand\n";
    const std::string iniBefore = test::ReadFileText(ini);

    {
        ServerProcess same({"-debug"}, data_.Path(), Environment());
        EXPECT_EQ(same.Wait(), 1);
        EXPECT_NE(same.Stderr().find("Another server is running on the data folder " +
                                     data_.Path().string() +
                                     "; this one stops and leaves its files as they are"),
                  std::string::npos)
            << same.Stderr();
        EXPECT_TRUE(fs::is_empty(data_.Path())) << "the first server has saved nothing yet";
    }
    {
        TempFolder otherData;
        ServerProcess second({"-debug"}, otherData.Path(), Environment(port));
        EXPECT_EQ(second.Wait(), 1);
        EXPECT_NE(second.Stderr().find("Could not listen on 127.0.0.1 port " + std::to_string(port) +
                                       ": Address already in use"),
                  std::string::npos)
            << second.Stderr();
        EXPECT_TRUE(fs::is_empty(otherData.Path()));
    }
    EXPECT_EQ(test::ReadFileText(ini), iniBefore);

    first.Signal(SIGTERM);
    EXPECT_EQ(first.Wait(), 0) << first.Stderr();
    EXPECT_TRUE(fs::exists(data_.Path() / "SiltaUsers.bin"));
}

// -resetusers while a server runs on the folder is refused, as the running server would
// write its own list back when it stops; a reset made while none runs is what the next
// start reads.
TEST_F(ServerProgramRun, ResetUsersWaitsForTheServerToStop) {
    const CSiltaUser boss{u"boss", u"pw"};
    {
        CSiltaServerUserList users(data_.Path(), kAdminPassword);
        CSiltaPrivileges administrator;
        administrator.category = CSiltaPrivileges::kAdministrator;
        ASSERT_TRUE(users.StoreAccount(administrator, boss));
        ASSERT_TRUE(users.Save());
    }
    const auto logsIn = [](uint16_t port, const CSiltaUser& user) {
        TestClient client(port);
        return StatusOf(client.Ask(AuthOnly(25, user.name, user.password)));
    };
    const auto reset = [&] {
        auto environment = Environment();
        environment["SILTAVOX_DATA_DIR"] = data_.Path().string();
        TempFolder home;
        return std::make_unique<ServerProcess>(std::vector<std::string>{"-resetusers"}, home.Path(), environment);
    };
    {
        ServerProcess server({"-debug"}, data_.Path(), Environment());
        const uint16_t port = server.ListeningPort();
        ASSERT_NE(port, 0) << server.Stderr();
        const std::string before = test::ReadFileText(data_.Path() / "SiltaUsers.bin");
        auto refused = reset();
        EXPECT_EQ(refused->Wait(), 1);
        EXPECT_EQ(refused->Stdout(), "The user list was not reset: a server is running on " +
                                         data_.Path().string() +
                                         "\nStop it first (\"systemctl stop siltavox-server.service\", or Ctrl+C "
                                         "where it runs with -debug), then reset again.\n");
        EXPECT_EQ(test::ReadFileText(data_.Path() / "SiltaUsers.bin"), before);
        EXPECT_EQ(logsIn(port, boss), 0);
        server.Signal(SIGINT);
        EXPECT_EQ(server.Wait(), 0);
    }
    auto done = reset();
    EXPECT_EQ(done->Wait(), 0);
    EXPECT_EQ(done->Stdout().rfind("User list is reset\n", 0), 0u) << done->Stdout();
    // The old accounts are kept beside the new file, and said.
    const fs::path old = data_.Path() / "SiltaUsers.bin.old";
    EXPECT_NE(done->Stdout().find("The old user list is kept as " + old.string() + "\n"), std::string::npos)
        << done->Stdout();
    ASSERT_TRUE(fs::is_regular_file(old));

    ServerProcess server({"-debug"}, data_.Path(), Environment());
    const uint16_t port = server.ListeningPort();
    ASSERT_NE(port, 0) << server.Stderr();
    EXPECT_EQ(logsIn(port, boss), 1);
    EXPECT_EQ(logsIn(port, CSiltaUser{u"Administrator", kAdminPassword}), 0);
    server.Signal(SIGINT);
    EXPECT_EQ(server.Wait(), 0);
}

TEST_F(ServerProgramRun, DamagedUsersFileIsKeptForRepair) {
    // A users file's header with a version no server writes, then text: built from bytes,
    // as a literal would stop at its first zero.
    const std::vector<uint8_t> header = Hex("51 55 4C  00 00  01 00  07 00");
    std::string damaged(header.begin(), header.end());
    damaged += " not a users file";
    ASSERT_EQ(damaged.size(), 26u);
    {
        std::ofstream out(data_.Path() / "SiltaUsers.bin", std::ios::binary);
        out << damaged;
    }
    ServerProcess server({"-debug"}, data_.Path(), Environment());
    ASSERT_NE(server.ListeningPort(), 0) << server.Stderr();
    server.Signal(SIGINT);
    server.Wait();
    EXPECT_NE(server.Stderr().find("The user list could not be read"), std::string::npos) << server.Stderr();
    EXPECT_EQ(test::ReadFileText(data_.Path() / "SiltaUsers.bin"), damaged);
}

// A users file the server's user may not read (a restore that kept root's ownership):
// the server says why, runs with the default Administrator account, and leaves the file
// as it was, accounts added meanwhile or not. Root reads any file, so as root the
// program runs as the user nobody.
TEST_F(ServerProgramRun, UnreadableUsersFileIsKeptAndTheDefaultAdministratorRuns) {
    const fs::path file = data_.Path() / "SiltaUsers.bin";
    {
        CSiltaServerUserList users(data_.Path(), kAdminPassword);
        CSiltaPrivileges administrator;
        administrator.category = CSiltaPrivileges::kAdministrator;
        ASSERT_TRUE(users.StoreAccount(administrator, {u"boss", u"pw"}));
        ASSERT_TRUE(users.Save());
    }
    const std::string before = test::ReadFileText(file);
    fs::permissions(file, fs::perms::none);

    std::vector<std::string> arguments{"-debug"};
    std::string program;
    if (!Unprivileged(arguments, program, {file})) GTEST_SKIP() << "as root this needs setpriv and the user nobody";
    ServerProcess server(arguments, data_.Path(), Environment(), program);
    const uint16_t port = server.ListeningPort();
    ASSERT_NE(port, 0) << server.Stderr();
    EXPECT_EQ(LogsIn(port, kAdministrator), 0);
    // Not saved, so not taken: status 41, the file is kept.
    EXPECT_EQ(ToHex(AddDesk(port, kAdministrator)), ToHex(Hex("1C 29 01")));
    EXPECT_EQ(LogsIn(port, {u"desk", u"d"}), 1);
    server.Signal(SIGINT);
    EXPECT_EQ(server.Wait(), 0) << server.Stderr();

    EXPECT_NE(server.Stderr().find("SiltaUsers.bin cannot be read (Permission denied)"), std::string::npos)
        << server.Stderr();
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::none);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(test::ReadFileText(file), before);
}

// The key file missing or another installation's: the log names it and why, says to put
// it back and never to reset the list; the default Administrator runs and the accounts
// file is kept, so that with the key back every account is there again.
TEST_F(ServerProgramRun, AKeyFileThatCannotBeHadKeepsTheAccountsForItsReturn) {
    SaveBoss(data_.Path());
    const fs::path file = data_.Path() / "SiltaUsers.bin";
    const fs::path key = fs::weakly_canonical(data_.Path() / "SiltaUsers.key");
    const std::string before = test::ReadFileText(file);
    const std::string goodKey = test::ReadFileText(key);
    const struct {
        const char* what;
        std::string keyText;  // empty: no key file
        const char* why;
        const char* refused;  // an added account's reply: the key's reason
    } cases[] = {
        {"missing", "", "which is missing", "1C 29 02"},
        {"another installation's", std::string(32, 'Z'), "which is not the key they were sealed with", "1C 29 06"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(key);
        if (!c.keyText.empty()) std::ofstream(key, std::ios::binary) << c.keyText;
        ServerProcess server({"-debug"}, data_.Path(), Environment());
        const uint16_t port = server.ListeningPort();
        ASSERT_NE(port, 0) << server.Stderr();
        EXPECT_EQ(LogsIn(port, kAdministrator), 0);
        EXPECT_EQ(LogsIn(port, {u"boss", u"pw"}), 1);
        EXPECT_EQ(ToHex(AddDesk(port, kAdministrator)), ToHex(Hex(c.refused)));
        server.Signal(SIGINT);
        EXPECT_EQ(server.Wait(), 0) << server.Stderr();
        const std::string log = server.Stderr();
        EXPECT_NE(log.find("SiltaUsers.bin cannot be read: its passwords are sealed with the key in " + key.string() +
                           ", " + c.why),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find("put back the key file " + key.string()), std::string::npos) << log;
        EXPECT_EQ(log.find("reset"), std::string::npos) << log;
        EXPECT_EQ(test::ReadFileText(file), before);
    }
    fs::remove(key);
    std::ofstream(key, std::ios::binary) << goodKey;
    fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write);
    ServerProcess server({"-debug"}, data_.Path(), Environment());
    const uint16_t port = server.ListeningPort();
    ASSERT_NE(port, 0) << server.Stderr();
    EXPECT_EQ(LogsIn(port, {u"boss", u"pw"}), 0);
    server.Signal(SIGINT);
    EXPECT_EQ(server.Wait(), 0);
}

// A value typed by hand that the server cannot read is said as unreadable, with its line,
// and a stop that changed nothing leaves the file as it was typed: the next start still
// has what the administrator meant to mend, not a default in its place.
TEST_F(ServerProgramRun, AHandTypedOptionTheServerCannotReadIsSaidWithItsLineAndLeftAtAStop) {
    const std::string sound = "InterfacePort=str:COM1\nUpdatePeriod=dword:200\nReconnectionPeriod=dword:60000\n"
                              "RemoteServer=dword:0\nInternalCommunication=dword:0\nAbsentDevices=dword:2\n";
    const struct {
        const char* name;
        const char* typed;  // the line, put after the sound ones (line 7)
        const char* without;  // the sound line it stands in for, left out
    } cases[] = {
        {"SocketPort", "SocketPort=28711", ""},
        {"UpdatePeriod", "UpdatePeriod=150", "UpdatePeriod=dword:200\n"},
        {"AbsentDevices", "AbsentDevices=dword:-1", "AbsentDevices=dword:2\n"},
        {"ReconnectionPeriod", "ReconnectionPeriod=dword:12abc", ""},  // a second line of the name
        {"ClientUpdateTimeout", "ClientUpdateTimeout=7000", ""},
        {"ClientUpdateTimeout", "ClientUpdateTimeout=dword:7s", ""},
    };
    const fs::path file = settings_.Path() / "Software" / "Siltavox" / "Server.ini";
    fs::create_directories(file.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = sound;
        if (*c.without) text.erase(text.find(c.without), std::string_view(c.without).size());
        text += std::string(c.typed) + "\n";
        ASSERT_TRUE(WriteFileAtomic(file, text));
        const size_t line = size_t(std::count(text.begin(), text.end(), '\n'));
        const std::string log = ServeOnce([](uint16_t) {});
        EXPECT_NE(log.find("unreadable, defaults apply: " + std::string(c.name) + " (line " + std::to_string(line) +
                           ": " + c.typed + ")"),
                  std::string::npos)
            << log;
        EXPECT_EQ(test::ReadFileText(file), text);
    }
}

// Server.ini edited by hand while the server runs: a stop that changed no option leaves the
// edit for the next start, whether it reads or not; a stop that saves a changed option keeps
// the edited bytes beside the file first and says so.
TEST_F(ServerProgramRun, AnOptionsFileEditedWhileTheServerRunsIsLeftOrKeptBesideAtTheStop) {
    const std::string sound = "InterfacePort=str:COM1\nUpdatePeriod=dword:200\nReconnectionPeriod=dword:60000\n"
                              "SocketPort=dword:27030\nRemoteServer=dword:0\nInternalCommunication=dword:0\n"
                              "AbsentDevices=dword:2\n";
    const struct {
        const char* edit;  // stands in for the SocketPort line
        bool remember;     // a console has the server remember an absent-devices answer
    } cases[] = {
        {"SocketPort=dword:28712", false},
        {"SocketPort=28712", false},
        {"SocketPort=dword:28712", true},
    };
    const fs::path file = settings_.Path() / "Software" / "Siltavox" / "Server.ini";
    const fs::path old = file.string() + ".old";
    fs::create_directories(file.parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edit) + (c.remember ? ", an answer remembered" : ""));
        fs::remove(old);
        ASSERT_TRUE(WriteFileAtomic(file, sound));
        std::string edited = sound;
        edited.replace(edited.find("SocketPort=dword:27030"), 22, c.edit);
        const std::string log = ServeOnce([&](uint16_t port) {
            ASSERT_TRUE(WriteFileAtomic(file, edited));
            if (!c.remember) return;
            TestClient admin(port);
            SetServerOnlineRequest online{Auth(kAdministrator)};
            online.absentDevices = 0;
            online.remember = 1;
            ASSERT_TRUE(admin.Ask(RequestBody(34, online)).has_value());
        });
        if (!c.remember) {
            EXPECT_EQ(test::ReadFileText(file), edited);
            EXPECT_FALSE(fs::exists(old));
            continue;
        }
        EXPECT_EQ(test::ReadFileText(old), edited);
        const std::string saved = test::ReadFileText(file);
        EXPECT_NE(saved.find("AbsentDevices=dword:0"), std::string::npos) << saved;
        EXPECT_NE(log.find("The server options file " + file.string() +
                           " changed on disk since the server last read or wrote it"),
                  std::string::npos)
            << log;
    }
}

// The default Administrator password typed by hand without its type is not replaced by a
// generated one: said unreadable with its line (not its text, a password), the file kept.
TEST_F(ServerProgramRun, AHandTypedDefaultPasswordWithoutItsTypeIsSaidAndLeftAsTyped) {
    const fs::path file = settings_.Path() / "Software" / "Siltavox" / "Accounts.ini";
    const std::string typed = "; by hand\nDefaultAdministratorPassword=MyStagePass\n";
    ASSERT_TRUE(WriteFileAtomic(file, typed, 0600));
    const std::string log = ServeOnce([](uint16_t) {});
    EXPECT_NE(log.find("The default Administrator password in " + file.string() + " is unreadable (line 2;"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("MyStagePass"), std::string::npos) << log;
    EXPECT_EQ(log.find("generated"), std::string::npos) << log;
    EXPECT_EQ(test::ReadFileText(file), typed);
}

// The key moved away while the server runs (to back it up): an account change is refused
// with 41 and the key's reason, no new key is made, and with the key back every account
// opens; the refused account is not in force.
TEST_F(ServerProgramRun, AKeyMovedAwayWhileTheServerRunsRefusesAccountChangesAndMakesNoKey) {
    SaveBoss(data_.Path());
    const fs::path key = data_.Path() / "SiltaUsers.key";
    const fs::path moved = data_.Path() / "backup.key";
    const std::string log = ServeOnce([&](uint16_t port) {
        EXPECT_EQ(LogsIn(port, {u"boss", u"pw"}), 0);
        fs::rename(key, moved);
        EXPECT_EQ(ToHex(AddDesk(port, {u"boss", u"pw"})), ToHex(Hex("1C 29 02")));
    });
    EXPECT_NE(log.find("put the key file back"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(key));
    fs::rename(moved, key);
    (void)ServeOnce([&](uint16_t port) {
        EXPECT_EQ(LogsIn(port, {u"boss", u"pw"}), 0);
        EXPECT_EQ(LogsIn(port, {u"desk", u"d"}), 1);
    });
}

// A key swapped for another while the server runs (a backup of another installation put
// back): the change is refused with 41 and why, the file is not resealed with it, and with
// the first key back every account opens.
TEST_F(ServerProgramRun, AKeySwappedWhileTheServerRunsRefusesAccountChangesAndLeavesTheFileSealedAsItWas) {
    SaveBoss(data_.Path());
    const fs::path key = data_.Path() / "SiltaUsers.key";
    const fs::path file = data_.Path() / "SiltaUsers.bin";
    const std::string firstKey = test::ReadFileText(key);
    const std::string sealed = test::ReadFileText(file);
    const std::string otherKey(32, '\x5A');
    const std::string log = ServeOnce([&](uint16_t port) {
        EXPECT_EQ(LogsIn(port, {u"boss", u"pw"}), 0);
        ASSERT_TRUE(WriteFileAtomic(key, otherKey, 0600));
        EXPECT_EQ(ToHex(AddDesk(port, {u"boss", u"pw"})), ToHex(Hex("1C 29 06")));
    });
    EXPECT_NE(log.find("holds another key than the one the accounts file"), std::string::npos) << log;
    EXPECT_EQ(test::ReadFileText(key), otherKey);
    EXPECT_EQ(test::ReadFileText(file), sealed);
    ASSERT_TRUE(WriteFileAtomic(key, firstKey, 0600));
    (void)ServeOnce([&](uint16_t port) {
        EXPECT_EQ(LogsIn(port, {u"boss", u"pw"}), 0);
        EXPECT_EQ(LogsIn(port, {u"desk", u"d"}), 1);
    });
}

// A users file restored from a backup while the server runs: the save that replaces it
// keeps the restored bytes beside it first and says so.
TEST_F(ServerProgramRun, AUsersFileRestoredWhileTheServerRunsIsKeptBesideWhenASaveReplacesIt) {
    SaveBoss(data_.Path());
    const fs::path file = data_.Path() / "SiltaUsers.bin";
    const std::string backup = test::ReadFileText(file);
    const std::string log = ServeOnce([&](uint16_t port) {
        EXPECT_EQ(ToHex(AddDesk(port, {u"boss", u"pw"})), ToHex(Hex("1C 00")));
        ASSERT_TRUE(WriteFileAtomic(file, backup, 0600));  // the restore, without desk
        EXPECT_FALSE(fs::exists(file.string() + ".old"));
        CSiltaUserAccount other;
        other.user = {u"stage", u"s"};
        other.privileges.category = CSiltaPrivileges::kUser;
        TestClient admin(port);
        EXPECT_EQ(StatusOf(admin.Ask(RequestBody(28, UserAccountWriteRequest{Auth({u"boss", u"pw"}), other}))), 0);
    });
    EXPECT_EQ(test::ReadFileText(fs::path(file.string() + ".old")), backup);
    EXPECT_NE(log.find(file.string() + " changed on disk since the server last read or wrote it"), std::string::npos)
        << log;
}

// A data folder the server may not write: said at start; an account change is refused
// with status 41 and why, and is not in force, rather than lost at the next start.
TEST_F(ServerProgramRun, ADataFolderThatCannotBeWrittenIsSaidAndAccountChangesAreRefused) {
    SaveBoss(data_.Path());
    const fs::path file = data_.Path() / "SiltaUsers.bin";
    const std::string before = test::ReadFileText(file);
    std::vector<std::string> arguments{"-debug"};
    std::string program;
    // As root the folder stays root's (mode 0755); otherwise it loses its write bit.
    if (!Unprivileged(arguments, program, {data_.Path()})) GTEST_SKIP() << "as root this needs setpriv and the user nobody";
    struct WritableAgain {
        const fs::path& folder;
        ~WritableAgain() { fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add); }
    } writableAgain{data_.Path()};
    if (::geteuid() != 0)
        fs::permissions(data_.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    else
        fs::permissions(data_.Path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
    ServerProcess server(arguments, data_.Path(), Environment(), program);
    const uint16_t port = server.ListeningPort();
    ASSERT_NE(port, 0) << server.Stderr();
    EXPECT_EQ(ToHex(AddDesk(port, {u"boss", u"pw"})), ToHex(Hex("1C 29 03")));
    EXPECT_EQ(LogsIn(port, {u"desk", u"d"}), 1);
    server.Signal(SIGINT);
    server.Wait();
    EXPECT_NE(server.Stderr().find("The server cannot write its data folder " + fs::weakly_canonical(data_.Path()).string() + " ("),
              std::string::npos)
        << server.Stderr();
    EXPECT_EQ(test::ReadFileText(file), before);
}

// A settings folder the server may not write: said at start; an options write is refused
// with status 42 and why, and the options stay as the server read them.
TEST_F(ServerProgramRun, ASettingsFolderThatCannotBeWrittenIsSaidAndOptionChangesAreRefused) {
    const fs::path folder = settings_.Path() / "Software" / "Siltavox";
    ASSERT_TRUE(fs::is_directory(folder));
    std::vector<std::string> arguments{"-debug"};
    std::string program;
    // As root the folder stays root's (mode 0755); otherwise it loses its write bit.
    if (!Unprivileged(arguments, program, {folder})) GTEST_SKIP() << "as root this needs setpriv and the user nobody";
    struct WritableAgain {
        const fs::path& folder;
        ~WritableAgain() { fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add); }
    } writableAgain{folder};
    if (::geteuid() != 0)
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    else
        fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    ServerProcess server(arguments, data_.Path(), Environment(), program);
    const uint16_t port = server.ListeningPort();
    ASSERT_NE(port, 0) << server.Stderr();
    CSiltaOptionsServer sent;
    sent.AbsentDevices = 1;
    {
        TestClient admin(port);
        EXPECT_EQ(ToHex(admin.Ask(RequestBody(26, OptionsWriteRequest{Auth(kAdministrator), sent}))
                            .value_or(std::vector<uint8_t>{})),
                  ToHex(Hex("1A 2A 03")));
        const auto read = admin.Ask(RequestBody(25, AuthorizationRequest{Auth(kAdministrator)}));
        OptionsReadReply data;
        ASSERT_TRUE(read && Decode(*read, 2, data));
        EXPECT_EQ(data.options.AbsentDevices, CSiltaOptionsServer::kDefaultAbsentDevices);
    }
    server.Signal(SIGINT);
    server.Wait();
    EXPECT_NE(server.Stderr().find("The server cannot write its settings folder " + fs::weakly_canonical(folder).string() +
                                   " ("),
              std::string::npos)
        << server.Stderr();
    EXPECT_FALSE(fs::exists(folder / "Server.ini"));
}

// Server.ini as a link to nothing: said at start, kept, and the options saved where it
// leads.
TEST_F(ServerProgramRun, ASettingsFileLinkedToNothingIsSaidAndSavedWhereItLeads) {
    const fs::path file = settings_.Path() / "Software" / "Siltavox" / "Server.ini";
    const fs::path target = data_.Path() / "options" / "Server.ini";
    fs::create_directories(target.parent_path());
    fs::create_symlink(target, file);
    ServerProcess server({"-debug"}, data_.Path(), Environment());
    ASSERT_NE(server.ListeningPort(), 0) << server.Stderr();
    server.Signal(SIGINT);
    EXPECT_EQ(server.Wait(), 0) << server.Stderr();
    EXPECT_NE(server.Stderr().find(file.string() + " is a link to " + target.string() + ", which does not exist"),
              std::string::npos)
        << server.Stderr();
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_NE(test::ReadFileText(target).find("InterfacePort=str:COM1"), std::string::npos);
}

// Server.ini as a link into a folder that does not exist: said so at start, with no
// promise to save there, and an options write is refused until the folder exists.
TEST_F(ServerProgramRun, ASettingsFileLinkedIntoAMissingFolderIsSaidSoAndChangesAreRefused) {
    const fs::path file = settings_.Path() / "Software" / "Siltavox" / "Server.ini";
    const fs::path target = data_.Path() / "options" / "Server.ini";
    fs::create_symlink(target, file);
    ServerProcess server({"-debug"}, data_.Path(), Environment());
    const uint16_t port = server.ListeningPort();
    ASSERT_NE(port, 0) << server.Stderr();
    {
        TestClient admin(port);
        CSiltaOptionsServer sent;
        sent.AbsentDevices = 1;
        EXPECT_EQ(ToHex(admin.Ask(RequestBody(26, OptionsWriteRequest{Auth(kAdministrator), sent})).value_or(
                      std::vector<uint8_t>{})),
                  ToHex(Hex("1A 2A 09")));
    }
    server.Signal(SIGINT);
    EXPECT_EQ(server.Wait(), 0) << server.Stderr();
    EXPECT_NE(server.Stderr().find(file.string() + " is a link to " + target.string() + ", which does not exist, in "
                                   "the folder " + target.parent_path().string() + ", which does not exist either: "
                                   "the server options start from their defaults, and changes to them are refused "
                                   "until that folder exists"),
              std::string::npos)
        << server.Stderr();
    EXPECT_EQ(server.Stderr().find("saved where it leads"), std::string::npos) << server.Stderr();
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_FALSE(fs::exists(target.parent_path()));
}

// Server.ini replaced by a folder: an absent-devices answer remembered by request 34 holds
// until the stop, as the start said, and the stop names the file and why it was not saved.
TEST_F(ServerProgramRun, ARememberedAnswerWithTheSettingsFileAFolderHoldsUntilTheStopWhichSaysWhy) {
    const fs::path file = settings_.Path() / "Software" / "Siltavox" / "Server.ini";
    fs::create_directories(file / "inside");
    ServerProcess server({"-debug"}, data_.Path(), Environment());
    const uint16_t port = server.ListeningPort();
    ASSERT_NE(port, 0) << server.Stderr();
    {
        TestClient admin(port);
        SetServerOnlineRequest online{Auth(kAdministrator)};
        online.absentDevices = 0;
        online.remember = 1;
        // No devices answer: the start fails, but the answer is remembered before it.
        ASSERT_TRUE(admin.Ask(RequestBody(34, online)).has_value());
        const auto read = admin.Ask(RequestBody(25, AuthorizationRequest{Auth(kAdministrator)}));
        OptionsReadReply data;
        ASSERT_TRUE(read && Decode(*read, 2, data));
        EXPECT_EQ(data.options.AbsentDevices, 0u);
    }
    server.Signal(SIGINT);
    server.Wait();
    EXPECT_NE(server.Stderr().find("changes to them are refused; an absent-devices answer a client asks the server "
                                   "to remember holds only until the server stops"),
              std::string::npos)
        << server.Stderr();
    EXPECT_NE(server.Stderr().find("The server options could not be saved to " + file.string() + " (" +
                                   std::strerror(EISDIR) +
                                   "): the changes made to them since the start are lost as the server program stops"),
              std::string::npos)
        << server.Stderr();
    EXPECT_TRUE(fs::is_directory(file / "inside"));
}

// Server.ini replaced by a folder: said at start; an options write is refused with
// nothing changed; a stop that changed nothing then says nothing and ends well.
TEST_F(ServerProgramRun, ASettingsFileReplacedByAFolderIsSaidAtStartAndAStopThatChangedNothingSaysNothing) {
    const fs::path file = settings_.Path() / "Software" / "Siltavox" / "Server.ini";
    fs::create_directories(file / "inside");
    ServerProcess server({"-debug"}, data_.Path(), Environment());
    const uint16_t port = server.ListeningPort();
    ASSERT_NE(port, 0) << server.Stderr();
    EXPECT_NE(server.Stderr().find(file.string() + " is a folder, not a file: the server options start from their "
                                                   "defaults, and changes to them are refused"),
              std::string::npos)
        << server.Stderr();
    {
        TestClient admin(port);
        CSiltaOptionsServer sent;
        sent.AbsentDevices = 1;
        EXPECT_EQ(StatusOf(admin.Ask(RequestBody(26, OptionsWriteRequest{Auth(kAdministrator), sent}))),
                  uint8_t(ServerStatus::OptionsNotSaved));
    }
    server.Signal(SIGINT);
    EXPECT_EQ(server.Wait(), 0) << server.Stderr();
    EXPECT_EQ(server.Stderr().find("The server options could not be saved"), std::string::npos) << server.Stderr();
    EXPECT_TRUE(fs::is_directory(file / "inside"));
}

// A stop after a run that changed nothing writes nothing, so a disk with no room (or a
// read-only folder) costs it no error: not the configuration, the options nor the users.
TEST_F(ServerProgramRun, AStopThatChangedNothingSaysNoSaveFailed) {
    {
        ServerProcess first({"-debug"}, data_.Path(), Environment());
        ASSERT_NE(first.ListeningPort(), 0) << first.Stderr();
        first.Signal(SIGINT);
        ASSERT_EQ(first.Wait(), 0) << first.Stderr();
    }
    std::unique_ptr<ServerProcess> server;
    {
        ScopedFullDisk full;  // the program inherits the limit; this process has it back at once
        ASSERT_TRUE(full.Ok());
        server = std::make_unique<ServerProcess>(std::vector<std::string>{"-debug"}, data_.Path(), Environment());
    }
    ASSERT_NE(server->ListeningPort(), 0) << server->Stderr();
    server->Signal(SIGINT);
    EXPECT_EQ(server->Wait(), 0) << server->Stderr();
    for (const char* unsaid : {"could not be saved", "not saved", "clients are told so"})
        EXPECT_EQ(server->Stderr().find(unsaid), std::string::npos) << unsaid << "\n" << server->Stderr();
}

TEST_F(ServerProgramRun, BadPortOverrideIsRefused) {
    ServerProcess server({"-debug"}, data_.Path(), {{"SILTAVOX_SYSTEM_DIR", settings_.Path().string()},
                                                    {"SILTAVOX_SERVER_PORT", "70000"}});
    EXPECT_EQ(server.Wait(), 2);
    EXPECT_NE(server.Stderr().find("SILTAVOX_SERVER_PORT"), std::string::npos);
}


// ---- Every file the program saves, against every way a save can fail, through the real
// program started as an administrator would start it. A save that fails is refused or
// said and the old file stays whole; no save ends the program.

enum class FileFault { Link, DanglingLink, ReadOnlyFolder, FileSizeLimit, FolderInPlace };

constexpr std::array kFileFaults = {FileFault::Link, FileFault::DanglingLink, FileFault::ReadOnlyFolder,
                                    FileFault::FileSizeLimit, FileFault::FolderInPlace};

const char* FileFaultName(FileFault fault) {
    switch (fault) {
        case FileFault::Link: return "a link to another file";
        case FileFault::DanglingLink: return "a link to nothing";
        case FileFault::ReadOnlyFolder: return "a read-only folder";
        case FileFault::FileSizeLimit: return "a file-size limit";
        case FileFault::FolderInPlace: return "a folder in its place";
    }
    return "?";
}

// The reasons the program may give for a save that failed with `fault`: the system's text
// of the error the save meets, or the program's own words for it.
std::vector<std::string> FileFaultReasons(FileFault fault) {
    switch (fault) {
        case FileFault::Link: return {};
        case FileFault::DanglingLink: return {std::strerror(ENOENT), "which does not exist"};
        case FileFault::ReadOnlyFolder: return {std::strerror(EACCES), "the server may not write there"};
        case FileFault::FileSizeLimit:
            return {std::strerror(EFBIG), "it would pass the file-size limit set for the server"};
        case FileFault::FolderInPlace: return {std::strerror(EISDIR), "not a regular file"};
    }
    return {};
}

// The folders of one run: the data folder, the machine settings and the service's
// declarations (with tools that stand in for systemd's).
struct WalkFolders {
    TempFolder top;
    fs::path data = top.Path() / "data";
    fs::path settings = top.Path() / "settings";
    fs::path units = top.Path() / "units";
    fs::path tools = top.Path() / "tools";
    fs::path elsewhere = top.Path() / "elsewhere";
};

// What a run showed: the replies or the console's last word, the exit code (-1: ended by
// a signal) and everything it printed.
struct WalkOutcome {
    std::string answer;
    std::optional<int> exit;
    std::string printed;
};

struct SavedFileRow {
    std::vector<const char*> sources;  // the files that save it, below the source root
    const char* what;
    std::function<fs::path(const WalkFolders&)> file;
    // The file as it stood before the run; none: the program makes it only when missing.
    std::function<std::optional<std::vector<uint8_t>>(const WalkFolders&)> old;
    // Starts the program (`start` gives the prepared process), makes it save the file and
    // stops it.
    std::function<WalkOutcome(const WalkFolders&, const std::function<std::unique_ptr<ServerProcess>(
                                                      std::vector<std::string>, std::map<std::string, std::string>)>&)>
        run;
    std::string saved;   // the answer when the save went through
    std::string failed;  // the answer when it could not
    // A link to nothing is refused (the file it should lead to may be lost) rather than
    // saved where it leads.
    bool refusesDanglingLink = false;
    // A folder in the file's place is moved aside, as an old file would be.
    bool movesFolderAside = false;
};

std::vector<uint8_t> BytesOf(const fs::path& file) { return ReadWholeFile(file).value_or(std::vector<uint8_t>{}); }

// A run's common part: the listening program, `ask` made of it, then a stop.
WalkOutcome AskAndStop(std::unique_ptr<ServerProcess> server, const std::function<std::string(uint16_t)>& ask) {
    WalkOutcome outcome;
    const uint16_t port = server->ListeningPort();
    if (port != 0) outcome.answer = ask(port);
    server->Signal(SIGINT);
    outcome.exit = server->Wait();
    outcome.printed = server->Stdout() + server->Stderr();
    return outcome;
}

std::string Hexed(const std::optional<std::vector<uint8_t>>& reply, size_t bytes = 2) {
    if (!reply) return "no reply";
    return ToHex({reply->data(), std::min(bytes, reply->size())});
}

std::vector<SavedFileRow> SavedFileRows() {
    const auto serverEnvironment = [](const WalkFolders& f) {
        return std::map<std::string, std::string>{{"SILTAVOX_SYSTEM_DIR", f.settings.string()},
                                                  {"SILTAVOX_SERVER_PORT", "0"}};
    };
    const auto addDesk = [](uint16_t port) {
        TestClient admin(port);
        CSiltaUserAccount added;
        added.user = {u"desk", u"d"};
        added.privileges.category = CSiltaPrivileges::kUser;
        return Hexed(admin.Ask(RequestBody(28, UserAccountWriteRequest{Auth(kAdministrator), added})));
    };
    const auto emptyUsers = [](const WalkFolders& f) {
        const fs::path scratch = f.top.Path() / "scratch";
        fs::create_directories(scratch);
        EXPECT_TRUE(CSiltaServerUserList(scratch).Reset(nullptr));
        return std::optional(BytesOf(scratch / "SiltaUsers.bin"));
    };
    const auto bossUsers = [](const WalkFolders& f) {
        const fs::path scratch = f.top.Path() / "scratch";
        fs::create_directories(scratch);
        SaveBoss(scratch);
        return std::optional(BytesOf(scratch / "SiltaUsers.bin"));
    };
    return {
        {{"server/core/container.cpp", "script/writers/script_file_frames.cpp"}, "the configuration script",
         [](const WalkFolders& f) { return f.data / "Silta.tqs"; },
         [](const WalkFolders& f) {
             const fs::path scratch = f.top.Path() / "scratch";
             fs::create_directories(scratch);
             CSiltaServerConfiguration old(scratch);
             old.Network().name = u"Old";
             EXPECT_TRUE(old.SaveScript(ScriptSaveCause::kChanged));
             return std::optional(BytesOf(scratch / "Silta.tqs"));
         },
         [=](const WalkFolders& f, const auto& start) {
             return AskAndStop(start({"-debug"}, serverEnvironment(f)), [](uint16_t port) {
                 CSiltaNetwork network;
                 {
                     CSiltaNetworkLock lock(network);
                     EXPECT_TRUE(network.SetDevice(5, 0));
                 }
                 TestClient admin(port);
                 return Hexed(admin.Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &network})));
             });
         },
         "07 20", "07 2B"},
        {{"server/core/users_file.cpp"}, "the users file (an account added)",
         [](const WalkFolders& f) { return f.data / "SiltaUsers.bin"; }, emptyUsers,
         [=](const WalkFolders& f, const auto& start) { return AskAndStop(start({"-debug"}, serverEnvironment(f)), addDesk); },
         "1C 00", "1C 29", true},
        {{"server/core/machine_key.cpp"}, "the key file (made with the first account)",
         [](const WalkFolders& f) { return f.data / "SiltaUsers.key"; }, nullptr,
         [=](const WalkFolders& f, const auto& start) { return AskAndStop(start({"-debug"}, serverEnvironment(f)), addDesk); },
         "1C 00", "1C 29"},
        {{"model/options/options_server.cpp", "platform/settings_store.cpp"}, "the server options",
         [](const WalkFolders& f) { return f.settings / "Software" / "Siltavox" / "Server.ini"; },
         [](const WalkFolders& f) {
             const fs::path scratch = f.top.Path() / "scratch";
             CSiltaOptionsServer old;
             old.AbsentDevices = 0;
             SettingsStore store(scratch);
             EXPECT_TRUE(old.Save(store));
             return std::optional(BytesOf(scratch / "Software" / "Siltavox" / "Server.ini"));
         },
         [=](const WalkFolders& f, const auto& start) {
             return AskAndStop(start({"-debug"}, serverEnvironment(f)), [](uint16_t port) {
                 TestClient admin(port);
                 CSiltaOptionsServer sent;
                 sent.AbsentDevices = 1;
                 return Hexed(admin.Ask(RequestBody(26, OptionsWriteRequest{Auth(kAdministrator), sent})));
             });
         },
         "1A 00", "1A 2A"},
        {{"platform/settings_store.cpp"}, "the default Administrator's password (made at start)",
         [](const WalkFolders& f) { return f.settings / "Software" / "Siltavox" / "Accounts.ini"; }, nullptr,
         [=](const WalkFolders& f, const auto& start) {
             return AskAndStop(start({"-debug"}, serverEnvironment(f)), [](uint16_t) { return std::string("listened"); });
         },
         "listened", "listened"},
        {{"server/core/users_file.cpp"}, "the users file (reset)",
         [](const WalkFolders& f) { return f.data / "SiltaUsers.bin"; }, bossUsers,
         [=](const WalkFolders& f, const auto& start) {
             auto reset = start({"-resetusers"}, {{"SILTAVOX_DATA_DIR", f.data.string()}});
             WalkOutcome outcome;
             outcome.exit = reset->Wait();
             outcome.printed = reset->Stdout() + reset->Stderr();
             outcome.answer = outcome.printed.find("User list is reset\n") != std::string::npos ? "reset" : "not reset";
             return outcome;
         },
         "reset", "not reset", false, true},
        {{"server/core/service.cpp"}, "the service's unit and declarations",
         [](const WalkFolders& f) { return f.units / "siltavox-server.service"; }, nullptr,
         [=](const WalkFolders& f, const auto& start) {
             for (const char* tool : {"systemctl", "systemd-sysusers", "systemd-tmpfiles"}) {
                 std::ofstream(f.tools / tool) << "#!/bin/sh\nexit 0\n";
                 fs::permissions(f.tools / tool, fs::perms::all);
             }
             auto install = start({"-install"}, {{"PATH", f.tools.string() + ":/usr/bin:/bin"},
                                                  {"SILTAVOX_SYSTEMD_DIR", f.units.string()},
                                                  {"SILTAVOX_SYSUSERS_DIR", f.units.string()},
                                                  {"SILTAVOX_TMPFILES_DIR", f.units.string()}});
             WalkOutcome outcome;
             outcome.exit = install->Wait();
             outcome.printed = install->Stdout() + install->Stderr();
             outcome.answer = outcome.printed.find("Siltavox Server installed.\n") != std::string::npos ? "installed"
                                                                                                     : "not installed";
             return outcome;
         },
         "installed", "not installed"},
    };
}

TEST(ServerProgramSaves, TheWalkHasEveryPlaceThatSaves) {
    const auto root = SourceRoot();
    ASSERT_TRUE(root) << "the build folder names no source tree";
    std::set<std::string> saving = SourcesHolding(*root, {"platform", "model", "script", "server"},
                                                  {"WriteFileAtomic(", "CreateFileAtomic(", "WriteScriptTextFile("});
    for (const char* declaring : {"platform/atomic_file.cpp", "platform/atomic_file.h", "script/writers/script_file_frames.h"})
        saving.erase(declaring);
    std::set<std::string> walked;
    for (const SavedFileRow& row : SavedFileRows()) walked.insert(row.sources.begin(), row.sources.end());
    EXPECT_EQ(walked, saving);
}

// Root writes into any folder, so a read-only folder is met as the user nobody, whose
// folders these become but the faulted one.
bool RunAsNobody(const fs::path& top, const fs::path& kept, std::vector<std::string>& arguments, std::string& program) {
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody || !fs::exists("/usr/bin/setpriv")) return false;
    if (::chown(top.c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return false;
    for (const auto& entry : fs::recursive_directory_iterator(top))
        if (::lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) return false;
    if (::chown(kept.c_str(), 0, 0) != 0) return false;
    arguments.insert(arguments.begin(), {"--reuid=" + std::to_string(nobody->pw_uid),
                                         "--regid=" + std::to_string(nobody->pw_gid), "--clear-groups", program});
    program = "/usr/bin/setpriv";
    return true;
}

TEST(ServerProgramSaves, NoFailedSaveEndsTheProgramAndEveryOneIsSaidWithTheOldFileWhole) {
    for (const SavedFileRow& row : SavedFileRows()) {
        for (const FileFault fault : kFileFaults) {
            SCOPED_TRACE(std::string(row.what) + " with " + FileFaultName(fault));
            WalkFolders f;
            for (const fs::path& folder : {f.data, f.units, f.tools, f.elsewhere}) fs::create_directories(folder);
            WriteServerSettings(f.settings);
            const fs::path file = row.file(f);
            fs::create_directories(file.parent_path());
            const fs::path target = f.elsewhere / file.filename();
            const auto old = row.old ? row.old(f) : std::nullopt;
            if (!old) fs::remove(file);
            const bool linked = fault == FileFault::Link || fault == FileFault::DanglingLink;
            if (linked) fs::create_symlink(target, file);
            if (old && fault != FileFault::DanglingLink) {
                std::ofstream(linked ? target : file, std::ios::binary)
                    .write(reinterpret_cast<const char*>(old->data()), std::streamsize(old->size()));
            }
            if (fault == FileFault::FolderInPlace) {
                fs::remove(file);
                fs::create_directories(file / "inside");
            }
            std::set<fs::path> before;
            for (const auto& entry : fs::directory_iterator(file.parent_path())) before.insert(entry.path());

            bool ranAsNobody = true;
            const auto start = [&](std::vector<std::string> arguments, std::map<std::string, std::string> environment) {
                std::string program = ServerProgram();
                if (fault == FileFault::ReadOnlyFolder) {
                    if (::geteuid() == 0)
                        ranAsNobody = RunAsNobody(f.top.Path(), file.parent_path(), arguments, program);
                    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec |
                                                            fs::perms::group_read | fs::perms::group_exec |
                                                            fs::perms::others_read | fs::perms::others_exec);
                }
                const auto limit = fault == FileFault::FileSizeLimit ? std::optional<rlim_t>(1) : std::nullopt;
                return std::make_unique<ServerProcess>(arguments, f.data, environment, program, limit);
            };
            const WalkOutcome outcome = row.run(f, start);
            fs::permissions(file.parent_path(), fs::perms::owner_all, fs::perm_options::add);
            if (!ranAsNobody) GTEST_SKIP() << "as root a read-only folder needs setpriv and the user nobody";

            ASSERT_TRUE(outcome.exit.has_value()) << "the program did not end";
            EXPECT_NE(*outcome.exit, -1) << "the program was ended by a signal\n" << outcome.printed;
            if (fault == FileFault::FolderInPlace && row.movesFolderAside) {
                EXPECT_EQ(outcome.answer, row.saved) << outcome.printed;
                EXPECT_TRUE(fs::is_directory(file.string() + ".old"));
                EXPECT_NE(outcome.printed.find("kept as " + file.string() + ".old"), std::string::npos) << outcome.printed;
                continue;
            }
            if (linked && !(fault == FileFault::DanglingLink && row.refusesDanglingLink)) {
                EXPECT_EQ(outcome.answer, row.saved) << outcome.printed;
                EXPECT_TRUE(fs::is_symlink(file));
                EXPECT_TRUE(fs::is_regular_file(target));
                if (old) {
                    EXPECT_NE(BytesOf(target), *old);
                }
                continue;
            }
            EXPECT_EQ(outcome.answer, row.failed) << outcome.printed;
            // Said, naming the file or its folder and the system's reason (a size limit is no
            // full disk).
            EXPECT_NE(outcome.printed.find(file.parent_path().string()), std::string::npos) << outcome.printed;
            const std::vector<std::string> reasons = FileFaultReasons(fault);
            EXPECT_TRUE(std::ranges::any_of(reasons, [&](const std::string& reason) {
                return outcome.printed.find(reason) != std::string::npos;
            })) << outcome.printed;
            EXPECT_EQ(outcome.printed.find("no room on the disk"), std::string::npos) << outcome.printed;
            if (fault == FileFault::FolderInPlace)
                EXPECT_TRUE(fs::is_directory(file / "inside"));
            else if (linked)
                EXPECT_FALSE(fs::exists(target));
            else if (old)
                EXPECT_EQ(BytesOf(file), *old);
            else
                EXPECT_FALSE(fs::exists(file));
            // No temporary file of a save is left beside it (the stop may save others).
            std::set<fs::path> left;
            for (const auto& entry : fs::directory_iterator(file.parent_path()))
                if (!before.count(entry.path()) && entry.path().filename().string().starts_with("."))
                    left.insert(entry.path());
            EXPECT_EQ(left, std::set<fs::path>{});
        }
    }
}

}  // namespace
}  // namespace silta::test
