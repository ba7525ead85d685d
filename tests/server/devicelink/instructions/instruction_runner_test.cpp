// The runner and the reply acceptance rule: what is taken, what is refused, and what the
// client learns from the server reply when an instruction fails.

#include <gtest/gtest.h>

#include "server/devicelink/instructions/device_frame.h"
#include "server/devicelink/instructions/instruction_runner.h"
#include "server/devicelink/instructions/p_command_factory.h"
#include "tests/server/devicelink/sim_port.h"
#include "tests/sim/lib/sim_ring.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::Hex;
using test::ToHex;

// A signature reply of the device with product 80 (type 5), hardware revision 0x0064,
// firmware 0x00DD, connection point A01-0005, in both forms.
constexpr const char* kSignature16 = "0F F0 00 FF 50 00 00 00 64 00 DD 41 01 00 05 D6";
// This form is two bytes shorter: the zero bytes between the product 50 and the hardware revision
// 00 64 shrink by two, so the fields behind them start two places earlier. Byte 0 is the index of
// the checksum, 0D for 14 bytes, and it is part of the sum, which is why the checksum drops from
// D6 to D4.
constexpr const char* kSignature14 = "0D F0 00 FF 50 00 64 00 DD 41 01 00 05 D4";

// The default ID 255 addresses the PC device, so tests that need no particular ring ID can leave
// it out.
DeviceInstruction Instr(uint8_t number, uint8_t id = 255) {
    DeviceInstruction in;
    in.number = number;
    in.deviceId = id;
    return in;
}

// The reply data behind the 6-byte header.
// ---- The acceptance rule on its own: a signature read (capacity 16, size 14).

TEST(ReplyAcceptance, EachRuleRefusesWhatBreaksIt) {
    // The capacity of 16 and the alternative length of 14 are the two sizes this reply takes. They
    // are exact sizes rather than a range, as the 15-byte case shows.
    CSiltaDeviceReply reply;
    ASSERT_TRUE(reply.Allocate(16));
    reply.SetAlternativeLength(14);
    struct Case {
        const char* what;
        const char* bytes;
        std::optional<uint8_t> echo;
        ReplyCheck expected;
    };
    // Each refused frame breaks one rule and keeps the others where it can, so the expected result
    // names the rule that fired. The 15-byte frame has a correct sum, D0. With byte 0 at 0 the
    // checksum index is 0, and the sum of no bytes equals the 0 found there, so the sum alone
    // would let the frame pass. FF names index 255 of a 16-byte frame, so byte 0 has to be
    // compared with the received size before it is used as an index.
    const Case cases[] = {
        {"16-byte form", kSignature16, {}, ReplyCheck::Accepted},
        {"14-byte form", kSignature14, {}, ReplyCheck::Accepted},
        {"15 bytes fit neither length", "0E F0 00 FF 50 00 00 00 64 00 DD 41 01 00 D0", {}, ReplyCheck::WrongLength},
        {"empty", "", {}, ReplyCheck::WrongLength},
        {"byte 0 is 0 though the checksum fits", "00 F0 00 FF 50 00 00 00 64 00 DD 41 01 00 05 00", {},
         ReplyCheck::ZeroLength},
        // 16 bytes arrive, byte 0 names index 13 and the sum of bytes 0..12 sits there.
        {"byte 0 names a shorter frame", "0D F0 00 FF 50 00 00 00 64 00 DD 41 01 CF 05 D6", {},
         ReplyCheck::LengthMismatch},
        {"byte 0 points beyond the bytes received", "FF F0 00 FF 50 00 00 00 64 00 DD 41 01 00 05 D6", {},
         ReplyCheck::LengthMismatch},
        {"wrong checksum", "0F F0 00 FF 50 00 00 00 64 00 DD 41 01 00 05 D7", {}, ReplyCheck::WrongChecksum},
        {"echo checked when asked (USB)", kSignature16, uint8_t(0xF1), ReplyCheck::WrongEcho},
        {"echo matches", kSignature16, uint8_t(0xF0), ReplyCheck::Accepted},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckReply(Hex(c.bytes), reply, ChecksumForm::Sum, c.echo), c.expected) << c.what;
}

// For 02 01 FE the sum leaves out the length byte: the complement of 01 is FE. The plain sum takes
// it in, 02 + 01 = 03, so the same three bytes pass under one form and fail under the other.
TEST(ReplyAcceptance, ComplementFormLeavesByteZeroOutOfTheSum) {
    CSiltaDeviceReply reply;
    ASSERT_TRUE(reply.Allocate(3));
    EXPECT_EQ(CheckReply(Hex("02 01 FE"), reply, ChecksumForm::Complement), ReplyCheck::Accepted);
    EXPECT_EQ(CheckReply(Hex("02 01 03"), reply, ChecksumForm::Complement), ReplyCheck::WrongChecksum);
    EXPECT_EQ(CheckReply(Hex("02 01 03"), reply, ChecksumForm::Sum), ReplyCheck::Accepted);
}

// ---- Through the runner.

class Runner : public ::testing::Test {
protected:
    // Runs against the shared scripted port and the shared reply. With no target given, an
    // accepted reply has nowhere to be decoded to.
    bool Run(const DeviceInstruction& in, const DeviceTarget& target = {}) {
        return RunInstruction({scripted_.port.get(), &reply_, false}, in, target);
    }
    test::ScriptedPort scripted_{PortKind::Com};
    CSiltaBufferReport reply_{1};
};

// Both forms must decode to the same record although their fields sit at different offsets. The
// client reply stays at its bare header, because the decoded signature goes to the target and not
// into the report.
TEST_F(Runner, AcceptedSignatureOfEitherFormIsDecoded) {
    for (const char* bytes : {kSignature16, kSignature14}) {
        scripted_.reply = [bytes](std::span<const uint8_t>) { return Hex(bytes); };
        DeviceSignature signature;
        ASSERT_TRUE(Run(Instr(kInstrDeviceSignatureRead), &signature)) << bytes;
        EXPECT_EQ(signature.type, 5);
        EXPECT_EQ(signature.HardwareRevision(), 0x0064);
        EXPECT_EQ(signature.FirmwareRevision(), 0x00DD);
        EXPECT_EQ(signature.connectionPoint, (CSiltaConnectionPoint{'A', 1, 0, 5}));
        EXPECT_EQ(reply_.GetStatus(), 0);
        EXPECT_EQ(reply_.Length(), CSiltaBufferReport::kHeaderBytes);
    }
}

// A frame's byte 0 names its checksum index, so no frame can be longer than 256 bytes. Requests
// whose answer would pass that limit, and writes that lack data, must fail while the frame is
// being built, before the port is used.
TEST_F(Runner, UnbuildableInstructionsReportStatus8WithoutTouchingThePort) {
    DeviceInstruction tooManyLevels = Instr(kInstrAudioLevelRead, 0);
    tooManyLevels.count = 250;  // 257 reply bytes
    DeviceInstruction tooManySources = Instr(kInstrAudioOutputMapRead, 0);
    // At two bytes a source this is 250 bytes of data, as many as the 250 levels above.
    tooManySources.count = 125;
    DeviceInstruction tooManyVideoItems = Instr(kInstrVideoStatusRead, 0);
    // At four bytes an item this makes 252 bytes of data.
    tooManyVideoItems.count = 63;
    DeviceInstruction analogBeyondFlag = Instr(kInstrAnalogSettingRead, 0);
    // Analog requests carry the flag 0x40 in the high byte of the first channel, so a channel
    // number of 0x4000 would run into it.
    analogBeyondFlag.firstChannel = 0x4000;
    analogBeyondFlag.count = 1;
    DeviceInstruction writeWithoutRecord = Instr(kInstrSystemSetupWrite, 0);
    DeviceInstruction shortSource = Instr(kInstrAnalogSettingWrite, 0);
    // The span holds one item while the count asks for two; building the frame from the count
    // would read past the array.
    const AnalogChannelSetting one[1]{};
    shortSource.source = std::span<const AnalogChannelSetting>(one);
    shortSource.count = 2;
    const struct {
        const char* what;
        DeviceInstruction in;
    } cases[] = {
        {"instruction 0", Instr(0)},
        {"instruction 55", Instr(55)},
        {"a level read that would not fit a frame", tooManyLevels},
        {"a map read that would not fit a frame", tooManySources},
        {"a video status read that would not fit a frame", tooManyVideoItems},
        {"an analog block whose first channel meets the flag bit", analogBeyondFlag},
        {"a write without its record", writeWithoutRecord},
        {"a write with fewer items than n", shortSource},
    };
    for (const auto& c : cases) {
        // A fresh reply for each case keeps the status of the case before from passing for this
        // one.
        CSiltaBufferReport reply(1);
        EXPECT_FALSE(RunInstruction({scripted_.port.get(), &reply, false}, c.in)) << c.what;
        EXPECT_EQ(reply.GetStatus(), 8) << c.what;
        // Unlike status 9, status 8 adds no instruction number or device to the reply.
        EXPECT_TRUE(test::DataOf(reply).empty()) << c.what;
    }
    EXPECT_TRUE(scripted_.requests.empty());
    EXPECT_EQ(CreatePCommand(nullptr), nullptr);
}

TEST_F(Runner, DeviceIdsThatNameNoDeviceAreRefusedBeforeAFrameIsBuilt) {
    CSiltaLocalSettings settings(30);
    // 255 is valid because it names the PC device, so 254 tests the number just below it; 24 is
    // the first number after the ring IDs 0 to 23.
    for (uint8_t id : {uint8_t(24), uint8_t(100), uint8_t(254)}) {
        settings.id = id;
        // The instruction addresses device 0, which is valid; the bad ID is in the settings
        // record. The check therefore has to cover the new ID that a write carries as well as the
        // address.
        DeviceInstruction newIdByIp = Instr(kInstrEthernetIPSetupWrite, 0);
        newIdByIp.source = &settings;
        DeviceInstruction analog = Instr(kInstrAnalogSettingRead, id);
        analog.count = 1;
        for (const DeviceInstruction& in :
             {Instr(kInstrDeviceSignatureRead, id), Instr(kInstrHealthRead, id), Instr(kInstrDeviceIDWrite, id),
              analog, newIdByIp}) {
            CSiltaBufferReport reply(1);
            EXPECT_FALSE(RunInstruction({scripted_.port.get(), &reply, true}, in))
                << "instruction " << int(in.number) << " id " << int(id);
            EXPECT_EQ(reply.GetStatus(), 8);
        }
    }
    EXPECT_TRUE(scripted_.requests.empty());
}

// The target type is looked at when the reply is decoded, after a good exchange. The failure is
// therefore status 8 and not 9, and the request is not repeated.
TEST_F(Runner, ATargetThatIsNotTheInstructionsRecordIsStatus8) {
    // A valid answer with ID 2 at index 4; 05 + 80 + FF + 02 gives 0x186, of which the checksum
    // keeps 86.
    scripted_.reply = [](std::span<const uint8_t>) { return Hex("05 80 00 FF 02 86"); };
    CSiltaHealth wrongRecord;
    EXPECT_FALSE(Run(Instr(kInstrDeviceIDRead)));
    EXPECT_EQ(reply_.GetStatus(), 8);
    EXPECT_FALSE(Run(Instr(kInstrDeviceIDRead), &wrongRecord));
    EXPECT_EQ(reply_.GetStatus(), 8);
    EXPECT_EQ(scripted_.requests.size(), 2u);  // both exchanges took place

    // Starting from 255 shows that the 2 was taken from the reply.
    uint8_t id = 255;
    EXPECT_TRUE(Run(Instr(kInstrDeviceIDRead), &id));
    EXPECT_EQ(id, 2);
}

// No reply is scripted, so the three tries fail. The data of a status 9 reply starts with the
// instruction number, followed by the device ID where the instruction addresses a device: 12 07 is
// instruction 18 on device 7. An ID write leaves out its 5, which is the new ID and not an
// address.
TEST_F(Runner, ThreeFailedTriesGiveStatus9WithTheInstructionAndDevice) {
    DeviceInstruction analog = Instr(kInstrAnalogSettingRead, 7);
    analog.count = 1;
    const struct {
        const char* what;
        DeviceInstruction in;
        const char* data;
    } cases[] = {
        {"device ID read carries no device", Instr(kInstrDeviceIDRead), "03"},
        {"status read carries no device", Instr(kInstrStatusRead), "02"},
        {"ID write carries no device", Instr(kInstrDeviceIDWrite, 5), "04"},
        {"special-mode write carries no device", Instr(kInstrSpecialModeWrite, 0), "05"},
        {"analog read of device 7", analog, "12 07"},
        {"signature read of the PC device", Instr(kInstrDeviceSignatureRead), "01 FF"},
    };
    for (const auto& c : cases) {
        // The port is shared by the cases, so its record is emptied to make the count of 3 belong
        // to one case.
        scripted_.requests.clear();
        CSiltaBufferReport reply(1);
        EXPECT_FALSE(RunInstruction({scripted_.port.get(), &reply, false}, c.in)) << c.what;
        EXPECT_EQ(reply.GetStatus(), 9) << c.what;
        EXPECT_EQ(ToHex(test::DataOf(reply)), ToHex(Hex(c.data))) << c.what;
        EXPECT_EQ(scripted_.requests.size(), 3u) << c.what;
    }
}

TEST_F(Runner, AReplyWithoutItsHeaderIsLeftAsItIs) {
    // Five bytes are one short of the 6-byte header, so there is no place for a status. Both
    // failure paths, the failed transfer and the instruction that cannot be built, must leave such
    // a reply unchanged.
    ASSERT_TRUE(reply_.SetLength(5));
    EXPECT_FALSE(Run(Instr(kInstrDeviceIDRead)));
    EXPECT_EQ(reply_.Length(), 5u);
    EXPECT_EQ(ToHex(reply_.Bytes()), "00 00 00 00 01");
    EXPECT_FALSE(Run(Instr(55)));
    EXPECT_EQ(reply_.Length(), 5u);
}

// A missing port counts as a failed transfer, status 9. A missing reply does not stop the run: the
// target is still filled.
TEST_F(Runner, NoPortFailsAsATransferAndNoReplyIsFine) {
    CSiltaBufferReport reply(1);
    EXPECT_FALSE(RunInstruction({nullptr, &reply, false}, Instr(kInstrDeviceIDRead)));
    EXPECT_EQ(reply.GetStatus(), 9);
    scripted_.reply = [](std::span<const uint8_t>) { return Hex("05 80 00 FF 02 86"); };
    uint8_t id = 255;
    EXPECT_TRUE(RunInstruction({scripted_.port.get(), nullptr, false}, Instr(kInstrDeviceIDRead), &id));
    EXPECT_EQ(id, 2);
}

// ---- Refusals against the simulated ring: each spoilt reply ends in status 9.

class RunnerAgainstRing : public ::testing::Test {
protected:
    void SetUp() override {
        sim::SimDevice pc = sim::SimDevice::Blank();
        pc.id = 0;
        pc.type = 5;
        // Product 80 is the number that decodes to type 5, so the signature agrees with the type
        // set above.
        pc.signature = {80, 0, 0};
        ring_.AddDevice(pc);
    }
    sim::SimRing ring_;
};

TEST_F(RunnerAgainstRing, EachSpoiltReplyIsRefusedOnEveryTry) {
    using sim::SimFaultKind;
    const struct {
        SimFaultKind fault;
        PortKind kind;
        bool accepted;
    } cases[] = {
        {SimFaultKind::WrongChecksum, PortKind::Com, false},
        {SimFaultKind::ZeroFirstByte, PortKind::Com, false},
        {SimFaultKind::ShortReply, PortKind::Com, false},
        {SimFaultKind::LongReply, PortKind::Com, false},
        {SimFaultKind::TruncatedReply, PortKind::Com, false},
        {SimFaultKind::OversizedLength, PortKind::Com, false},
        {SimFaultKind::OversizedLength, PortKind::Ethernet, false},
        {SimFaultKind::LostReply, PortKind::Com, false},
        {SimFaultKind::NoAnswer, PortKind::Ethernet, false},
        {SimFaultKind::WrongEcho, PortKind::Usb, false},
        {SimFaultKind::WrongEcho, PortKind::Com, true},  // only USB checks the echo
    };
    for (const auto& c : cases) {
        ring_.ClearFaults();
        ring_.ClearLog();
        // The fault is tied to the health request F9 and has no count, so it spoils all three
        // tries.
        ring_.InjectFault({sim::kSimAnyDevice, 0xF9, c.fault});
        auto port = test::MakeSimPort(ring_, c.kind);
        CSiltaBufferReport reply(1);
        CSiltaHealth health;
        const bool ok = RunInstruction({port.get(), &reply, false}, Instr(kInstrHealthRead, 0), &health);
        const char* name = sim::FaultName(c.fault);
        EXPECT_EQ(ok, c.accepted) << name;
        EXPECT_EQ(reply.GetStatus(), c.accepted ? 0 : 9) << name;
        if (!c.accepted) {
            // 0x29 is 41, the number of the health read, and 00 is the device asked.
            EXPECT_EQ(ToHex(test::DataOf(reply)), "29 00") << name;
            // The ring logs a request even when its answer is lost, so this counts the tries made.
            EXPECT_EQ(ring_.Log().size(), 3u) << name;
        }
    }
}

TEST_F(RunnerAgainstRing, OneSpoiltTryIsRecoveredByTheNext) {
    // The last value limits the fault to two answers. The third and final try gets through, which
    // gives three log entries together with a success.
    ring_.InjectFault({sim::kSimAnyDevice, 0x80, sim::SimFaultKind::OversizedLength, 2});
    auto port = test::MakeSimPort(ring_);
    CSiltaBufferReport reply(1);
    uint8_t id = 255;
    EXPECT_TRUE(RunInstruction({port.get(), &reply, false}, Instr(kInstrDeviceIDRead), &id));
    EXPECT_EQ(id, 0);
    EXPECT_EQ(ring_.Log().size(), 3u);
}

}  // namespace
}  // namespace silta
