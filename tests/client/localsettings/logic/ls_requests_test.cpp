#include "client/localsettings/logic/ls_requests.h"

#include "client/localsettings/logic/device_writing.h"
#include "model/device/device.h"

#include <gtest/gtest.h>

#include "client/core/runner/runner_mode.h"
#include "model/protocol/requests.h"
#include "model/traits/error_message.h"
#include "tests/client/core/runner/runner_fixture.h"

namespace silta::test {
namespace {

// The four requests through the process runner against a scripted peer.
class LsRequestsTest : public RunnerTest {
protected:
    LsRequestsTest() { SetProcessRequestRunner(&Runner()); }
    ~LsRequestsTest() override { SetProcessRequestRunner(nullptr); }

    // The write request the peer received, read back by the protocol's own reader.
    LocalSettingsWriteRequest SentWrite(uint8_t code, size_t index) {
        EXPECT_TRUE(peer.WaitForAnswered(index + 1));
        const std::vector<uint8_t> body = peer.Requests().at(index);
        EXPECT_EQ(body.at(0), code);
        CSiltaDataBuffer b = BufferOf(std::span(body).subspan(1));
        LocalSettingsWriteRequest r;
        EXPECT_TRUE(r.Read(b));
        return r;
    }
};

TEST_F(LsRequestsTest, WritesCarryTheirPointAndTrailingByte) {
    struct Case {
        const char* name;
        uint8_t code;
        std::optional<CSiltaConnectionPoint> point;
        uint8_t trailing;
    };
    const CSiltaConnectionPoint own{'R', 9, 3, 4};
    const Case cases[] = {
        {"editor device write", 9, own, 0},
        {"device writing dialog", 9, std::nullopt, 1},
        {"network write through the entry device", 19, CSiltaConnectionPoint{'E', 1, 0, 7}, 0},
        {"network write without one", 19, std::nullopt, 0},
    };
    size_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.Script({Reply(c.code, 0)});
        CSiltaLocalSettings s(9);
        s.id = 4;
        s.rs485.input = 2;
        const CSiltaConnectionPoint* point = c.point ? &*c.point : nullptr;
        ASSERT_TRUE(c.code == 9 ? RunLocalSettingsWrite(s, point, c.trailing) : RunLocalSettingsNetworkWrite(s, point));
        const LocalSettingsWriteRequest sent = SentWrite(c.code, index++);
        EXPECT_EQ(sent.connectionPoint, c.point);
        EXPECT_EQ(sent.mode, c.trailing);
        EXPECT_EQ(sent.settings.id, 4);
        EXPECT_EQ(sent.settings.rs485.input, 2);
    }
}

TEST_F(LsRequestsTest, ReadsFillTheReplyAndAFailureReportsFalse) {
    CSiltaLocalSettings s(61);
    s.id = 7;
    LocalSettingsReply answer{s, std::nullopt};
    CSiltaDataBuffer data;
    ASSERT_TRUE(answer.Write(data));
    const std::vector<uint8_t> bytes = BytesOf(data);
    peer.Script({Reply(18, 0, bytes), Reply(8, 1)});
    LocalSettingsReply reply;
    ASSERT_TRUE(RunLocalSettingsNetworkRead(7, reply));
    EXPECT_EQ(reply.settings.typeCode, 61);
    EXPECT_EQ(reply.settings.id, 7);
    LocalSettingsReply failed;
    EXPECT_FALSE(RunLocalSettingsRead(failed));
    const auto sent = Sent(2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].code, 18);
    EXPECT_EQ(sent[1].code, 8);
}

// The device writing dialog's row: request 9 to whichever device is on the port (no
// connection point), trailing byte 1 (the emulation-mode setup too), the split record.
TEST_F(LsRequestsTest, DeviceWritingRowSendsRequest9WithTrailingByteOneAndNoPoint) {
    CSiltaNetwork net;
    {
        CSiltaNetworkLock lock(net);
        ASSERT_TRUE(net.SetDevice(61, 4));
        net.GetDevice(4)->rs485.input = 3;
        net.GetDevice(4)->emulation.brand = 2;
        net.GetDevice(4)->serialNumber = {'R', 9, 3, 4};
    }
    peer.Script({Reply(9, 0)});
    CLsDeviceWritingServices services;
    services.ask = [](const std::u16string&, uint32_t) { return RunnerAnswer::kYes; };
    ASSERT_TRUE(WriteDeviceRow(net, 4, services));
    const LocalSettingsWriteRequest sent = SentWrite(9, 0);
    EXPECT_EQ(sent.connectionPoint, std::nullopt);
    EXPECT_EQ(sent.mode, 1);
    EXPECT_EQ(sent.settings.typeCode, 61);
    EXPECT_EQ(sent.settings.id, 4);
    EXPECT_EQ(sent.settings.rs485.input, 3);
    EXPECT_EQ(sent.settings.emulation.brand, 2);
    // Nothing follows the trailing byte.
    const std::vector<uint8_t> body = peer.Requests().at(0);
    EXPECT_EQ(body.back(), 1);
}

// A row's write that fails says what the device on the port now holds: nothing when the
// failing step wrote nothing or the new ID was held, else the row's settings before that
// step, and whether the device may already have the row's ID.
TEST_F(LsRequestsTest, DeviceWritingFailuresSayWhatTheDeviceOnThePortHolds) {
    const std::u16string before = u"\n\nThe device on the server's port now holds the settings planned for ID 5 "
                                  u"written before this step, and none after it; ";
    const std::u16string again = u". Write the row again to complete it.";
    const struct {
        const char* name;
        ScriptedPeer::Answer reply;
        std::u16string message;
    } cases[] = {
        {"the ID write", Reply(9, 9, {4}), u"Failed to write device ID." + before + u"it keeps its own ID" + again},
        {"the port setup", Reply(9, 9, {15, 0}), u"Failed to write port setup for ID 1." + before + u"it keeps its own ID" + again},
        {"the emulation setup, last over RS232", Reply(9, 9, {7, 4}),
         u"Failed to write emulation mode setup for ID 5." + before + u"it may already have ID 5" + again},
        {"the ID read", Reply(9, 9, {3}),
         u"Failed to read device ID.\n\nNothing was written to the device on the server's port."},
        {"the new ID held", Reply(9, 40, {4}),
         u"The device on the server's port cannot be given ID 5: another device on the network has it.\n"
         u"Nothing was written."},
    };
    CSiltaNetwork net;
    {
        CSiltaNetworkLock lock(net);
        ASSERT_TRUE(net.SetDevice(5, 4));
    }
    CLsDeviceWritingServices services;
    services.ask = [](const std::u16string&, uint32_t) { return RunnerAnswer::kYes; };
    size_t index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        peer.Script({c.reply});
        EXPECT_FALSE(WriteDeviceRow(net, 4, services));
        ASSERT_TRUE(peer.WaitForAnswered(++index));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.message);
    }
}


// The editors' write and the reads before and after it: a failed step that writes says the
// device may hold part of the new settings; a device that did not answer before anything was
// sent is named with the write that failed; a failed read after the write says the settings
// were written; other failures keep the runner's own message.
TEST_F(LsRequestsTest, EditorWriteFailuresSayWhatTheDeviceNowHolds) {
    const std::u16string partly = u"\n\nID 3 (KW8ME) may now hold some of the new settings. Write again to complete it.";
    const std::u16string nothing = u"\n\nFailed to write local settings to ID 3 (KW8ME): nothing was written.";
    struct Case {
        const char* name;
        LsMode mode;
        int readAgain;  // 0 the write, 1 the read before it, 2 the read after it
        ScriptedPeer::Answer reply;
        std::u16string message;
    };
    const Case cases[] = {
        {"a write step", LsMode::kNetwork, 0, Reply(19, 9, {23, 2}),
         u"Failed to write audio input map for ID 3." + partly},
        {"the signature read", LsMode::kNetwork, 0, Reply(19, 9, {1, 2}),
         u"Failed to read device signature for ID 3." + nothing},
        {"the device left the ring", LsMode::kNetwork, 0, Reply(19, 12), u"Cannot detect Siltavox." + nothing},
        {"the device on the port left", LsMode::kDevice, 0, Reply(9, 12),
         u"Cannot detect Siltavox.\n\nFailed to write local settings to KW8ME R09-0604: nothing was written."},
        {"another type", LsMode::kNetwork, 0, Reply(19, 11), std::u16string(GetErrorMessage(11))},
        {"the read before the write", LsMode::kNetwork, 1, Reply(18, 12), u"Cannot detect Siltavox." + nothing},
        {"the read before a device-mode write", LsMode::kDevice, 1, Reply(8, 9, {3}),
         u"Failed to read device ID.\n\nFailed to write local settings to KW8ME R09-0604: nothing was written."},
        {"the read after the write", LsMode::kNetwork, 2, Reply(18, 12),
         u"Cannot detect Siltavox.\n\nThe local settings were written to ID 3 (KW8ME), but reading them back failed."},
    };
    size_t index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        peer.Script({c.reply});
        CSiltaLocalSettings s(9);
        s.id = 2;
        s.serialNumber = kOwnPoint;
        LocalSettingsReply reply;
        EXPECT_FALSE(c.readAgain ? RunEditorReadAgain(s, c.mode, c.readAgain == 2, reply)
                                 : RunEditorWrite(s, c.mode, c.mode == LsMode::kDevice ? &s.serialNumber : nullptr));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.message);
        ASSERT_TRUE(peer.WaitForAnswered(++index));
        if (!c.readAgain) continue;
        // The read goes to the very device: the ring slot, or the device's own point.
        const std::vector<uint8_t> body = peer.Requests().at(index - 1);
        CSiltaDataBuffer b = BufferOf(std::span(body).subspan(1));
        if (c.mode == LsMode::kNetwork) {
            EXPECT_EQ(body.at(0), 18);
            DeviceRequest read;
            ASSERT_TRUE(read.Read(b));
            EXPECT_EQ(read.deviceId, 2);
        } else {
            EXPECT_EQ(body.at(0), 8);
            PortRequest read;
            ASSERT_TRUE(read.Read(b));
            EXPECT_EQ(read.connectionPoint, kOwnPoint);
        }
    }
}

}  // namespace
}  // namespace silta::test
