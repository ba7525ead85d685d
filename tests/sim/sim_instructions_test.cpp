// Every instruction code answered with the lengths of the instruction table: writes
// stored as carried and read back by their read code, channel blocks at the right
// channels, layouts that depend on the device, malformed frames and addressing.

#include <gtest/gtest.h>

#include <numeric>

#include "tests/sim/lib/sim_checksum.h"
#include "tests/sim/lib/sim_held.h"
#include "tests/sim/lib/sim_ring.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/support/bytes.h"

namespace silta::sim {
namespace {

using test::Hex;

// A request frame in sum form: length byte, code, selector, address, data, checksum.
std::vector<uint8_t> Request(uint8_t code, uint8_t address, std::vector<uint8_t> data = {},
                             uint8_t selector = 0) {
    // Four header bytes and the checksum make up the 5. Byte 0 counts the bytes after itself, so a
    // request without data is 5 bytes long and starts with 04. The count has to fit in one byte,
    // which limits data to 251 bytes.
    std::vector<uint8_t> frame(data.size() + 5, 0);
    frame[0] = uint8_t(frame.size() - 1);
    frame[1] = code;
    frame[2] = selector;
    frame[3] = address;
    std::copy(data.begin(), data.end(), frame.begin() + 4);
    // Sealing comes last because the sum covers the length byte, the header and the data: 04 + 80
    // + 00 + FF is 183 hex, so that frame ends in 83.
    SealFrame(frame, SimChecksumForm::Sum);
    return frame;
}

// Steps of 7 modulo 256 do not repeat a value within 256 bytes, so a block stored or returned at a
// shifted offset no longer compares equal. Pattern(3, 0x11) gives 11 18 1F.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = uint8_t(seed + 7 * i);
    return bytes;
}

// A range past the end gives an empty vector instead of an out-of-bounds read, so a reply that is
// too short fails the comparison with the expected bytes.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, size_t from, size_t n) {
    if (from + n > v.size()) return {};
    return {v.begin() + ptrdiff_t(from), v.begin() + ptrdiff_t(from + n)};
}

// gtest builds a new fixture for each test, so edits, silenced devices and new IDs do not carry
// over. Edit, Device, SetSilent and SimLink::Ethernet take a device's position in the description,
// while a request's address is a ring ID. The two agree for devices 0 and 1, but the third device
// is index 2 with ID 4.
class Instructions : public ::testing::Test {
protected:
    void SetUp() override {
        SimRingDescription ring_description;
        std::string error;
        // A fatal failure in SetUp keeps the test body from running, so no test dereferences a
        // null ring_.
        ASSERT_TRUE(ParseRing("0 5 auto 0064 00DD A01-0005 pc\n"
                              "1 6 auto 0001 00DD A01-0006\n"
                              "4 119 auto 0030 00DD C03-1234\n",
                              ring_description, error))
            << error;
        ring_ = std::make_unique<SimRing>(std::move(ring_description));
    }
    // Requests enter over USB, where address FF reaches the PC device. An empty vector means that
    // nothing answered.
    std::vector<uint8_t> Send(const std::vector<uint8_t>& request) {
        return ring_->Transfer(request, SimLink::Usb());
    }
    std::unique_ptr<SimRing> ring_;
};

TEST_F(Instructions, FixedBlocksReadBackWhatTheirWriteCarried) {
    struct Case {
        const char* what;
        uint8_t write;
        uint8_t read;
        size_t bytes;  // data bytes from frame byte 4
    };
    const Case cases[] = {
        {"emulation-mode setup", 0x0A, 0x8A, 16}, {"RS485 setup", 0x03, 0x83, 5},
        {"video setup", 0x04, 0x84, 2},           {"port block", 0x05, 0x85, 16},
        {"audio input map", 0x64, 0xE4, 24},      {"MADI CAT setup", 0x07, 0x87, 32},
        {"system setup", 0x60, 0xE0, 16},
    };
    for (const Case& c : cases) {
        // The write code doubles as the seed, so the blocks hold different bytes and a read
        // answered from another row's block fails the comparison.
        const std::vector<uint8_t> data = Pattern(c.bytes, c.write);
        const std::vector<uint8_t> write_reply = Send(Request(c.write, 0x01, data));
        ASSERT_EQ(write_reply.size(), 5u) << c.what;
        EXPECT_EQ(write_reply[1], c.write) << c.what;

        const std::vector<uint8_t> reply = Send(Request(c.read, 0x01));
        // Header and checksum add 5 bytes to the block, and byte 0 leaves itself out: the 16-byte
        // port block comes back as 21 bytes with 20 in front. The size is asserted first because
        // the next checks index into the reply.
        ASSERT_EQ(reply.size(), c.bytes + 5) << c.what;
        EXPECT_EQ(reply[0], c.bytes + 4) << c.what;
        EXPECT_EQ(Slice(reply, 4, c.bytes), data) << c.what;
        EXPECT_TRUE(ChecksumFits(reply, SimChecksumForm::Sum)) << c.what;
    }
}

TEST_F(Instructions, OneByteSettingsReadBackWithTheirOwnLengths) {
    struct Case {
        const char* what;
        uint8_t write;
        // Both lengths are those of whole frames, header and checksum included.
        size_t write_length;
        uint8_t read;
        size_t read_length;
    };
    const Case cases[] = {
        {"clock source", 0x01, 6, 0x81, 6},
        {"Ethernet switch", 0x06, 6, 0x86, 6},
        {"audio input distribution", 0x24, 7, 0xA4, 7},
    };
    for (const Case& c : cases) {
        // A 6-byte write has one data byte and a 7-byte write two. The setting goes in the first,
        // and a second one stays 0.
        std::vector<uint8_t> data(c.write_length - 5, 0);
        data[0] = 0x8A;
        ASSERT_EQ(Send(Request(c.write, 0x01, data)).size(), 5u) << c.what;
        const std::vector<uint8_t> reply = Send(Request(c.read, 0x01));
        ASSERT_EQ(reply.size(), c.read_length) << c.what;
        EXPECT_EQ(reply[4], 0x8A) << c.what;
    }
}

TEST_F(Instructions, ChannelBlocksStoreFromTheFirstChannelHighByteFirst) {
    struct Case {
        const char* what;
        uint8_t write;
        uint8_t read;
        size_t width;
        uint8_t high_flag;  // OR'd into the first channel's high byte
        // What an unwritten channel reads as: a zero byte for analog settings, the word FFFF for
        // the maps.
        std::vector<uint8_t> untouched;  // a channel nothing wrote
    };
    const Case cases[] = {
        {"analog settings", 0x10, 0x90, 1, 0x40, {0x00}},
        {"audio output map", 0x20, 0xA0, 2, 0, {0xFF, 0xFF}},
        {"MADI 2 output map", 0x21, 0xA1, 2, 0, {0xFF, 0xFF}},
        {"MADI CAT output map group 1", 0x22, 0xA2, 2, 0, {0xFF, 0xFF}},
        {"MADI CAT output map group 2", 0x23, 0xA3, 2, 0, {0xFF, 0xFF}},
        {"video output map", 0x30, 0xB0, 2, 0, {0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        // Three items at channel 0x0102, read back as five from 0x0101.
        const std::vector<uint8_t> items = Pattern(3 * c.width, 0x11);
        // The data opens with the first channel, high byte first, and carries no item count; the
        // number of items follows from the frame length. Three map words give 5 + 2 + 6 = 13
        // bytes.
        std::vector<uint8_t> data{uint8_t(0x01 | c.high_flag), 0x02};
        data.insert(data.end(), items.begin(), items.end());
        const std::vector<uint8_t> write_reply = Send(Request(c.write, 0x01, data));
        ASSERT_EQ(write_reply.size(), 8u) << c.what;

        const std::vector<uint8_t> reply =
            Send(Request(c.read, 0x01, {uint8_t(0x01 | c.high_flag), 0x01, 5}));
        // A read reply repeats the two channel bytes before the items, so items start at byte 6
        // and the fixed part is 7 bytes. Five map words make 17 bytes.
        ASSERT_EQ(reply.size(), 5 * c.width + 7) << c.what;
        // The read starts one channel before the write and ends one after it, so a block stored
        // one channel too low or too high is caught at either edge. With two-byte items the slices
        // are bytes 6 to 7, 8 to 13 and 14 to 15.
        EXPECT_EQ(Slice(reply, 6, c.width), c.untouched) << c.what;
        EXPECT_EQ(Slice(reply, 6 + c.width, 3 * c.width), items) << c.what;
        EXPECT_EQ(Slice(reply, 6 + 4 * c.width, c.width), c.untouched) << c.what;
    }
}

TEST_F(Instructions, AnalogExchangeOfTheWorkedBytes) {
    // The write's reply has zeros where the read's reply repeats the channel bytes 40 00. The sums
    // keep their low byte: the write adds up to 234 hex and ends in 34.
    EXPECT_EQ(Send(Hex("09 10 00 01 40 00 CF 4B C0 34")), Hex("07 10 00 01 00 00 00 18"));
    EXPECT_EQ(Send(Hex("07 90 00 01 40 00 03 DB")), Hex("09 90 00 01 40 00 CF 4B C0 B4"));
}

// A dual-mic card has one PAD and one phantom switch per pair c, c + 8: a write to one
// input switches both and keeps the partner's value field; another card's inputs stay apart.
TEST_F(Instructions, ADualMicCardSwitchesPadAndPhantomOfBothInputsOfAPair) {
    // Port 1 covers channels 16 to 31, so channels 19 and 27 are inputs 3 and 11 of the dual-mic
    // card. Channels 3 and 11 are the same pair on port 0, which has no such card.
    ring_->Edit(1, [](SimDevice& d) {
        SetCard(d, 1, 0x08, 0x00);  // channels 16..31
        d.analog[27] = 0x5A;        // PAD off, value 26
        d.analog[11] = 0x5A;        // the same pair on the empty port 0
    });
    // 0x9A has bit 7 set for phantom and bit 6 clear for PAD on, over the value 0x1A, which is 26.
    // Channel 27 goes from 0x5A to 0x9A: the two upper bits change and the lower six stay 0x1A.
    ASSERT_EQ(Send(Request(0x10, 0x01, {0x40, 19, 0x9A})).size(), 8u);  // phantom, PAD on
    ASSERT_EQ(Send(Request(0x10, 0x01, {0x40, 3, 0x9A})).size(), 8u);
    const SimDevice d = ring_->Device(1);
    EXPECT_EQ(d.analog.at(19), 0x9A);
    EXPECT_EQ(d.analog.at(27), 0x9A) << "the partner switched, its value kept";
    EXPECT_EQ(d.analog.at(11), 0x5A) << "no dual-mic card in port 0";
}

TEST_F(Instructions, LevelAndVideoStatusReadsCarryTheStoredItems) {
    ring_->Edit(1, [](SimDevice& d) {
        // Each group gets its own code, so a read that picks the wrong group returns a different
        // byte.
        for (size_t g = 0; g < kSimGroups; ++g) d.levels[g][2] = uint8_t(0xE0 + g);
        d.video_status[1] = {0x12, 0x34, 0x27, 0x10};
    });
    for (uint8_t g = 0; g < kSimGroups; ++g) {
        const std::vector<uint8_t> reply = Send(Request(uint8_t(0xC0 + g), 0x01, {0, 2, 1}));
        ASSERT_EQ(reply.size(), 8u);
        EXPECT_EQ(reply[6], 0xE0 + g);
    }
    const std::vector<uint8_t> reply = Send(Request(0xF3, 0x01, {0, 0, 2}));
    // A video status item is four bytes, so two channels take 8 bytes plus the fixed 7. Channel 0
    // was not set and reads as zeros in front of channel 1.
    ASSERT_EQ(reply.size(), 4u * 2 + 7);
    EXPECT_EQ(Slice(reply, 6, 8), Hex("00 00 00 00 12 34 27 10"));
}

TEST_F(Instructions, HealthReplyCarriesItsFortyEightBytes) {
    const std::vector<uint8_t> health = Pattern(48, 3);
    ring_->Edit(1, [&](SimDevice& d) { std::copy(health.begin(), health.end(), d.health.begin()); });
    const std::vector<uint8_t> reply = Send(Request(0xF9, 0x01));
    ASSERT_EQ(reply.size(), 53u);
    EXPECT_EQ(Slice(reply, 4, 48), health);
}

TEST_F(Instructions, EthernetIpWriteRenumbersAndReadsBack) {
    // Byte 4 0, mode 1 | F8, 127.0.0.9/8, MAC, new ID 7 (byte 20), partner 2 + 1 (byte 21).
    const std::vector<uint8_t> write = Request(
        0x0F, 0x01, Hex("00 F9 7F 00 00 09 FF 00 00 00 02 00 00 00 00 09 07 03"));
    // The 18 data bytes fill frame bytes 4 to 21, which puts the new ID at byte 20 and the partner
    // at byte 21.
    ASSERT_EQ(write.size(), 23u);
    const std::vector<uint8_t> write_reply = Send(write);
    EXPECT_EQ(write_reply.size(), 6u);

    // The device now answers at address 7, and the ID in its reply, byte 4, is 7 as well.
    EXPECT_EQ(Send(Request(0x80, 0x07)), Hex("05 80 00 07 07 93"));
    const std::vector<uint8_t> reply = Send(Request(0x8F, 0x07, {1}));
    ASSERT_EQ(reply.size(), 31u);
    EXPECT_EQ(Slice(reply, 4, 16), Hex("01 F9 7F 00 00 09 FF 00 00 00 02 00 00 00 00 09"));
    // Bytes 20 to 27 are the signature 81/0/0 (51 hex) of type 6, the serial A01-0006 and the new
    // ID 7. They come from the device, not from the write's data, except for the ID.
    EXPECT_EQ(Slice(reply, 20, 8), Hex("51 00 00 41 01 00 06 07"));
    // Index 1 still finds the device after its ID changed. The partner is held as carried, with
    // the 1 added.
    EXPECT_EQ(ring_->Device(1).partner, 3);
}

TEST_F(Instructions, ClockSetupLengthFollowsTheExtraByteFlag) {
    // Extra flag, source byte, reference, standard, phase (high byte first), extra byte.
    const std::vector<uint8_t> data = Hex("01 03 18 10 80 00 0D 68 05");
    // The last argument is the selector, byte 2 of the frame, which the device keeps as
    // clock_selector.
    ASSERT_EQ(Send(Request(0x09, 0x01, data, 1)).size(), 6u);
    EXPECT_EQ(ring_->Device(1).clock_selector, 1);

    const std::vector<uint8_t> long_reply = Send(Request(0x89, 0x01, {1}));
    ASSERT_EQ(long_reply.size(), 14u);
    EXPECT_EQ(long_reply[4], 1);
    EXPECT_EQ(Slice(long_reply, 5, 8), Hex("03 18 10 80 00 0D 68 05"));

    // Byte 4 of the request picks the form of the reply. With 0 the same stored setup comes back
    // without its extra byte, one byte shorter than the 14 above.
    const std::vector<uint8_t> short_reply = Send(Request(0x89, 0x01, {0}));
    ASSERT_EQ(short_reply.size(), 13u);
    EXPECT_EQ(short_reply[4], 0);

    // The frame length must agree with byte 4.
    EXPECT_TRUE(Send(Request(0x09, 0x01, Hex("00 03 18 10 80 00 0D 68 05"))).empty());
}

TEST_F(Instructions, SpecialBlockHasSixteenEntriesOnlyOnTheSixteenStreamType) {
    // Sixteen entries of two bytes each. With the leading 1 that announces the 16-entry form, the
    // data is 33 bytes long.
    const std::vector<uint8_t> entries = Pattern(32, 0x21);
    std::vector<uint8_t> data{1};
    data.insert(data.end(), entries.begin(), entries.end());
    // Address 4 is the type 119 device, which takes the 16-entry form.
    ASSERT_EQ(Send(Request(0x0B, 0x04, data)).size(), 6u);

    const std::vector<uint8_t> sixteen = Send(Request(0x8B, 0x04, {1}));
    ASSERT_EQ(sixteen.size(), 38u);
    EXPECT_EQ(sixteen[4], 1);
    EXPECT_EQ(Slice(sixteen, 5, 32), entries);
    // Eight entries take 16 bytes, and with header, byte 4 and checksum the reply is 22 bytes,
    // against 38 for sixteen entries.
    EXPECT_EQ(Send(Request(0x8B, 0x04, {0})).size(), 22u);

    // Another type answers the 8-entry form whatever it is asked, and refuses 16 entries.
    const std::vector<uint8_t> eight = Send(Request(0x8B, 0x01, {1}));
    ASSERT_EQ(eight.size(), 22u);
    EXPECT_EQ(eight[4], 0);
    EXPECT_TRUE(Send(Request(0x0B, 0x01, data)).empty());
}

TEST_F(Instructions, LargestChannelBlocksStillFitAFrame) {
    // A frame can be at most 256 bytes, since byte 0 then holds 255. 249 analog bytes plus 7 reach
    // that exactly; 124 words or 62 video items plus 7 give 255, and one more item would not fit.
    EXPECT_EQ(Send(Request(0x90, 0x01, {0x40, 0, 249})).size(), 256u);
    EXPECT_EQ(Send(Request(0xA0, 0x01, {0, 0, 124})).size(), 255u);
    EXPECT_EQ(Send(Request(0xF3, 0x01, {0, 0, 62})).size(), 255u);
}

TEST_F(Instructions, MalformedFramesGetNoAnswer) {
    struct Case {
        const char* what;
        const char* request;
    };
    const Case cases[] = {
        {"port block read one byte too long", "05 85 00 FF 00 89"},
        {"unknown code", "04 99 00 FF 9C"},
        {"wrong checksum", "04 80 00 FF 84"},
        {"length byte disagrees with the frame", "05 80 00 FF 84"},
        {"analog read of 250 channels needs 257 bytes", "07 90 00 FF 40 00 FA D0"},
        {"map read of 125 entries needs 257 bytes", "07 A0 00 FF 00 00 7D 23"},
        {"map write of half an entry", "07 20 00 FF 00 00 01 27"},
        {"code 01 of 5 bytes is neither clock nor special mode", "04 01 00 FF 04"},
        {"Ethernet IP read without byte 4 = 1", "05 8F 00 FF 00 93"},
        {"two-byte frame", "01 80"},
    };
    // Apart from the wrong-checksum row and the two-byte frame, the requests carry a correct sum,
    // so the fault named in the row is what gets them refused: 05 + 85 + 00 + FF + 00 ends in 89.
    for (const Case& c : cases) {
        EXPECT_TRUE(Send(Hex(c.request)).empty()) << c.what;
        // An empty reply alone could also mean that no device was reached. The log tells Refused
        // from NoTarget.
        EXPECT_EQ(ring_->Log().back().outcome, SimOutcome::Refused) << c.what;
    }
}

TEST_F(Instructions, AddressesReachOnlyDevicesOnTheRing) {
    EXPECT_TRUE(Send(Request(0x80, 0x07)).empty()) << "no device 7";
    EXPECT_EQ(ring_->Log().back().outcome, SimOutcome::NoTarget);
    // 0x98 is 0x80 for internal communication plus 0x18, which is 24. Ring IDs end at 23.
    EXPECT_TRUE(Send(Request(0x80, 0x98)).empty()) << "ID 24 with the internal bit";

    ring_->Edit(1, [](SimDevice& d) { d.in_first_mask = false; });
    EXPECT_TRUE(Send(Request(0x80, 0x01)).empty()) << "off the ring";
    // Back on the ring, so that silence is the sole reason for the missing answer below.
    ring_->Edit(1, [](SimDevice& d) { d.in_first_mask = true; });

    ring_->SetSilent(1, true);
    EXPECT_TRUE(Send(Request(0x80, 0x01)).empty());
    // Bit n of the mask stands for ID n. With device 1 answering, the byte would be 0x13.
    EXPECT_EQ(ring_->Masks().first[0], 0x11) << "silent device 1 drops out; 0 and 4 stay";

    // The PC device with its loops open still answers on its port, by 255 and its ID.
    ring_->Edit(0, [](SimDevice& d) { d.in_first_mask = false; });
    EXPECT_EQ(Send(Request(0x80, 0xFF)), Hex("05 80 00 FF 00 84"));
    EXPECT_EQ(Send(Request(0x80, 0x00)), Hex("05 80 00 00 00 85"));
}

TEST_F(Instructions, EthernetFramesEnterAtTheDeviceWhosePortTookThem) {
    // Address FF means the device where the frame enters: the PC device over USB, here index 2,
    // which answers with its ID 4.
    const std::vector<uint8_t> id_read = Request(0x80, 0xFF);
    EXPECT_EQ(ring_->Transfer(id_read, SimLink::Ethernet(2)), Hex("05 80 00 FF 04 88"));
    // Addressed frames are forwarded on the ring from there.
    EXPECT_EQ(ring_->Transfer(Request(0x80, 0x01), SimLink::Ethernet(2)), Hex("05 80 00 01 01 87"));
    // A silent entry device passes nothing on.
    ring_->SetSilent(2, true);
    // Device 1 is not silent itself; the frame is lost at the entry device before it reaches the
    // ring.
    EXPECT_TRUE(ring_->Transfer(Request(0x80, 0x01), SimLink::Ethernet(2)).empty());
}

}  // namespace
}  // namespace silta::sim
