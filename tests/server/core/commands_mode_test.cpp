// The server's online session started and stopped by clients, and what every online
// client is told: notification 4 after a start that worked and after a stop, the stop's
// own reply after SetModeOffline, nothing after a start that failed.

#include <gtest/gtest.h>

#include <array>

#include "tests/server/core/commands_fixture.h"

namespace silta::test {
namespace {

const CSiltaUser kUser{u"user", u"pw"};

class ModeCommands : public ::testing::Test {
protected:
    CommandServer server_{{RightsAccount(kUser.name, 0xFFFFFF)}};
};

TEST_F(ModeCommands, SetServerOnlineStartsTheSessionAndTellsEveryOnlineClient) {
    auto watcher = server_.ConnectOnline(kUser);
    auto peer = server_.Connect();
    SetServerOnlineRequest request{Auth(kAdministrator)};
    request.absentDevices = 0;
    EXPECT_EQ(ToHex(peer->Ask(RequestBody(34, request)).value_or(std::vector<uint8_t>{})), ToHex(Hex("22 00")));
    EXPECT_TRUE(server_.Session().IsOnline());

    // Notification 4 with the structure changed: the whole network, online.
    const auto update = watcher->Receive();
    ASSERT_EQ(CodeOf(update), 4);
    CSiltaNetwork seen;
    NetworkUpdateNotification n{&seen};
    ASSERT_TRUE(Decode(*update, 1, n));
    EXPECT_EQ(n.structureChanged, 1);
    EXPECT_EQ(seen.online, 1);
    EXPECT_EQ(seen.GetDeviceCount(), 3u);
    // Then the whole network, which carries the local settings the update form lacks.
    const auto whole = watcher->Receive();
    ASSERT_EQ(CodeOf(whole), 41);
    CSiltaNetwork wholeSeen;
    NetworkReply w{&wholeSeen};
    ASSERT_TRUE(Decode(*whole, 1, w));
    EXPECT_EQ(wholeSeen.online, 1);
    EXPECT_EQ(wholeSeen.GetDeviceCount(), 3u);

    // Already online: status 0 at once, even for a User, and nothing else.
    auto user = server_.Connect();
    EXPECT_EQ(ToHex(user->Ask(RequestBody(34, SetServerOnlineRequest{Auth(kUser)})).value_or(std::vector<uint8_t>{})),
              ToHex(Hex("22 00")));
    EXPECT_EQ(ToHex(user->Ask(RequestBody(50, NetworkReadWSRequest{Auth(kUser), 0, 255, 0, &seen}))
                        .value_or(std::vector<uint8_t>{})),
              ToHex(Hex("32 00")));
    EXPECT_FALSE(watcher->HasPending());
}

TEST_F(ModeCommands, AFailedStartSendsNoNotification) {
    auto watcher = server_.ConnectOnline();
    auto peer = server_.Connect();
    server_.Ring().InjectFault({.kind = sim::SimFaultKind::NoAnswer});
    SetServerOnlineRequest request{Auth(kAdministrator)};
    const auto reply = peer->Ask(RequestBody(34, request));
    ASSERT_EQ(CodeOf(reply), 34);
    EXPECT_NE(StatusOf(reply), 0);
    EXPECT_FALSE(server_.Session().IsOnline());
    // A request on the watcher's own connection: had a notification gone out, it would
    // be in front of this reply.
    EXPECT_EQ(CodeOf(watcher->Ask(RequestBody(25, AuthorizationRequest{Auth(kAdministrator)}))), 25);
}

TEST_F(ModeCommands, SetServerOfflineWhileOfflineAnswersZeroToAnyone) {
    auto peer = server_.Connect();
    EXPECT_EQ(ToHex(peer->Ask(RequestBody(35, AuthorizationRequest{Auth({u"x", u"y"})})).value_or(std::vector<uint8_t>{})),
              ToHex(Hex("23 00")));
}

TEST_F(ModeCommands, SetServerOfflineStopsAndSendsTheNetwork) {
    server_.GoOnline();
    auto watcher = server_.ConnectOnline();
    auto user = server_.Connect();
    // Online, a User is refused.
    EXPECT_EQ(ToHex(user->Ask(RequestBody(35, AuthorizationRequest{Auth(kUser)})).value_or(std::vector<uint8_t>{})),
              ToHex(Hex("23 01")));
    EXPECT_TRUE(server_.Session().IsOnline());
    auto peer = server_.Connect();
    EXPECT_EQ(ToHex(peer->Ask(RequestBody(35, AuthorizationRequest{Auth(kAdministrator)}))
                        .value_or(std::vector<uint8_t>{})),
              ToHex(Hex("23 00")));
    EXPECT_FALSE(server_.Session().IsOnline());
    const auto update = watcher->Receive();
    ASSERT_EQ(CodeOf(update), 4);
    ASSERT_GE(update->size(), 3u);
    EXPECT_EQ((*update)[2], 0);  // online byte
}

TEST_F(ModeCommands, SetModeOfflineRepliesAndCopiesTheReplyToEveryOnlineClient) {
    server_.GoOnline();
    auto a = server_.ConnectOnline();
    auto b = server_.ConnectOnline(kUser);
    const auto reply = a->Ask(RequestBody(3, AuthorizationRequest{Auth(kAdministrator)}));
    EXPECT_EQ(ToHex(reply.value_or(std::vector<uint8_t>{})), ToHex(Hex("03 00")));
    EXPECT_FALSE(server_.Session().IsOnline());
    // The requester is online too: it gets the copy after its reply.
    EXPECT_EQ(ToHex(a->Receive().value_or(std::vector<uint8_t>{})), ToHex(Hex("03 00")));
    EXPECT_EQ(ToHex(b->Receive().value_or(std::vector<uint8_t>{})), ToHex(Hex("03 00")));
}

TEST_F(ModeCommands, SetServerOnlineWSTakesTheClientsNetworkFirst) {
    CSiltaNetwork sent;
    {
        CSiltaNetworkLock lock(sent);
        sent.name = u"Stage left";
        ASSERT_TRUE(sent.SetDevice(5, 0) && sent.SetDevice(30, 1) && sent.SetDevice(6, 2));
    }
    auto peer = server_.Connect();
    EXPECT_EQ(StatusOf(peer->Ask(RequestBody(50, NetworkReadWSRequest{Auth(kAdministrator), 0, 255, 0, &sent}))), 0);
    EXPECT_TRUE(server_.Session().IsOnline());
    CSiltaNetworkLock lock(server_.Network());
    EXPECT_EQ(server_.Network().name, u"Stage left");
}

// A SetServerOnlineWS whose start fails answers a failure: the network it sent is not
// kept, and the server's configuration is as it was, each way the start can fail.
TEST_F(ModeCommands, SetServerOnlineWSWhoseStartFailsLeavesTheConfigurationAsItWas) {
    const struct {
        const char* name;
        bool silentRing;     // the port's device does not answer: 12 or 13
        uint8_t absent;      // 2: ask, with a sent device the ring lacks: 33
    } cases[] = {{"silent ring", true, 255}, {"a sent device not on the ring, asked", false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.Ring().ClearFaults();
        {
            CSiltaNetworkLock lock(server_.Network());
            server_.Network().name = u"Held";
            ASSERT_TRUE(server_.Network().SetDevice(5, 0) && server_.Network().SetDevice(6, 2));
            server_.Network().GetDevice(2)->globalSetupWaiting = 1;
            server_.Network().GetDevice(2)->SetGain(0, 12);
        }
        std::array<DeviceTypeCode, CSiltaNetwork::kSlotCount> types{};
        {
            CSiltaNetworkLock lock(server_.Network());
            for (uint8_t slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot)
                types[slot] = server_.Network().GetDevice(slot) ? server_.Network().GetDevice(slot)->typeCode
                                                                : kNoDeviceType;
        }
        CSiltaNetwork sent;
        {
            CSiltaNetworkLock lock(sent);
            sent.name = u"Stage left";
            sent.globalSetup.inputMap.entries[3] = 2;
            ASSERT_TRUE(sent.SetDevice(5, 0) && sent.SetDevice(30, 2) && sent.SetDevice(6, 9));
        }
        if (c.silentRing) server_.Ring().InjectFault({.kind = sim::SimFaultKind::NoAnswer});
        auto peer = server_.Connect();
        const uint8_t status =
            StatusOf(peer->Ask(RequestBody(50, NetworkReadWSRequest{Auth(kAdministrator), 0, c.absent, 0, &sent})));
        EXPECT_NE(status, 0);
        EXPECT_FALSE(server_.Session().IsOnline());
        CSiltaNetworkLock lock(server_.Network());
        const CSiltaNetwork& n = server_.Network();
        EXPECT_EQ(n.name, u"Held");
        EXPECT_EQ(n.globalSetup.inputMap.entries[3], 0);
        for (uint8_t slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot)
            EXPECT_EQ(n.GetDevice(slot) ? n.GetDevice(slot)->typeCode : kNoDeviceType, types[slot]) << int(slot);
        ASSERT_NE(n.GetDevice(2), nullptr);
        EXPECT_EQ(n.GetDevice(2)->GetGain(0), 12);
        EXPECT_EQ(n.GetDevice(2)->globalSetupWaiting, 1);
    }
}

TEST_F(ModeCommands, AbsentDevicesAnswerIsRememberedOnlyWhenAsked) {
    {
        CSiltaNetworkLock lock(server_.Network());
        ASSERT_TRUE(server_.Network().SetDevice(6, 9));  // not on the ring
    }
    auto peer = server_.Connect();
    SetServerOnlineRequest request{Auth(kAdministrator)};
    request.absentDevices = 5;  // above 2: taken as 2, "ask"
    request.remember = 1;
    const auto reply = peer->Ask(RequestBody(34, request));
    EXPECT_EQ(StatusOf(reply), uint8_t(ServerStatus::DevicesAbsent));
    EXPECT_EQ(server_.Options().AbsentDevices, 2u);
    request.absentDevices = 1;  // keep, this time only
    request.remember = 0;
    EXPECT_EQ(StatusOf(peer->Ask(RequestBody(34, request))), 0);
    EXPECT_EQ(server_.Options().AbsentDevices, 2u);
}

}  // namespace
}  // namespace silta::test
