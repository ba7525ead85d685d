// Fault injection, silence, held replies, the frame log, concurrent transfers and the
// byte-stream framing of a serial line.

#include <gtest/gtest.h>

#include <thread>

#include "tests/sim/lib/sim_checksum.h"
#include "tests/sim/lib/sim_frame_assembler.h"
#include "tests/sim/lib/sim_ring.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/bytes.h"

namespace silta::sim {
namespace {

using test::Hex;

// Byte 0 counts the bytes after it, and the last byte is the low byte of the sum of the others: 04
// + 80 + 00 + FF = 183 hex, hence 83.
constexpr const char* kIdRead = "04 80 00 FF 83";
constexpr const char* kIdReply = "05 80 00 FF 00 84";

// Gives each test a fresh ring of two devices, so faults and log entries do not carry over. In the
// requests below, FF in byte 3 reaches device 0, the one marked pc, and 01 reaches device 1.
class Faults : public ::testing::Test {
protected:
    void SetUp() override {
        SimRingDescription ring_description;
        std::string error;
        ASSERT_TRUE(ParseRing("0 5 auto 0064 00DD A01-0005 pc\n"
                              "1 6 auto 0001 00DD A01-0006\n",
                              ring_description, error))
            << error;
        ring_ = std::make_unique<SimRing>(std::move(ring_description));
    }
    std::vector<uint8_t> Serial(std::string_view hex) {
        return ring_->Transfer(Hex(hex), SimLink::Serial());
    }
    std::unique_ptr<SimRing> ring_;
};

TEST_F(Faults, EachKindSpoilsTheReplyItsOwnWay) {
    struct Case {
        SimFaultKind kind;
        const char* reply;  // "" for none
    };
    // The short, long and wrong-echo replies carry a sum that fits their altered bytes, so only
    // the length or the echoed code gives them away: 06 + 80 + 00 + FF + 00 + 00 = 185 hex, hence
    // 85. The oversized one keeps the old checksum 84 and merely claims 255 following bytes.
    const Case cases[] = {
        {SimFaultKind::NoAnswer, ""},
        {SimFaultKind::LostReply, ""},
        {SimFaultKind::WrongChecksum, "05 80 00 FF 00 85"},
        {SimFaultKind::ZeroFirstByte, "00 80 00 FF 00 7F"},  // checksum fits, byte 0 does not
        {SimFaultKind::ShortReply, "04 80 00 FF 83"},        // well formed, one byte short
        {SimFaultKind::LongReply, "06 80 00 FF 00 00 85"},
        {SimFaultKind::TruncatedReply, "05 80 00 FF 00"},
        {SimFaultKind::OversizedLength, "FF 80 00 FF 00 84"},
        {SimFaultKind::WrongEcho, "05 81 00 FF 00 85"},
        {SimFaultKind::Delay, kIdReply},
    };
    for (const Case& c : cases) {
        // Removes the previous rule so that each kind is seen acting alone.
        ring_->ClearFaults();
        ring_->InjectFault({.kind = c.kind, .delay = std::chrono::milliseconds(1)});
        EXPECT_EQ(Serial(kIdRead), Hex(c.reply)) << FaultName(c.kind);
        EXPECT_EQ(ring_->Log().back().fault, c.kind) << FaultName(c.kind);
    }
}

TEST_F(Faults, ShortReplyOfTheSignatureIsFifteenBytes) {
    ring_->InjectFault({.code = 0xF0, .kind = SimFaultKind::ShortReply});
    const std::vector<uint8_t> reply = Serial("04 F0 00 FF F3");
    // The full signature reply has 16 bytes. One is dropped, byte 0 is lowered to 14 to match the
    // 15 that remain, and the checksum is made to fit again.
    ASSERT_EQ(reply.size(), 15u);
    EXPECT_EQ(reply[0], 14);
    EXPECT_TRUE(ChecksumFits(reply, SimChecksumForm::Sum));
}

TEST_F(Faults, DelayIsReportedToFrontEndsWithoutWaiting) {
    ring_->InjectFault({.kind = SimFaultKind::Delay, .delay = std::chrono::milliseconds(2500)});
    // Answer hands the delay back as data and the front end does the waiting, as the UDP one does
    // before sending. The reply itself is the normal one.
    const SimAnswer answer = ring_->Answer(Hex(kIdRead), SimLink::Serial());
    EXPECT_EQ(answer.reply, Hex(kIdReply));
    EXPECT_EQ(answer.delay, std::chrono::milliseconds(2500));
}

TEST_F(Faults, RulesMatchDeviceAndCodeAndExpireAfterTheirCount) {
    // The count is used up by matching exchanges only: the first two requests below miss on device
    // or on code, so both uses are still left for the reads of device 1.
    ring_->InjectFault({.device = 1, .code = 0x80, .kind = SimFaultKind::NoAnswer, .times = 2});
    EXPECT_EQ(Serial(kIdRead), Hex(kIdReply)) << "device 0 is not affected";
    EXPECT_EQ(Serial("04 F0 00 01 F5").size(), 16u) << "another code is not affected";
    EXPECT_TRUE(Serial("04 80 00 01 85").empty());
    EXPECT_TRUE(Serial("04 80 00 01 85").empty());
    EXPECT_EQ(Serial("04 80 00 01 85"), Hex("05 80 00 01 01 87")) << "third try answers";
}

TEST_F(Faults, NoAnswerLeavesTheDeviceAloneButALostReplyDoesNot) {
    // Byte 4 is the new ID and byte 5 its complement, 07 and F8. The bytes sum to 305 hex, hence
    // the closing 05.
    const char* write_id_7 = "08 00 00 FF 07 F8 55 AA 05";
    ring_->InjectFault({.kind = SimFaultKind::NoAnswer, .times = 1});
    EXPECT_TRUE(Serial(write_id_7).empty());
    EXPECT_EQ(ring_->Device(0).id, 0);

    // The caller sees the same empty reply as before; only the ID read back from the device shows
    // that this time the write was carried out.
    ring_->InjectFault({.kind = SimFaultKind::LostReply, .times = 1});
    EXPECT_TRUE(Serial(write_id_7).empty());
    EXPECT_EQ(ring_->Device(0).id, 7);
}

TEST_F(Faults, SilentPcDeviceCutsOffTheWholeRing) {
    ring_->SetSilent(0, true);
    EXPECT_TRUE(Serial("04 F1 00 FF F4").empty());
    // Device 1 is not silent itself, but its answer is lost as well because device 0 is the one
    // connected to the PC.
    EXPECT_TRUE(Serial("04 80 00 01 85").empty());
    ring_->SetSilent(0, false);
    EXPECT_EQ(Serial("04 F1 00 FF F4"), Hex("0A F1 00 FF 03 00 00 00 00 00 FD"));
}

TEST_F(Faults, HeldReplyWaitsForRelease) {
    ring_->InjectFault({.code = 0x10, .kind = SimFaultKind::Hold, .times = 1});
    std::vector<uint8_t> reply;
    // Needs a thread of its own, because Transfer does not return until the reply is released.
    std::thread writer([&] { reply = ring_->Transfer(Hex("07 10 00 01 40 00 CF 27"), SimLink::Serial()); });
    // Waits until the reply is really held, so the checks below do not race with the write. The 20
    // seconds are only an upper bound.
    ASSERT_TRUE(ring_->WaitForHeld(1, std::chrono::seconds(20)));
    // The device has already taken the write; another exchange goes on meanwhile.
    EXPECT_EQ(ring_->Device(1).analog.at(0), 0xCF);
    EXPECT_EQ(Serial(kIdRead), Hex(kIdReply));
    EXPECT_TRUE(reply.empty());
    ring_->ReleaseHeld();
    // Joining first makes the writer's assignment to reply visible to the check below.
    writer.join();
    EXPECT_EQ(reply, Hex("07 10 00 01 00 00 00 18"));
}

TEST_F(Faults, LogRecordsEveryExchange) {
    EXPECT_EQ(Serial(kIdRead).size(), 6u);
    // ID 9 is not in the ring, and the next request uses a baud rate the device does not accept.
    // Both get no reply, yet each leaves a log entry with its own outcome.
    EXPECT_TRUE(ring_->Transfer(Hex("04 80 00 09 8D"), SimLink::Usb()).empty());
    EXPECT_TRUE(ring_->Transfer(Hex("04 80 00 FF 83"), SimLink::Serial(38400)).empty());

    const std::vector<SimLogEntry> log = ring_->Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].request, Hex(kIdRead));
    EXPECT_EQ(log[0].reply, Hex(kIdReply));
    EXPECT_EQ(log[0].baud, kSimNormalBaud);
    EXPECT_EQ(log[0].target, 0u);
    EXPECT_EQ(log[0].target_id, 0);
    EXPECT_EQ(log[1].link, SimLinkKind::Usb);
    EXPECT_EQ(log[1].outcome, SimOutcome::NoTarget);
    EXPECT_EQ(log[2].outcome, SimOutcome::Refused) << "wrong baud";
    // Not strictly less, since two quick exchanges may read the same clock value.
    EXPECT_LE(log[0].time, log[2].time);
    ring_->ClearLog();
    EXPECT_TRUE(ring_->Log().empty());
}

TEST_F(Faults, ConcurrentTransfersEachLandWhole) {
    // Poll and writer threads at once: every write lands and every exchange is logged.
    constexpr int kThreads = 4;
    constexpr int kWrites = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kWrites; ++i) {
                // Gives each thread its own block of 200 channels, so no two writes share a
                // channel and a lost write would show as a missing entry in the final count of
                // 800.
                const int channel = t * kWrites + i;
                // The channel is split over two bytes below the 40 hex marker: channel 799 is 31F
                // hex and becomes 43 1F. The trailing zero is a placeholder that SealFrame
                // replaces with the checksum.
                std::vector<uint8_t> write{7, 0x10, 0, 1, uint8_t(0x40 | channel >> 8),
                                           uint8_t(channel), 0x55, 0};
                SealFrame(write, SimChecksumForm::Sum);
                // Odd threads use USB and even ones serial, so the two links are exercised against
                // each other.
                const SimLink link = t % 2 ? SimLink::Usb() : SimLink::Serial();
                EXPECT_EQ(ring_->Transfer(write, link).size(), 8u);
                EXPECT_EQ(ring_->Transfer(Hex("04 F1 00 FF F4"), link).size(), 11u);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(ring_->Device(1).analog.size(), size_t(kThreads * kWrites));
    // Each pass makes two exchanges, a write and a read, giving 1600 entries.
    EXPECT_EQ(ring_->Log().size(), size_t(2 * kThreads * kWrites));
}

TEST(FrameAssembler, CutsAStreamIntoFrames) {
    SimFrameAssembler assembler;
    // Both feeds get this same time, so no pause is seen between the two halves of the first
    // frame.
    const auto t0 = SimFrameAssembler::Clock::now();
    EXPECT_TRUE(assembler.Feed(Hex("04 80"), t0).empty());
    // The rest of the first frame and a whole second one, with a stray zero between.
    const auto frames = assembler.Feed(Hex("00 FF 83 00 04 F1 00 FF F4"), t0);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0], Hex("04 80 00 FF 83"));
    EXPECT_EQ(frames[1], Hex("04 F1 00 FF F4"));
    EXPECT_EQ(assembler.Pending(), 0u);
}

TEST(FrameAssembler, PauseDropsAPartialFrame) {
    SimFrameAssembler assembler;
    const auto t0 = SimFrameAssembler::Clock::now();
    EXPECT_TRUE(assembler.Feed(Hex("04 80 00"), t0).empty());
    // The time is passed in, so the 41 ms pause needs no sleeping. Had the three old bytes been
    // kept, the first frame cut would have been 04 80 00 04 80.
    const auto frames = assembler.Feed(Hex("04 80 00 FF 83"), t0 + std::chrono::milliseconds(41));
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], Hex("04 80 00 FF 83"));
}

}  // namespace
}  // namespace silta::sim
