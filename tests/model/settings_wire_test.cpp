// Wire form of the local settings record and its parts, against bytes written by hand
// from the record tables.
#include "model/settings/settings_wire.h"

#include <gtest/gtest.h>

#include "model/settings/system_setup_preset.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::BufferOf;
using test::Hex;
using test::ToHex;

// A type-5 record as constructed, with no preset.
const char* const kType5Defaults =
    "03 05 FF FF"                                       // tag, type 5, parent none, ID none
    "00 01 01 00 20 08 08 00"                           // system setup bytes 1 2 0 15 16 17 18 19
    "00 00 00 00 00 00 00 00 00 00 00 00"               // flag bytes 3..14
    "00 00 00 00 00 00 00 00 00 00 00 00"               // audio input map IDs 0..11
    "00 00 00 00 00 00 00 00 00 00 00 00"               // IDs 12..23
    "01"                                                // Ethernet on
    "00 00 00"                                          // clock source, master priority, termination
    "00 00 00 00 00 00 00 00 00 01 00 00 00"            // clock output: kind 0, phase 0.0, unit 1
    "FF FF"                                             // video A, B disabled
    "00 00 00 00"                                       // hardware, firmware revision
    "02 00 00 00 00"                                    // serial number: tag 2, four zeros
    "FF FF 00 FF 00 FF 00 FF 00"                        // RS485 input, four (channel, mode)
    "00 02 00 02 00 02 00 02 00 02 00 02 00 02 00 02"   // module codes 0..7
    "00 02 00 02 00 02 00 02 00 02 00 02 00 02 00 02"   // module codes 8..15
    "FF 40 FF 40 FF 40 FF 40 FF 40 FF 40 FF 40 FF 40"   // MADI streams 0..7
    "FF 40 FF 40 FF 40 FF 40 FF 40 FF 40 FF 40 FF 40"   // MADI streams 8..15
    "FF 40 FF 40 FF 40 FF 40 FF 40 FF 40 FF 40 FF 40"   // MADI CAT streams 0..7
    "FF 40 FF 40 FF 40 FF 40 FF 40 FF 40 FF 40 FF 40"   // MADI CAT streams 8..15
    "FF 00"                                             // console card none, number 0
    "FF 00 00 00 01 01"                                 // emulation: group Off, brand, connection, offset, phantom, PAD
    "FF 00 FF 00 FF 00 FF 00 FF 00 FF 00"               // emulation map entries 0..5
    "FF 00 FF 00 FF 00 FF 00 FF 00 FF 00"               // entries 6..11
    "00 00 00 00 00"                                    // HJ6-TP port: operation, in, out
    "C0 A8 00 00 FF FF FF 00 26 61 E5 00 00 00 01"      // Ethernet setup
    "FF";                                               // SRC mask

// Every field non-default, and distinct within each block so a reordered block shows.
CSiltaLocalSettings DistinctRecord() {
    // Values mostly climb in the order of the assignments, so the places where the wire order
    // departs from it stand out in kDistinctRecord.
    CSiltaLocalSettings s(0x11);
    s.parentId = 0x12;
    s.id = 0x13;
    auto& sys = s.globalSetup.system;
    // Given the lowest value of the block although it is written third, after fibre speed and
    // sample rate, hence 21 22 20 on the wire.
    sys.systemEthernet = 0x20;
    sys.fibreSpeed = 0x21;
    sys.sampleRate = 0x22;
    for (int i = 0; i < 12; ++i) sys.flags[i] = uint8_t(0x23 + i);
    // Written fourth, ahead of the flags, although its value follows theirs.
    sys.digicoControl = 0x2F;
    sys.audioChannels = 0x30;
    sys.videoChannels = 0x31;
    sys.serialChannels = 0x32;
    sys.freeChannels = 0x33;
    for (int n = 0; n < 24; ++n) s.globalSetup.inputMap.entries[n] = uint8_t(0x40 + n);
    s.ethernet = 0x60;
    s.clockSource = 0x61;
    s.masterPriority = 0x62;
    s.termination = 0x63;
    // The double -2.5 is 0xC004000000000000 and goes out low byte first, as does the unit:
    // 0x68676665 becomes 65 66 67 68.
    s.clockOutput = {0x64, -2.5, 0x68676665};
    s.videoA = 0x69;
    s.videoB = 0x6A;
    // Unlike the clock output values, the two revisions are written high byte first, so 0x6B6C
    // becomes 6B 6C.
    s.hardwareRevision = 0x6B6C;
    s.firmwareRevision = 0x6D6E;
    s.serialNumber = {0x70, 0x71, 0x72, 0x73};
    s.rs485.input = 0x74;
    s.rs485.ports = {{{0x75, 0x76}, {0x77, 0x78}, {0x79, 0x7A}, {0x7B, 0x7C}}};
    for (int i = 0; i < 16; ++i) {
        // First members get even values and second members odd ones, so a swapped pair shows. The
        // three tables use adjoining ranges, 0x80 to 0x9F, 0xA0 to 0xBF and 0xC0 to 0xDF, so
        // swapped tables show too.
        s.modules[i] = {uint8_t(0x80 + 2 * i), uint8_t(0x81 + 2 * i)};
        s.madiStreams.entries[i] = {uint8_t(0xA0 + 2 * i), uint8_t(0xA1 + 2 * i)};
        s.madiCatStreams.entries[i] = {uint8_t(0xC0 + 2 * i), uint8_t(0xC1 + 2 * i)};
    }
    s.consoleCard = {0xE0, 0xE1};
    // The map follows the six single emulation bytes on the wire, although it is filled first
    // here.
    for (int i = 0; i < 12; ++i) s.emulation.map[i] = {uint8_t(2 * i), uint8_t(2 * i + 1)};
    s.emulation.channelGroup = 0xE2;
    s.emulation.brand = 0xE3;
    s.emulation.connection = 0xE4;
    // A negative value checks the sign: -7 is written as the two's complement byte F9.
    s.emulation.gainOffset = -7;
    s.emulation.managePhantom = 0xE6;
    s.emulation.managePad = 0xE7;
    // The last member, 0xEC, is the operation and is written first, so the wire shows EC E8 E9 EA
    // EB.
    s.auxPort = {0xE8, 0xE9, 0xEA, 0xEB, 0xEC};
    s.ethernetSetup = {{0x0A, 0x01, 0x02, 0x03}, {0xFF, 0xFF, 0x00, 0x00}, {0x02, 0x11, 0x22, 0x33, 0x44, 0x55}, 0x02};
    s.srcMask = 0xF0;
    return s;
}

// Typed by hand and not produced by the writer. A round trip alone would still pass if writer and
// reader shared the same wrong order; comparing with these bytes does not.
const char* const kDistinctRecord =
    "03 11 12 13"
    "21 22 20 2F 30 31 32 33"                           // system setup bytes 1 2 0 15 16 17 18 19
    "23 24 25 26 27 28 29 2A 2B 2C 2D 2E"               // flag bytes 3..14
    "40 41 42 43 44 45 46 47 48 49 4A 4B"               // audio input map
    "4C 4D 4E 4F 50 51 52 53 54 55 56 57"
    "60 61 62 63"                                       // Ethernet, clock bytes
    "64 00 00 00 00 00 00 04 C0 65 66 67 68"            // clock output: kind, -2.5, unit
    "69 6A"                                             // video A, B
    "6B 6C 6D 6E"                                       // revisions, high byte first
    "02 70 71 72 73"                                    // serial number
    "74 75 76 77 78 79 7A 7B 7C"                        // RS485 input, then the ports
    "80 81 82 83 84 85 86 87 88 89 8A 8B 8C 8D 8E 8F"   // module codes
    "90 91 92 93 94 95 96 97 98 99 9A 9B 9C 9D 9E 9F"
    "A0 A1 A2 A3 A4 A5 A6 A7 A8 A9 AA AB AC AD AE AF"   // MADI streams
    "B0 B1 B2 B3 B4 B5 B6 B7 B8 B9 BA BB BC BD BE BF"
    "C0 C1 C2 C3 C4 C5 C6 C7 C8 C9 CA CB CC CD CE CF"   // MADI CAT streams
    "D0 D1 D2 D3 D4 D5 D6 D7 D8 D9 DA DB DC DD DE DF"
    "E0 E1"                                             // console card
    "E2 E3 E4 F9 E6 E7"                                 // emulation bytes 24..29
    "00 01 02 03 04 05 06 07 08 09 0A 0B"               // emulation map
    "0C 0D 0E 0F 10 11 12 13 14 15 16 17"
    "EC E8 E9 EA EB"                                    // HJ6-TP: operation first
    "0A 01 02 03 FF FF 00 00 02 11 22 33 44 55 02"      // Ethernet setup
    "F0";

// Compares part by part so that a failure names the field, and uses EXPECT so that one run reports
// each difference. A field without a line here goes unnoticed by the read tests, so a new one has
// to be added.
void ExpectSameSettings(const CSiltaLocalSettings& a, const CSiltaLocalSettings& b) {
    EXPECT_EQ(a.typeCode, b.typeCode);
    EXPECT_EQ(a.parentId, b.parentId);
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.globalSetup.system, b.globalSetup.system);
    EXPECT_EQ(a.globalSetup.inputMap, b.globalSetup.inputMap);
    EXPECT_EQ(a.ethernet, b.ethernet);
    EXPECT_EQ(a.clockSource, b.clockSource);
    EXPECT_EQ(a.masterPriority, b.masterPriority);
    EXPECT_EQ(a.termination, b.termination);
    EXPECT_EQ(a.clockOutput, b.clockOutput);
    EXPECT_EQ(a.rs485, b.rs485);
    EXPECT_EQ(a.videoA, b.videoA);
    EXPECT_EQ(a.videoB, b.videoB);
    EXPECT_EQ(a.consoleCard, b.consoleCard);
    EXPECT_EQ(a.modules, b.modules);
    EXPECT_EQ(a.madiStreams, b.madiStreams);
    EXPECT_EQ(a.madiCatStreams, b.madiCatStreams);
    EXPECT_EQ(a.auxPort, b.auxPort);
    EXPECT_EQ(a.hardwareRevision, b.hardwareRevision);
    EXPECT_EQ(a.firmwareRevision, b.firmwareRevision);
    EXPECT_EQ(a.serialNumber, b.serialNumber);
    EXPECT_EQ(a.emulation, b.emulation);
    EXPECT_EQ(a.ethernetSetup, b.ethernetSetup);
    EXPECT_EQ(a.srcMask, b.srcMask);
}

// Constructed records take their system setup from the preset when one is set. One left over from
// another test in the same process would change the default bytes, so it is cleared first.
class LocalSettingsWire : public ::testing::Test {
protected:
    void SetUp() override { ResetSystemSetupPresetForTesting(); }
};

TEST_F(LocalSettingsWire, Type5DefaultsWriteTheHandWrittenBytes) {
    const auto golden = Hex(kType5Defaults);
    // Checks the hand-typed table before it is used, so a miscounted row is reported as a wrong
    // size and not as a confusing byte difference. The rows add up to 234 bytes.
    ASSERT_EQ(golden.size(), kLocalSettingsWireSize);

    CSiltaDataBuffer b;
    ASSERT_TRUE(WriteLocalSettings(b, CSiltaLocalSettings(5)));
    // Both sides are turned into hex text so that a mismatch prints in readable form.
    EXPECT_EQ(ToHex(b.Bytes()), ToHex(golden));
}

TEST_F(LocalSettingsWire, Type5DefaultsReadBackIntoAnEqualRecord) {
    auto b = BufferOf(Hex(kType5Defaults));
    // Type 77 and the nines below differ from what the bytes hold, so equality at the end means
    // the reader has overwritten them.
    CSiltaLocalSettings read(77);
    read.auxPort = {9, 9, 9, 9, 9};
    ASSERT_TRUE(ReadLocalSettings(b, read));
    // Nothing may be left over, or whatever follows the record in a longer buffer would be read
    // from the wrong place.
    EXPECT_EQ(b.Remaining(), 0u);
    ExpectSameSettings(read, CSiltaLocalSettings(5));
}

// Writing is checked against the table first, then reading starts from the table and not from the
// writer's output, so each direction is tested by itself.
TEST_F(LocalSettingsWire, DistinctRecordWritesEachBlockInItsOwnOrderAndReadsBack) {
    const auto golden = Hex(kDistinctRecord);
    ASSERT_EQ(golden.size(), kLocalSettingsWireSize);
    const CSiltaLocalSettings original = DistinctRecord();

    CSiltaDataBuffer b;
    ASSERT_TRUE(WriteLocalSettings(b, original));
    EXPECT_EQ(ToHex(b.Bytes()), ToHex(golden));

    auto in = BufferOf(golden);
    CSiltaLocalSettings read;
    ASSERT_TRUE(ReadLocalSettings(in, read));
    EXPECT_EQ(in.Remaining(), 0u);
    ExpectSameSettings(read, original);
}

TEST_F(LocalSettingsWire, AnotherTagFailsWithOneByteConsumedAndNothingStored) {
    auto golden = Hex(kDistinctRecord);
    // The record's own tag is 3. Tag 2 is a valid one elsewhere, as it opens the serial number,
    // but it must not be accepted here.
    golden[0] = 2;
    auto b = BufferOf(golden);
    CSiltaLocalSettings read(5);
    EXPECT_FALSE(ReadLocalSettings(b, read));
    // Only the tag has been taken when the read gives up. The other bytes of the distinct record
    // differ widely from the type 5 defaults, so a field stored in spite of the failure would show
    // in the comparison below.
    EXPECT_EQ(b.ReadPosition(), 1u);
    ExpectSameSettings(read, CSiltaLocalSettings(5));
}

// Cuts the record short at different lengths, so that running out of data has to be noticed in
// whichever block the cut falls, not just at the start.
TEST_F(LocalSettingsWire, EveryProperPrefixIsRefused) {
    const auto golden = Hex(kDistinctRecord);
    const auto accepted = test::PrefixesAccepted(golden, [](CSiltaDataBuffer& b) {
        // A new record for each prefix keeps one attempt from affecting the next.
        CSiltaLocalSettings s;
        return ReadLocalSettings(b, s);
    });
    // The message is evaluated only when the expectation fails, which is when the list has an
    // element, so front() is not called on an empty list.
    EXPECT_TRUE(accepted.empty()) << "first accepted prefix: " << accepted.front();
}

// The tag 2 comes before the four value bytes. With tag 3 the same four bytes are refused and the
// target keeps its zeros.
TEST(SettingsPartWire, ConnectionPointNeedsItsTag) {
    CSiltaDataBuffer b;
    ASSERT_TRUE(WriteConnectionPoint(b, {'K', 3, 10, 7}));
    EXPECT_EQ(ToHex(b.Bytes()), "02 4B 03 0A 07");

    auto wrongTag = BufferOf(Hex("03 4B 03 0A 07"));
    CSiltaConnectionPoint p{};
    EXPECT_FALSE(ReadConnectionPoint(wrongTag, p));
    EXPECT_EQ(p, CSiltaConnectionPoint{});
}

// The channel word goes low byte first, so 0x0102 is written as 02 01.
TEST(SettingsPartWire, ChannelSourceIsDeviceByteThenChannelWord) {
    CSiltaDataBuffer b;
    ASSERT_TRUE(WriteChannelSource(b, {7, 0x0102}));
    EXPECT_EQ(ToHex(b.Bytes()), "07 02 01");

    auto in = BufferOf(Hex("FF FF FF"));
    // Starts from values other than the default, so the comparison shows that three FF bytes are
    // really read and give the same source as a default-constructed one.
    CSiltaChannelSource s{3, 4};
    ASSERT_TRUE(ReadChannelSource(in, s));
    EXPECT_EQ(s, CSiltaChannelSource{});

    // Holds the device byte but just half of the channel word.
    auto shortSource = BufferOf(Hex("05 01"));
    EXPECT_FALSE(ReadChannelSource(shortSource, s));
}

// This part has no tag of its own: 20 setup bytes run straight into 24 map bytes. The changed
// fields mark the borders: the sample rate is the second byte, the last flag is the twentieth, and
// map entries 0 and 23 are the first and last bytes of the map.
TEST(SettingsPartWire, GlobalSetupIsSystemSetupInWireOrderThenTheMap) {
    CSiltaGlobalSetup g;
    g.system.sampleRate = 3;
    g.system.flags[11] = 1;
    g.inputMap.entries[0] = 4;
    g.inputMap.entries[23] = 9;
    CSiltaDataBuffer b;
    ASSERT_TRUE(WriteSystemSetupAndInputMap(b, g));
    EXPECT_EQ(ToHex(b.Bytes()),
              "00 03 01 00 20 08 08 00 00 00 00 00 00 00 00 00 00 00 00 01 "
              "04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 09");
}

}  // namespace
}  // namespace silta
