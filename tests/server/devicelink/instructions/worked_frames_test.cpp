// The worked request frames of the device protocol, byte for byte as the port sends
// them (checksum included). The golden bytes are written by hand from the frame layout.

#include <gtest/gtest.h>

#include "server/devicelink/instructions/device_frame.h"
#include "server/devicelink/instructions/instruction_runner.h"
#include "tests/server/devicelink/sim_port.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::Hex;
using test::ToHex;

// Drives device instructions through a scripted port and compares the first request with bytes
// written by hand. The table test turns each row into a port, a link context and a run, so
// framing, addressing and checksum are checked together. Two further tests call SealRequest
// directly on a filled buffer, one for the sum and one for a refusal. No state is shared between
// cases.
struct WorkedFrame {
    const char* what;
    DeviceInstruction in;
    PortKind kind;
    // When set, device ID 3 goes out as 83 and the checksum moves from F7 to 77; address 255 stays
    // FF.
    bool internalCommunication;
    const char* frame;
};

// The first request the port sent for the instruction (the port answers nothing).
std::vector<uint8_t> SentFrame(const DeviceInstruction& in, PortKind kind, bool internalCommunication) {
    test::ScriptedPort scripted(kind);
    CSiltaBufferReport reply(1);
    const DeviceLinkContext context{scripted.port.get(), &reply, internalCommunication};
    // With no reply the run must fail, but the request has been recorded by then.
    EXPECT_FALSE(RunInstruction(context, in));
    // Later entries could be repeat tries, so the first is taken. An empty result makes the
    // comparison fail instead of reading a missing element.
    return scripted.requests.empty() ? std::vector<uint8_t>{} : scripted.requests.front();
}

DeviceInstruction FrameInstr(uint8_t number, uint8_t id = 255, uint8_t param2 = 0) {
    DeviceInstruction in;
    in.number = number;
    in.deviceId = id;
    in.param2 = param2;
    return in;
}

TEST(WorkedFrames, RequestsGoOutAsTheLayoutSays) {
    DeviceInstruction analogRead = FrameInstr(kInstrAnalogSettingRead, 2);
    analogRead.count = 3;
    // The first byte is the index of the checksum, one less than the frame length. The sum form
    // keeps the low byte: 04 + 80 + 00 + FF = 183, sent as 83. The special-mode write with the
    // flag on RS232 ends in FE instead, the complement of its instruction byte 01.
    const WorkedFrame cases[] = {
        {"device ID read, no device addressed", FrameInstr(kInstrDeviceIDRead), PortKind::Com, false, "04 80 00 FF 83"},
        {"status read", FrameInstr(kInstrStatusRead), PortKind::Com, false, "04 F1 00 FF F4"},
        {"signature read of ID 3", FrameInstr(kInstrDeviceSignatureRead, 3), PortKind::Com, false, "04 F0 00 03 F7"},
        {"signature read of ID 3, internal communication", FrameInstr(kInstrDeviceSignatureRead, 3), PortKind::Com,
         true, "04 F0 00 83 77"},
        {"signature read of the PC device keeps 255 without the bit", FrameInstr(kInstrDeviceSignatureRead, 255),
         PortKind::Com, true, "04 F0 00 FF F3"},
        {"device ID write of the new ID 5", FrameInstr(kInstrDeviceIDWrite, 5), PortKind::Com, true,
         "08 00 00 FF 05 FA 55 AA 05"},
        {"special-mode write, mode 0 with the flag, RS232", FrameInstr(kInstrSpecialModeWrite, 0, 1), PortKind::Com,
         false, "03 01 00 FE"},
        {"special-mode write, mode 0 with the flag, USB", FrameInstr(kInstrSpecialModeWrite, 0, 1), PortKind::Usb,
         false, "03 01 00 04"},
        {"special-mode write, mode 0 with the flag, Ethernet", FrameInstr(kInstrSpecialModeWrite, 0, 1),
         PortKind::Ethernet, false, "03 01 00 04"},
        {"special-mode write, mode 0 without the flag, RS232", FrameInstr(kInstrSpecialModeWrite, 0, 0), PortKind::Com,
         false, "03 01 00 04"},
        {"analog setting read of channels 0..2 of ID 2", analogRead, PortKind::Com, false,
         "07 90 00 02 40 00 03 DC"},
    };
    for (const WorkedFrame& c : cases)
        EXPECT_EQ(ToHex(SentFrame(c.in, c.kind, c.internalCommunication)), ToHex(Hex(c.frame))) << c.what;
}

TEST(WorkedFrames, DiscoveryBroadcastChecksum) {
    CSiltaBuffer discovery;
    ASSERT_TRUE(discovery.Allocate(6));
    const std::vector<uint8_t> body = Hex("05 8F FF FF 01 00");
    std::copy(body.begin(), body.end(), discovery.Data());
    // 05 + 8F + FF + FF + 01 = 293, so 93 replaces the 00 placeholder at index 5.
    ASSERT_TRUE(SealRequest(discovery, ChecksumForm::Sum));
    EXPECT_EQ(ToHex({discovery.Data(), 6}), "05 8F FF FF 01 93");
}

TEST(WorkedFrames, SealRefusesAChecksumIndexOutsideTheFrame) {
    CSiltaBuffer frame;
    ASSERT_TRUE(frame.Allocate(4));
    // Leading byte 09 puts the checksum at index 9, while the buffer ends at index 3.
    const std::vector<uint8_t> body = Hex("09 80 00 FF");
    std::copy(body.begin(), body.end(), frame.Data());
    EXPECT_FALSE(SealRequest(frame, ChecksumForm::Sum));
    // A refused seal must leave the buffer as it was.
    EXPECT_EQ(ToHex({frame.Data(), 4}), "09 80 00 FF");
}

}  // namespace
}  // namespace silta
