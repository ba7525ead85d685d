// Whole networks a client sends or reads: the merge and status 32 offline, the writes
// while online, notification 4 after 7 and 40 whether they worked or not (and never
// after the workstation writes 48 and 51), the script saved after a change, and the
// workstation read of the ring.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "tests/support/save_faults.h"

#include "tests/server/core/commands_fixture.h"

namespace silta::test {
namespace {

const CSiltaUser kSlotTwo{u"two", u"pw"};  // every right on slot 2 only

class NetworkCommands : public ::testing::Test {
protected:
    // The ring's devices, with a gain and a name the configuration does not have.
    void BuildSent(CSiltaNetwork& sent, int8_t gain) {
        CSiltaNetworkLock lock(sent);
        sent.name = u"Sent";
        ASSERT_TRUE(sent.SetDevice(5, 0) && sent.SetDevice(30, 1) && sent.SetDevice(6, 2));
        for (uint8_t slot : {1, 2}) sent.GetDevice(slot)->SetGain(0, gain);
    }
    bool ScriptSaved() { return std::filesystem::exists(server_.Container().ScriptPath()); }

    CommandServer server_{{RightsAccount(kSlotTwo.name, 1u << 2)}};
    CSiltaNetwork sent_;
};

TEST_F(NetworkCommands, NetworkWriteOfflineMergesAnswers32AndTellsOnlineClients) {
    struct Row {
        const char* what;
        CSiltaUser user;
        int8_t slotOne;  // gain afterwards
        int8_t slotTwo;
    };
    const Row rows[] = {
        {"Administrator: the whole network", kAdministrator, 7, 7},
        {"User: only where it holds every right", kSlotTwo, 0, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CommandServer server({RightsAccount(kSlotTwo.name, 1u << 2)});
        auto watcher = server.ConnectOnline();
        CSiltaNetwork sent;
        BuildSent(sent, 7);
        auto peer = server.Connect();
        const auto reply = peer->Ask(RequestBody(7, NetworkWriteRequest{Auth(row.user), 0, &sent}));
        EXPECT_EQ(ToHex(reply.value_or(std::vector<uint8_t>{})), ToHex(Hex("07 20")));
        {
            CSiltaNetworkLock lock(server.Network());
            EXPECT_EQ(server.Network().GetDevice(1)->GetGain(0), row.slotOne);
            EXPECT_EQ(server.Network().GetDevice(2)->GetGain(0), row.slotTwo);
        }
        EXPECT_TRUE(std::filesystem::exists(server.Container().ScriptPath()));
        EXPECT_EQ(CodeOf(watcher->Receive()), 4);
    }
}

TEST_F(NetworkCommands, NetworkWriteOnlineComparesThenWritesWhenForced) {
    server_.GoOnline();
    auto watcher = server_.ConnectOnline();
    BuildSent(sent_, 9);  // records that differ from what the ring reported
    auto peer = server_.Connect();
    // Not forced: status 2 with the configuration as a scan state, nothing saved, and
    // still every online client gets the network as it stands.
    const auto refused = peer->Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &sent_}));
    EXPECT_EQ(StatusOf(refused), uint8_t(ServerStatus::NetworkDiffers));
    EXPECT_GT(refused->size(), 2u);
    EXPECT_FALSE(ScriptSaved());
    const auto update = watcher->Receive();
    ASSERT_EQ(CodeOf(update), 4);
    EXPECT_EQ((*update)[1], 1);  // structure changed: the whole network
    EXPECT_EQ(CodeOf(watcher->Receive()), 41);  // with the devices' local settings

    server_.Session().ChangeEvent().Reset();
    EXPECT_EQ(ToHex(peer->Ask(RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), kFlagForce, &sent_}))
                        .value_or(std::vector<uint8_t>{})),
              ToHex(Hex("07 00")));
    EXPECT_TRUE(ScriptSaved());
    EXPECT_EQ(CodeOf(watcher->Receive()), 4);
}

// A change that the script cannot keep is in force (online the devices hold it) and
// answered 43 with why and the status it had, so its sender learns that a server stop
// forgets it: Send and Send All, offline and online, against a folder in Silta.tqs's place
// and a file-size limit.
TEST(NetworkCommandsUnsaved, AChangeTheScriptCannotKeepIsAnswered43WithWhy) {
    const struct {
        const char* what;
        uint8_t code;
        bool online;
        uint8_t answered;
    } changes[] = {
        {"Send offline", 7, false, 32},
        {"Send online", 7, true, 0},
        {"Send All offline", 40, false, 32},
        {"Send All online", 40, true, 0},
    };
    const struct {
        const char* what;
        uint8_t fault;
    } faults[] = {{"a folder in the file's place", 7}, {"a file-size limit", 10}};
    for (const auto& change : changes) {
        for (const auto& fault : faults) {
            SCOPED_TRACE(std::string(change.what) + " with " + fault.what);
            CommandServer server;
            if (change.online) server.GoOnline();
            const fs::path script = server.Container().ScriptPath();
            fs::remove_all(script);
            if (fault.fault == 7) fs::create_directory(script);
            CSiltaNetwork sent;
            {
                CSiltaNetworkLock lock(sent);
                ASSERT_TRUE(sent.SetDevice(5, 0) && sent.SetDevice(30, 1) && sent.SetDevice(6, 2));
            }
            auto peer = server.Connect();
            std::optional<std::vector<uint8_t>> reply;
            {
                std::optional<ScopedFullDisk> full;
                if (fault.fault == 10) full.emplace();
                reply = peer->Ask(
                    RequestBody(change.code, NetworkWriteRequest{Auth(kAdministrator), kFlagForce, &sent}));
            }
            EXPECT_EQ(ToHex(reply.value_or(std::vector<uint8_t>{})),
                      ToHex(std::vector<uint8_t>{change.code, 43, fault.fault, change.answered}));
            EXPECT_EQ(server.Container().LastSaveFault(), AccountsSaveFault(fault.fault));
        }
    }
}

TEST_F(NetworkCommands, NetworkWriteAllOfflineReplacesTheConfiguration) {
    auto watcher = server_.ConnectOnline();
    {
        CSiltaNetworkLock lock(sent_);
        sent_.name = u"Replaced";
        ASSERT_TRUE(sent_.SetDevice(6, 4));
    }
    auto peer = server_.Connect();
    EXPECT_EQ(ToHex(peer->Ask(RequestBody(40, NetworkWriteRequest{Auth(kAdministrator), 0, &sent_}))
                        .value_or(std::vector<uint8_t>{})),
              ToHex(Hex("28 20")));
    {
        CSiltaNetworkLock lock(server_.Network());
        EXPECT_EQ(server_.Network().name, u"Replaced");
        EXPECT_EQ(server_.Network().GetDeviceCount(), 1u);
        EXPECT_NE(server_.Network().GetDevice(4), nullptr);
    }
    EXPECT_TRUE(ScriptSaved());
    EXPECT_EQ(CodeOf(watcher->Receive()), 4);
}

TEST_F(NetworkCommands, WorkstationWritesReachTheRingAndNotifyNoOne) {
    // The ring as a workstation reads it, so that even the Send (which writes no ports)
    // has every device to write; then a gain the ring does not hold.
    {
        CSiltaNetworkLock lock(sent_);
        ASSERT_TRUE(sent_.SetDevice(5, 0));
    }
    const auto read = server_.Connect()->Ask(RequestBody(49, NetworkReadWSRequest{Auth(kAdministrator), 0, 1, 0, &sent_}));
    ASSERT_EQ(StatusOf(read), 0);
    NetworkReply data{&sent_};
    ASSERT_TRUE(Decode(*read, 2, data));
    for (uint8_t slot : {1, 2}) sent_.GetDevice(slot)->SetGain(0, 5);
    // The read replaced the configuration and saved it; the writes below save nothing.
    ASSERT_TRUE(ScriptSaved());
    std::filesystem::remove(server_.Container().ScriptPath());
    auto watcher = server_.ConnectOnline();
    struct Row {
        uint8_t code;
        std::vector<uint8_t> reply;
    };
    const Row rows[] = {{48, Hex("30 00")}, {51, Hex("33 00")}};
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.code));
        server_.Ring().ClearLog();
        auto peer = server_.Connect();
        EXPECT_EQ(ToHex(peer->Ask(RequestBody(row.code, NetworkWriteRequest{Auth(kAdministrator), kFlagForce, &sent_}))
                            .value_or(std::vector<uint8_t>{})),
                  ToHex(row.reply));
        EXPECT_FALSE(server_.Ring().Log().empty());
    }
    EXPECT_FALSE(ScriptSaved());
    EXPECT_EQ(CodeOf(watcher->Ask(RequestBody(25, AuthorizationRequest{Auth(kAdministrator)}))), 25);
}

TEST_F(NetworkCommands, NetworkReadWSReadsTheRingIntoTheClientsNetwork) {
    {
        CSiltaNetworkLock lock(sent_);
        sent_.name = u"Workstation";
        ASSERT_TRUE(sent_.SetDevice(5, 0));
    }
    auto peer = server_.Connect();
    NetworkReadWSRequest request{Auth(kAdministrator), 0, 1, 0, &sent_};
    const auto reply = peer->Ask(RequestBody(49, request));
    ASSERT_EQ(StatusOf(reply), 0);
    CSiltaNetwork read;
    NetworkReply data{&read};
    ASSERT_TRUE(Decode(*reply, 2, data));
    EXPECT_EQ(read.name, u"Workstation");
    EXPECT_EQ(read.GetDeviceCount(), 3u);  // as found on the ring
    ASSERT_NE(read.GetDevice(1), nullptr);
    EXPECT_EQ(read.GetDevice(1)->typeCode, 30);
}

TEST_F(NetworkCommands, NetworkReadWSLeavesARunningSessionsConfigurationAlone) {
    server_.GoOnline();
    {
        CSiltaNetworkLock lock(sent_);
        sent_.name = u"Workstation";
    }
    auto peer = server_.Connect();
    EXPECT_EQ(ToHex(peer->Ask(RequestBody(49, NetworkReadWSRequest{Auth(kAdministrator), 0, 255, 0, &sent_}))
                        .value_or(std::vector<uint8_t>{})),
              ToHex(Hex("31 15")));
    CSiltaNetworkLock lock(server_.Network());
    EXPECT_EQ(server_.Network().GetDeviceCount(), 3u);
}

TEST_F(NetworkCommands, NetworkReadAnswersWithoutAskingAnyDevice) {
    server_.Ring().InjectFault({.kind = sim::SimFaultKind::NoAnswer});
    auto peer = server_.Connect();
    const auto reply = peer->Ask(RequestBody(6, NetworkReadRequest{Auth(kSlotTwo)}));
    ASSERT_EQ(StatusOf(reply), 0);
    CSiltaNetwork read;
    NetworkReply data{&read};
    ASSERT_TRUE(Decode(*reply, 2, data));
    EXPECT_EQ(read.GetDeviceCount(), 3u);
    EXPECT_TRUE(server_.Ring().Log().empty());
}

TEST_F(NetworkCommands, AMalformedNetworkEndsTheConnectionAndChangesNothing) {
    // A device entry with ID 30: tag 1, name, local settings cut short of any sense.
    CSiltaNetwork sent;
    {
        CSiltaNetworkLock lock(sent);
        ASSERT_TRUE(sent.SetDevice(6, 2));
    }
    std::vector<uint8_t> body = RequestBody(7, NetworkWriteRequest{Auth(kAdministrator), 0, &sent});
    body.resize(body.size() - 5);
    auto peer = server_.Connect();
    ASSERT_TRUE(peer->Send(body));
    EXPECT_TRUE(peer->ClosedWithoutReply());
    EXPECT_FALSE(ScriptSaved());
}

}  // namespace
}  // namespace silta::test
