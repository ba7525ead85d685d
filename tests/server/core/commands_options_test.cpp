// OptionsWrite: every value applied after its correction, status 8 when any needed one,
// the session timer and the interface port following, the options saved; a SocketPort
// the listener could not bind is refused and the old one kept.

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "model/traits/error_message.h"
#include "platform/atomic_file.h"
#include "tests/support/save_faults.h"

#include "tests/server/core/commands_fixture.h"

namespace silta::test {
namespace {

CSiltaOptionsServer Valid() {
    CSiltaOptionsServer o;
    o.InterfacePort = u"USB";
    o.UpdatePeriod = 100;
    o.ReconnectionPeriod = 20000;
    o.SocketPort = 27100;
    o.RemoteServer = 1;
    o.InternalCommunication = 1;
    o.AbsentDevices = 0;
    return o;
}

TEST(OptionsWrite, CorrectionsAndStatus) {
    struct Row {
        const char* what;
        std::function<void(CSiltaOptionsServer&)> sent;      // changes to Valid()
        std::function<void(CSiltaOptionsServer&)> expected;  // changes to Valid()
        uint8_t status;
    };
    const Row rows[] = {
        {"all valid", [](auto&) {}, [](auto&) {}, 0},
        {"UpdatePeriod 10 is stored as 25", [](auto& o) { o.UpdatePeriod = 10; },
         [](auto& o) { o.UpdatePeriod = 25; }, 8},
        {"UpdatePeriod 5000 is stored as 1000", [](auto& o) { o.UpdatePeriod = 5000; },
         [](auto& o) { o.UpdatePeriod = 1000; }, 8},
        {"ReconnectionPeriod 1000 is stored as 5000", [](auto& o) { o.ReconnectionPeriod = 1000; },
         [](auto& o) { o.ReconnectionPeriod = 5000; }, 8},
        {"InternalCommunication 5 is stored as 0, the rest kept", [](auto& o) { o.InternalCommunication = 5; },
         [](auto& o) { o.InternalCommunication = 0; }, 8},
        {"AbsentDevices 7 is stored as 2", [](auto& o) { o.AbsentDevices = 7; },
         [](auto& o) { o.AbsentDevices = 2; }, 8},
        {"an unknown port name is stored as COM1", [](auto& o) { o.InterfacePort = u"COM9"; },
         [](auto& o) { o.InterfacePort = u"COM1"; }, 8},
        {"RemoteServer 7 is stored as 1", [](auto& o) { o.RemoteServer = 7; }, [](auto&) {}, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CommandServer server;
        server.Options().ClientUpdateTimeout = 1234;
        CSiltaOptionsServer sent = Valid();
        row.sent(sent);
        CSiltaOptionsServer expected = Valid();
        row.expected(expected);
        expected.ClientUpdateTimeout = 1234;  // not carried: it stays

        auto peer = server.Connect();
        const auto reply = peer->Ask(RequestBody(26, OptionsWriteRequest{Auth(kAdministrator), sent}));
        EXPECT_EQ(ToHex(reply.value_or(std::vector<uint8_t>{})), ToHex(std::vector<uint8_t>{26, row.status}));
        EXPECT_EQ(server.Options(), expected);
        // Saved as applied.
        SettingsStore store(server.SettingsRoot());
        CSiltaOptionsServer saved;
        (void)saved.Load(store);
        saved.ClientUpdateTimeout = 1234;
        EXPECT_EQ(saved, expected);
        // The session timer and the port follow what was stored.
        // (the fixture's timer starts at an hour; an out-of-range period never reaches it)
        const bool periodInRange = sent.UpdatePeriod >= 25 && sent.UpdatePeriod <= 1000;
        EXPECT_EQ(server.Session().GetUpdatePeriod(), periodInRange ? sent.UpdatePeriod : 3600000u);
        EXPECT_EQ(server.Session().GetReconnectionPeriod(),
                  sent.ReconnectionPeriod >= 5000 ? sent.ReconnectionPeriod
                                                  : CSiltaPSessionOnlineTimer::kDefaultReconnectionPeriod);
        EXPECT_EQ(server.Holder().CurrentKind(), expected.InterfacePort == u"USB" ? PortKind::Usb : PortKind::Com);
        // An invalid write ends the connection after its reply.
        if (row.status != 0) {
            EXPECT_TRUE(peer->ClosedWithoutReply());
        }
    }
}

// A SocketPort no client could connect to is refused with its own status and text, and
// nothing of the write is stored, saved or applied.
TEST(OptionsWrite, APortNoClientCouldReachIsRefusedWithNothingChanged) {
    for (const uint32_t port : {0u, 65536u, 70000u}) {
        SCOPED_TRACE(port);
        CommandServer server;
        const CSiltaOptionsServer before = server.Options();
        CSiltaOptionsServer sent = Valid();
        sent.SocketPort = port;
        auto peer = server.Connect();
        const auto reply = peer->Ask(RequestBody(26, OptionsWriteRequest{Auth(kAdministrator), sent}));
        EXPECT_EQ(ToHex(reply.value_or(std::vector<uint8_t>{})), "1A 2C");
        EXPECT_EQ(GetErrorMessage(0x2C),
                  u"The server's TCP port must be a number from 1 to 65535.\nThe options were left as they were.");
        EXPECT_EQ(server.Options(), before);
        EXPECT_FALSE(fs::exists(server.SettingsRoot() / "Software" / "Siltavox" / "Server.ini"));
        EXPECT_EQ(server.Session().GetUpdatePeriod(), 3600000u);
        EXPECT_EQ(server.Holder().CurrentKind(), PortKind::Com);
    }
}

// A new UpdatePeriod while the session is online: in force at once while it polls, kept for
// the next arming while it reconnects, and a failure when its poll has ended (a mode switch
// that failed), as nothing would tick at it.
TEST(OptionsWrite, UpdatePeriodWithTheSessionOnline) {
    struct Row {
        const char* what;
        std::function<void(CSiltaPSessionOnline&)> state;
        uint8_t status;
    };
    const Row rows[] = {
        {"polling", [](CSiltaPSessionOnline&) {}, 0},
        {"reconnecting", [](CSiltaPSessionOnline& s) { ASSERT_TRUE(s.SetReconnectionMode(true)); }, 0},
        {"poll ended", [](CSiltaPSessionOnline& s) { s.SetRunning(false); }, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CommandServer server;
        server.GoOnline();
        ASSERT_TRUE(server.Session().IsOnline());
        row.state(server.Session());

        auto peer = server.Connect();
        const auto reply = peer->Ask(RequestBody(26, OptionsWriteRequest{Auth(kAdministrator), Valid()}));
        EXPECT_EQ(StatusOf(reply), row.status);
        EXPECT_EQ(server.Options().UpdatePeriod, Valid().UpdatePeriod);
        EXPECT_EQ(server.Session().GetUpdatePeriod(), Valid().UpdatePeriod);
    }
}

TEST(OptionsWrite, ReadBackWhatWasWritten) {
    CommandServer server;
    auto writer = server.Connect();
    ASSERT_EQ(StatusOf(writer->Ask(RequestBody(26, OptionsWriteRequest{Auth(kAdministrator), Valid()}))), 0);
    auto reader = server.Connect();
    const auto reply = reader->Ask(RequestBody(25, AuthorizationRequest{Auth(kAdministrator)}));
    ASSERT_EQ(StatusOf(reply), 0);
    OptionsReadReply data;
    ASSERT_TRUE(Decode(*reply, 2, data));
    EXPECT_EQ(data.online, 0);
    data.options.ClientUpdateTimeout = Valid().ClientUpdateTimeout;
    EXPECT_EQ(data.options, Valid());
}

// Options that cannot be saved are refused with status 42 and why: nothing changes, in
// memory, on disk, in the session timer or the port (the next start would undo them, and
// SocketPort and RemoteServer take effect only then).
TEST(OptionsWrite, OptionsThatCannotBeSavedAreRefusedAndNothingChanges) {
    namespace fs = std::filesystem;
    const struct {
        const char* what;
        uint8_t fault;
    } faults[] = {{"a read-only settings folder", 3}, {"a file-size limit", 10}, {"a folder in the file's place", 7}};
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.what);
        if (::geteuid() == 0 && fault.fault == 3) {
            std::cout << "[ NOTE     ] " << fault.what << " left out: root writes there anyway\n";
            continue;
        }
        CommandServer server;
        SettingsStore store(server.SettingsRoot());
        ASSERT_TRUE(server.Options().Save(store));
        const fs::path file = *store.KeyFile(CSiltaOptionsServer::kSettingsKey);
        const auto before = ReadWholeFile(file);
        const CSiltaOptionsServer held = server.Options();
        const uint32_t period = server.Session().GetUpdatePeriod();
        const PortKind kind = server.Holder().CurrentKind();
        if (fault.fault == 3) fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
        if (fault.fault == 7) {
            fs::remove(file);
            fs::create_directory(file);
        }
        std::optional<std::vector<uint8_t>> reply;
        auto peer = server.Connect();
        {
            std::optional<ScopedFullDisk> full;
            if (fault.fault == 10) full.emplace();
            reply = peer->Ask(RequestBody(26, OptionsWriteRequest{Auth(kAdministrator), Valid()}));
        }
        if (fault.fault == 3) fs::permissions(file.parent_path(), fs::perms::owner_all);
        EXPECT_EQ(ToHex(reply.value_or(std::vector<uint8_t>{})), ToHex(std::vector<uint8_t>{26, 42, fault.fault}));
        EXPECT_EQ(server.Options(), held);
        EXPECT_EQ(server.Session().GetUpdatePeriod(), period);
        EXPECT_EQ(server.Holder().CurrentKind(), kind);
        if (fault.fault != 7) {
            EXPECT_EQ(ReadWholeFile(file), before);
        }
        // The connection stays: the write can be tried again.
        EXPECT_EQ(StatusOf(peer->Ask(RequestBody(25, AuthorizationRequest{Auth(kAdministrator)}))), 0);
    }
}

// A value the server holds out of range (kept as read at start: Load corrects only while
// every earlier value was valid) comes back unchanged from a client that only showed it:
// taken as it is with status 0 and the other changes kept, the timer left at its own.
TEST(OptionsWrite, AValueHeldOutOfRangeSentBackUnchangedIsTaken) {
    const struct {
        const char* name;
        uint32_t CSiltaOptionsServer::*field;
        uint32_t value;
    } rows[] = {
        {"UpdatePeriod", &CSiltaOptionsServer::UpdatePeriod, 10},
        {"ReconnectionPeriod", &CSiltaOptionsServer::ReconnectionPeriod, 1000},
        {"InternalCommunication", &CSiltaOptionsServer::InternalCommunication, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CommandServer server;
        server.Options().*row.field = row.value;
        const uint32_t update = server.Session().GetUpdatePeriod();
        const uint32_t reconnection = server.Session().GetReconnectionPeriod();
        CSiltaOptionsServer sent = server.Options();
        sent.AbsentDevices = 1;
        auto peer = server.Connect();
        EXPECT_EQ(StatusOf(peer->Ask(RequestBody(26, OptionsWriteRequest{Auth(kAdministrator), sent}))), 0);
        EXPECT_EQ(server.Options(), sent);
        // Saved as held (Load would correct it again while every earlier value is valid).
        SettingsStore store(server.SettingsRoot());
        EXPECT_EQ(store.ReadDword(CSiltaOptionsServer::kSettingsKey, row.name), row.value);
        EXPECT_EQ(store.ReadDword(CSiltaOptionsServer::kSettingsKey, "AbsentDevices"), 1u);
        const bool held = std::string_view(row.name) == "UpdatePeriod";
        EXPECT_EQ(server.Session().GetUpdatePeriod(), held ? update : sent.UpdatePeriod);
        EXPECT_EQ(server.Session().GetReconnectionPeriod(), reconnection);
    }
}

}  // namespace
}  // namespace silta::test
