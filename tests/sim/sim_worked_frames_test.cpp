// The worked exchanges of the device protocol against the simulated ring, with replies
// written by hand from the reply layouts: ID, status and signature reads, the ID write,
// the special-mode write in both checksum forms, and Ethernet discovery.

#include <gtest/gtest.h>

#include "tests/sim/lib/sim_ring.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/bytes.h"

namespace silta::sim {
namespace {

using test::Hex;

constexpr const char* kRing = R"(
# id type signature hw fw serial options
0  5  auto  0064 00DD A01-0005 pc
1  5  auto  0001 00DD A01-0006
3  6  auto  0002 00DD B02-0210 one-fibre
)";

class WorkedFrames : public ::testing::Test {
protected:
    void SetUp() override {
        SimRingDescription ring_description;
        std::string error;
        ASSERT_TRUE(ParseRing(kRing, ring_description, error)) << error;
        ring_ = std::make_unique<SimRing>(std::move(ring_description));
    }
    std::vector<uint8_t> Serial(std::string_view hex, uint32_t baud = kSimNormalBaud) {
        return ring_->Transfer(Hex(hex), SimLink::Serial(baud));
    }
    std::vector<uint8_t> Usb(std::string_view hex) { return ring_->Transfer(Hex(hex), SimLink::Usb()); }

    std::unique_ptr<SimRing> ring_;
};

TEST_F(WorkedFrames, ReadsAnswerWithTheirReplyLayouts) {
    struct Case {
        const char* what;
        const char* request;
        const char* reply;
    };
    const Case cases[] = {
        {"device ID read of the PC device", "04 80 00 FF 83", "05 80 00 FF 00 84"},
        // First mask IDs 0, 1, 3; second mask ID 3.
        {"status read", "04 F1 00 FF F4", "0A F1 00 FF 0B 00 00 08 00 00 0D"},
        // Product 81, hardware 0002, firmware 00DD, connection point B02-0210.
        {"signature read of ID 3", "04 F0 00 03 F7", "0F F0 00 03 51 00 00 00 02 00 DD 42 02 01 0A 81"},
        {"signature read of the PC device", "04 F0 00 FF F3", "0F F0 00 FF 50 00 00 00 64 00 DD 41 01 00 05 D6"},
        // Bit 7 of the address asks for internal communication; ID 3 answers.
        {"ID read with the internal-communication bit", "04 80 00 83 07", "05 80 00 83 03 0B"},
    };
    for (const Case& c : cases) EXPECT_EQ(Serial(c.request), Hex(c.reply)) << c.what;
}

TEST_F(WorkedFrames, ShortSignatureFormCarriesOnlyTheProductByte) {
    ring_->Edit(0, [](SimDevice& d) { d.short_signature = true; });
    EXPECT_EQ(Serial("04 F0 00 FF F3"), Hex("0D F0 00 FF 50 00 64 00 DD 41 01 00 05 D4"));
}

TEST_F(WorkedFrames, IdWriteRenumbersThePcDevice) {
    EXPECT_EQ(Serial("08 00 00 FF 05 FA 55 AA 05"), Hex("04 00 00 FF 03"));
    EXPECT_EQ(Serial("04 80 00 FF 83"), Hex("05 80 00 FF 05 89"));
    // The PC device now sits at ID 5 in the first mask: IDs 1, 3, 5.
    EXPECT_EQ(Serial("04 F1 00 FF F4"), Hex("0A F1 00 FF 2A 00 00 08 00 00 2C"));
}

TEST_F(WorkedFrames, IdWriteWithoutItsGuardBytesIsIgnored) {
    // The complement of 5 is FA, not FB.
    EXPECT_TRUE(Serial("08 00 00 FF 05 FB 55 AA 06").empty());
    EXPECT_EQ(ring_->Device(0).id, 0);
}

TEST_F(WorkedFrames, SpecialModeWriteAnswersInTheFormItCameIn) {
    // On RS232 the escape comes in complement form, elsewhere in sum form.
    EXPECT_EQ(Serial("03 01 00 FE"), Hex("02 01 FE"));
    EXPECT_EQ(Serial("03 01 00 04"), Hex("02 01 03"));
    EXPECT_EQ(Usb("03 01 00 04"), Hex("02 01 03"));
    EXPECT_TRUE(Usb("03 01 00 FE").empty());
    EXPECT_TRUE(ring_->Transfer(Hex("03 01 00 FE"), SimLink::Ethernet()).empty());
}

TEST_F(WorkedFrames, OnlyTheSpecialModeWriteMayUseTheComplementForm) {
    // Device ID read sealed in complement form: ~(80 + 00 + FF) = 80.
    EXPECT_TRUE(Serial("04 80 00 FF 80").empty());
}

TEST_F(WorkedFrames, ConsoleEmulationLeavesOnlyTheEscapeAt38400Baud) {
    ring_->Edit(0, [](SimDevice& d) { d.SetConsoleEmulation(1, 0); });
    EXPECT_TRUE(Serial("04 F0 00 FF F3").empty());
    EXPECT_TRUE(Serial("04 F0 00 FF F3", kSimConsoleBaud).empty());
    EXPECT_TRUE(Serial("04 F0 00 03 F7").empty()) << "the line is cut for the whole ring";
    // USB does not go through the console's line.
    EXPECT_EQ(Usb("04 80 00 FF 83"), Hex("05 80 00 FF 00 84"));

    EXPECT_EQ(Serial("03 01 00 FE", kSimConsoleBaud), Hex("02 01 FE"));
    EXPECT_FALSE(ring_->Device(0).InConsoleEmulation());
    EXPECT_EQ(Serial("04 80 00 FF 83"), Hex("05 80 00 FF 00 84"));
    EXPECT_TRUE(Serial("04 80 00 FF 83", kSimConsoleBaud).empty());
}

TEST_F(WorkedFrames, EmulationWriteOfBrandOneWithAGroupCutsTheLineAfterItsReply) {
    // Pairs unused, connection 1 (brand 1), channel group 2, flags 0, byte 19 free:
    // sum 14 + 0A + FF + 12 x FF + 01 + 02 = 0xD14.
    const char* write = "14 0A 00 FF FF FF FF FF FF FF FF FF FF FF FF FF 01 02 00 00 14";
    EXPECT_EQ(Serial(write), Hex("04 0A 00 FF 0D"));
    EXPECT_TRUE(ring_->Device(0).InConsoleEmulation());
    EXPECT_TRUE(Serial("04 80 00 FF 83").empty());
}

TEST(Discovery, EachDeviceWithEthernetAnswersFromItsOwnPort) {
    SimRingDescription ring_description;
    std::string error;
    ASSERT_TRUE(ParseRing(
        "0 5 auto 0064 00DD A01-0005 pc ip=127.0.0.2 mask=255.255.255.0 mac=26-61-E5-00-00-01 ethmode=1\n"
        "1 5 auto 0064 00DD A01-0006\n"
        "2 5 auto 0064 00DD A01-0007 ip=127.0.0.4 silent\n",
        ring_description, error))
        << error;
    SimRing ring(std::move(ring_description));
    const std::vector<SimAnswer> answers = ring.Discover(Hex("05 8F FF FF 01 93"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].device, 0u);
    // Mode 1, address, mask, MAC, product 80/0/0, connection point A01-0005, ID 0.
    EXPECT_EQ(answers[0].reply, Hex("1E 8F FF FF 01 01 7F 00 00 02 FF FF FF 00 26 61 E5 00 00 01"
                                    "50 00 00 41 01 00 05 00 00 00 2F"));
}

}  // namespace
}  // namespace silta::sim
