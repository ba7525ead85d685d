// The commands that run device tasks against the ring: what each answers when the
// device is there, what a failed task leaves in the reply, and that the online session
// keeps the port from the offline tasks.

#include <gtest/gtest.h>

#include "tests/server/core/commands_fixture.h"

namespace silta::test {
namespace {

class DeviceCommands : public ::testing::Test {
protected:
    std::optional<std::vector<uint8_t>> Ask(const std::vector<uint8_t>& body) { return server_.Connect()->Ask(body); }

    CommandServer server_;
    const AuthorizationBlock admin_ = Auth(kAdministrator);
};

TEST_F(DeviceCommands, LocalSettingsReadsNameTheDeviceAndItsType) {
    struct Row {
        const char* what;
        std::vector<uint8_t> body;
        uint8_t id;
        DeviceTypeCode type;
    };
    const Row rows[] = {
        {"8: the device on the port", RequestBody(8, PortRequest{admin_}), 0, 5},
        {"18: a ring device by ID", RequestBody(18, DeviceRequest{admin_, 0, 2}), 2, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto reply = Ask(row.body);
        ASSERT_EQ(StatusOf(reply), 0);
        LocalSettingsReply data;
        ASSERT_TRUE(Decode(*reply, 2, data));
        EXPECT_EQ(data.settings.id, row.id);
        EXPECT_EQ(data.settings.typeCode, row.type);
        EXPECT_FALSE(data.portConnectionPoint);  // the COM port is bound to no device
    }
}

TEST_F(DeviceCommands, WritesAnswerTheirStatusAlone) {
    CSiltaLocalSettings pc(5), kw57e(6), wrongType(30);
    pc.SetDeviceId(0);
    kw57e.SetDeviceId(2);
    wrongType.SetDeviceId(2);
    struct Row {
        const char* what;
        std::vector<uint8_t> body;
        std::vector<uint8_t> reply;
    };
    const Row rows[] = {
        {"9 to the device on the port", RequestBody(9, LocalSettingsWriteRequest{admin_, 0, pc}), Hex("09 00")},
        {"19 to ring device 3", RequestBody(19, LocalSettingsWriteRequest{admin_, 0, kw57e}), Hex("13 00")},
        {"19 with settings of another type", RequestBody(19, LocalSettingsWriteRequest{admin_, 0, wrongType}),
         Hex("13 0B")},
        {"21 to the device on the port", RequestBody(21, EmulationModeSetupWriteRequest{admin_}), Hex("15 00")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        server_.Ring().ClearLog();
        EXPECT_EQ(ToHex(Ask(row.body).value_or(std::vector<uint8_t>{})), ToHex(row.reply));
        EXPECT_FALSE(server_.Ring().Log().empty());
    }
}

TEST_F(DeviceCommands, EmulationSetupReadNamesTheDeviceAndThePort) {
    const auto reply = Ask(RequestBody(24, PortRequest{admin_}));
    ASSERT_EQ(StatusOf(reply), 0);
    EmulationModeSetupReadReply data;
    ASSERT_TRUE(Decode(*reply, 2, data));
    EXPECT_EQ(data.deviceId, 0);
    EXPECT_EQ(data.typeCode, 5);
    EXPECT_EQ(data.portKind, uint8_t(PortKind::Com));
}

TEST_F(DeviceCommands, AutosetupReadAnswersASetup) {
    const auto reply = Ask(RequestBody(20, PortRequest{admin_}));
    ASSERT_EQ(StatusOf(reply), 0);
    EmulationModeSetupReply data;
    ASSERT_TRUE(Decode(*reply, 2, data));
    EXPECT_EQ(reply->size(), 2u + 30u);  // the setup's 30 wire bytes
}

TEST_F(DeviceCommands, HealthReadAnswersTheRecordOrTheFailure) {
    const auto reply = Ask(RequestBody(53, DeviceRequest{admin_, 0, 1}));
    ASSERT_EQ(StatusOf(reply), 0);
    HealthReply data;
    EXPECT_TRUE(Decode(*reply, 2, data));

    // A device that does not answer: its status and no health record.
    server_.Ring().InjectFault({.device = 1, .kind = sim::SimFaultKind::NoAnswer});
    const auto failed = Ask(RequestBody(53, DeviceRequest{admin_, 0, 1}));
    EXPECT_NE(StatusOf(failed), 0);
    EXPECT_LE(failed->size(), 2u + 2u);  // at most the failed instruction and device
}

TEST_F(DeviceCommands, OfflineTasksAreRefusedWhileTheSessionHoldsThePort) {
    server_.GoOnline();
    for (const auto& body : {RequestBody(8, PortRequest{admin_}), RequestBody(24, PortRequest{admin_})}) {
        const auto reply = Ask(body);
        EXPECT_EQ(StatusOf(reply), uint8_t(ServerStatus::ServerOnline));
        EXPECT_EQ(reply->size(), 2u);
    }
    // The ring-device read borrows the session's port.
    EXPECT_EQ(StatusOf(Ask(RequestBody(53, DeviceRequest{admin_, 0, 2}))), 0);
}

}  // namespace
}  // namespace silta::test
