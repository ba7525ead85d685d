// The emulation-mode write: queued for the push thread while online, written as session
// message 55, and the server's echo or refusal applied by ReadReply.

#include <gtest/gtest.h>

#include "commands_test_support.h"
#include "model/device/device.h"
#include "model/network/network.h"
#include "model/traits/error_message.h"
#include "model/wire/buffer.h"
#include "script/commands/write_emulation_mode_command.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::BufferOf;
using test::CompileLine;
using test::Hex;
using test::ToHex;

class EmulationWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device goes into slot 2, which scripts call ID 3. It has to be set before GetDevice
        // is dereferenced on the next line.
        ASSERT_TRUE(network.SetDevice(test::kRingNode, 2));
        CSiltaEmulationModeSetup& e = network.GetDevice(2)->emulation;
        e.channelGroup = 1;
        e.brand = 5;
        e.connection = 8;
        e.gainOffset = -3;
        e.managePhantom = 0;
        e.managePad = 1;
        e.map[0] = {4, 2};
        // Only the first and last of the twelve rows are filled, so the request test can see both
        // ends of the map and the default rows between them.
        e.map[11] = {23, 7};
        context.network = &network;
    }

    CSiltaNetwork network;
    ScriptContext context;
};

TEST_F(EmulationWriteTest, QueuesItselfOnlyWhileOnline) {
    const auto line = CompileLine(u"WriteDeviceEmulationMode(ID 3)");
    ASSERT_TRUE(line.command);
    EXPECT_TRUE(line.command->Execute(context));
    EXPECT_TRUE(network.commandQueue.empty());  // no offline effect

    context.sessionOnline = true;
    EXPECT_TRUE(line.command->Execute(context));
    EXPECT_TRUE(line.command->Execute(context));
    ASSERT_EQ(network.commandQueue.size(), 2u);
    EXPECT_EQ(network.commandQueue[0], line.command);  // the block's own object, once per run
    EXPECT_EQ(network.commandQueue[1], line.command);

    // ID 4 is slot 3, where no device was set. Execute checks this before queuing, so the queue
    // stays at two entries.
    const auto absent = CompileLine(u"WriteDeviceEmulationMode(ID 4)");
    EXPECT_FALSE(absent.command->Execute(context));
    EXPECT_EQ(network.commandQueue.size(), 2u);
}

TEST_F(EmulationWriteTest, QueuedCommandOutlivesItsBlock) {
    context.sessionOnline = true;
    {
        // The compiled line is destroyed at the end of this scope, so the queue must share
        // ownership of the command. Otherwise WriteRequest below would run on a destroyed object.
        const auto line = CompileLine(u"WriteDeviceEmulationMode(ID 3)");
        ASSERT_TRUE(line.command->Execute(context));
    }  // the macro file is closed
    ASSERT_EQ(network.commandQueue.size(), 1u);
    CSiltaBufferCommand request;
    ErrorReport report;
    EXPECT_TRUE(network.commandQueue.front()->WriteRequest(network, request, report));

    // A command no block owns queues a copy of itself.
    CCmdWriteDeviceEmulationMode loose;
    loose.SetDevice(2);
    EXPECT_TRUE(loose.Execute(context));
    ASSERT_EQ(network.commandQueue.size(), 2u);
    // The loose command lives on the stack, so queuing its address would leave a dangling pointer.
    // The cast shows that the queued object has the full command type, and the next check that it
    // took slot 2 along.
    auto* copy = dynamic_cast<CCmdWriteDeviceEmulationMode*>(network.commandQueue.back().get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetDevice(), 2);
}

TEST_F(EmulationWriteTest, RequestIsSessionMessage55) {
    CCmdWriteDeviceEmulationMode command;
    command.SetDevice(2);
    CSiltaBufferCommand request;  // the push thread's default frame: length, code 255
    ErrorReport report;
    ASSERT_TRUE(command.WriteRequest(network, request, report));
    // The length is little-endian and leaves out its own four bytes: 2 for code and slot, 6 for
    // the settings and 24 for the rows make 32. Gain offset -3 is FD in two's complement,
    // untouched rows go out as FF 00, and row 11, {23, 7}, closes the message as 17 07.
    EXPECT_EQ(ToHex(request.Bytes()), ToHex(Hex(
        "20 00 00 00"          // length of what follows: 32
        "37 02"                // code 55, device slot
        "01 05 08 FD 00 01"    // group, brand, connection, gain offset -3, phantom, PAD
        "04 02 FF 00 FF 00 FF 00 FF 00 FF 00"  // the 12 (ID, bank) rows
        "FF 00 FF 00 FF 00 FF 00 FF 00 17 07")));
}

TEST_F(EmulationWriteTest, RequestFailures) {
    ErrorReport report;
    CCmdWriteDeviceEmulationMode absent;
    absent.SetDevice(3);
    CSiltaBufferCommand request;
    EXPECT_FALSE(absent.WriteRequest(network, request, report));
    EXPECT_EQ(report.text, u"Target device for writing device emulation mode setup is absent.");
    EXPECT_EQ(report.caption, u"Error");
    EXPECT_EQ(report.code, 0u);

    CCmdWriteDeviceEmulationMode present;
    present.SetDevice(2);
    CSiltaBufferCommand shortFrame;
    // Four bytes can't take the 32 that the message needs, so the write fails although the device
    // is present.
    ASSERT_TRUE(shortFrame.SetLength(4));
    // Cleared so that the checks below can't pass on what the first failure left in the report.
    report = {};
    EXPECT_FALSE(present.WriteRequest(network, shortFrame, report));
    EXPECT_EQ(report.text, u"Internal error in writing device emulation mode setup.");
    EXPECT_EQ(report.code, 0u);
}

// The same layout as the request without its length: code, slot 2, six settings and twelve rows,
// 32 bytes in all.
constexpr const char* kEcho =
    "37 02"
    "03 01 02 05 01 00"
    "01 00 02 01 FF 00 FF 00 FF 00 FF 00"
    "FF 00 FF 00 FF 00 FF 00 FF 00 FF 00";

// The receive thread hands over the message with the code byte read.
CSiltaDataBuffer Message(const std::vector<uint8_t>& bytes) {
    CSiltaDataBuffer b = BufferOf(bytes);
    uint8_t code = 0;
    // EXPECT is needed here because the ASSERT macros return without a value, which a function
    // returning a buffer can't do.
    EXPECT_TRUE(b.ReadByte(code));
    return b;
}

TEST_F(EmulationWriteTest, ReplyReplacesTheDevicesSetup) {
    // Set to 0 so that the 1 expected below can come only from the reply replacing the whole
    // setup, not from an old value left in place.
    network.GetDevice(2)->emulation.memoryFlag = 0;
    CSiltaDataBuffer reply = Message(Hex(kEcho));
    // No SetDevice call: the reply's own slot byte decides which device is updated.
    CCmdWriteDeviceEmulationMode command;
    ErrorReport report;
    ASSERT_TRUE(command.ReadReply(reply, network, report));
    CSiltaEmulationModeSetup expected;
    expected.channelGroup = 3;
    expected.brand = 1;
    expected.connection = 2;
    expected.gainOffset = 5;
    expected.managePhantom = 1;
    expected.managePad = 0;
    expected.map[0] = {1, 0};
    expected.map[1] = {2, 1};
    expected.memoryFlag = 1;  // not on the wire: the default
    EXPECT_EQ(network.GetDevice(2)->emulation, expected);
}

TEST_F(EmulationWriteTest, ReplyFailures) {
    const CSiltaEmulationModeSetup before = network.GetDevice(2)->emulation;
    // A single byte after the code is a status, so "37 05" is refusal 5 and not slot 5. With more
    // bytes it is a slot: 4 is empty and 1F, or 31, lies beyond the ring. Messages too short to
    // read give code 2, the others code 0.
    struct Case {
        const char* bytes;
        const char16_t* text;
        uint32_t code;
    } cases[] = {
        {"37 05", u"Writing device emulation mode setup failed. ", 0},  // followed by the status text
        {"37", u"Invalide buffer content.", 2},
        {"37 04 03 01", u"Device is not available for processing device emulation mode setup.", 0},
        {"37 1F 03 01", u"Device is not available for processing device emulation mode setup.", 0},
        {"37 02 03 01 02 05", u"Invalide buffer content.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        CSiltaDataBuffer reply = Message(Hex(c.bytes));
        CCmdWriteDeviceEmulationMode command;
        ErrorReport report;
        EXPECT_FALSE(command.ReadReply(reply, network, report));
        // Only the start is compared, because the first case goes on with the status text; the
        // full wording is checked after the loop.
        EXPECT_EQ(report.text.substr(0, std::u16string_view(c.text).size()), c.text);
        EXPECT_EQ(report.caption, u"Error");
        EXPECT_EQ(report.code, c.code);
        EXPECT_EQ(network.GetDevice(2)->emulation, before);
    }
    CSiltaDataBuffer refused = Message(Hex("37 05"));
    CCmdWriteDeviceEmulationMode command;
    ErrorReport report;
    EXPECT_FALSE(command.ReadReply(refused, network, report));
    EXPECT_EQ(report.text, u"Writing device emulation mode setup failed. " + std::u16string(GetErrorMessage(5)));
}

// Every message cut short inside the setup is refused and changes nothing.
TEST_F(EmulationWriteTest, TruncatedEchoIsRefused) {
    const std::vector<uint8_t> full = Hex(kEcho);
    const CSiltaEmulationModeSetup before = network.GetDevice(2)->emulation;
    // Starts at 3, since two bytes would be read as code and status, a different failure. The last
    // pass has 31 bytes, one short of the full echo, so even a half-read final row must change
    // nothing.
    for (size_t n = 3; n < full.size(); ++n) {
        CSiltaDataBuffer reply = Message(std::vector<uint8_t>(full.begin(), full.begin() + long(n)));
        CCmdWriteDeviceEmulationMode command;
        ErrorReport report;
        EXPECT_FALSE(command.ReadReply(reply, network, report)) << n;
        EXPECT_EQ(report.code, 2u) << n;
        EXPECT_EQ(network.GetDevice(2)->emulation, before) << n;
    }
}

TEST_F(EmulationWriteTest, LineAndTexts) {
    CCmdWriteDeviceEmulationMode command;
    command.SetDevice(2);
    std::u16string out;
    command.WriteScript(out, &network);
    // Unlike the client-only commands, this one writes a line of its own, with slot 2 turned back
    // into "ID 3" in capitals with the blank.
    EXPECT_EQ(out, u"   WriteDeviceEmulationMode(ID 3);\r\n");
    EXPECT_EQ(command.GetTitle(), u"Write device emulation mode setup");
    EXPECT_EQ(command.GetDeviceText(&network), u"ID 3 - KW57");
    EXPECT_EQ(command.GetChannelText(&network), u"");
    EXPECT_EQ(command.GetValueText(&network), u"");
}

}  // namespace
}  // namespace silta
