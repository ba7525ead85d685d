// Ring description files: the fields and options they set, the errors they report with
// their line, the example rings, and the simulator's own signature table.

#include <gtest/gtest.h>

#include <filesystem>

#include "silta_sim_rings.h"
#include "tests/sim/lib/sim_ring_file.h"
#include "tests/sim/lib/sim_signature.h"

namespace silta::sim {
namespace {

// EXPECT is used because gtest's fatal assertions need a function returning void. After a failed
// parse the caller gets an empty description, so a test that indexes devices relies on the text
// being valid.
SimRingDescription MustParse(std::string_view text) {
    SimRingDescription ring_description;
    std::string error;
    EXPECT_TRUE(ParseRing(text, ring_description, error)) << error;
    return ring_description;
}

TEST(RingFile, FieldsAndOptionsSetTheDevice) {
    // The first device gives its fields explicitly, with extra spaces and a trailing comment. The
    // second leaves ID and serial as a dash, takes its signature from the type, and carries the
    // options.
    const SimRingDescription ring_description = MustParse(
        "# comment line\n"
        "\n"
        "  3  30  144/2/255  0010 00DD  B02-0210  one-fibre   # trailing comment\n"
        "  -  5   auto       0064 00DD  -  pc short loops-open console=2/1 ip=127.0.0.5"
        " mac=02:00:00:00:00:09 ethmode=2 ports=0A550000FFFFFFFFFFFFFFFFFFFFFFFF"
        " map@64=0013FFFF level2@1=E6 vstatus@0=12342710 analog@2=CF-4B\n");
    ASSERT_EQ(ring_description.devices.size(), 2u);
    // The pc option is on the second device line, so pc holds its index, 1, and not a ring ID.
    EXPECT_EQ(ring_description.pc, 1u);

    const SimDevice& sat = ring_description.devices[0];
    EXPECT_EQ(sat.id, 3);
    EXPECT_EQ(sat.type, 30);
    EXPECT_EQ(sat.signature, (SimSignature{144, 2, 255}));
    EXPECT_EQ(sat.hardware_revision, 0x0010);
    EXPECT_EQ(sat.serial, (std::array<uint8_t, 4>{'B', 2, 1, 10}));  // 210 = 1 x 200 + 10
    EXPECT_TRUE(sat.one_fibre);
    // Without an ip option the device has no Ethernet port; the second device gets one.
    EXPECT_FALSE(sat.has_ethernet);

    const SimDevice& pc = ring_description.devices[1];
    EXPECT_EQ(pc.id, kSimNoId);
    // For auto, the signature is looked up from the type: type 5 gives 80/0/0.
    EXPECT_EQ(pc.signature, (SimSignature{80, 0, 0}));
    EXPECT_TRUE(pc.short_signature);
    EXPECT_FALSE(pc.in_first_mask);
    EXPECT_EQ(pc.EmulationConnection(), 2);
    EXPECT_EQ(pc.EmulationChannelGroup(), 1);
    EXPECT_TRUE(pc.InConsoleEmulation());
    EXPECT_TRUE(pc.has_ethernet);
    EXPECT_EQ(pc.ip, (std::array<uint8_t, 4>{127, 0, 0, 5}));
    EXPECT_EQ(pc.mac[5], 9);
    EXPECT_EQ(pc.ethernet_mode, 2);
    EXPECT_EQ(pc.ports[1], 0x55);
    // A value list fills channels upwards from the one after the @ sign. Map entries take four hex
    // digits each, so 0013FFFF sets channel 64 to 0013 and channel 65 to FFFF.
    EXPECT_EQ(pc.maps[0].at(64), 0x0013);
    EXPECT_EQ(pc.maps[0].at(65), 0xFFFF);
    // The option counts level groups from 1 and the array from 0, so level2 lands in levels[1].
    EXPECT_EQ(pc.levels[1].at(1), 0xE6);
    EXPECT_EQ(pc.video_status.at(0), (std::array<uint8_t, 4>{0x12, 0x34, 0x27, 0x10}));
    // In CF-4B the dash just separates bytes: CF goes to channel 2 and 4B to channel 3.
    EXPECT_EQ(pc.analog.at(3), 0x4B);
}

TEST(RingFile, FirstDeviceIsThePcDeviceUnlessOneIsNamed) {
    EXPECT_EQ(MustParse("0 5 auto 0064 00DD A01-0005\n1 5 auto 0064 00DD A01-0006\n").pc, 0u);
}

TEST(RingFile, ErrorsNameTheirLine) {
    // A valid first line, so that a fault in the text appended to it must be reported for a later
    // line.
    const std::string good = "0 5 auto 0064 00DD A01-0005\n";
    struct Case {
        std::string text;
        const char* expected;  // a piece of the message
    };
    const Case cases[] = {
        {"", "no devices"},
        {"0 5 auto 0064 00DD\n", "line 1: expected"},
        {good + "24 5 auto 0064 00DD A01-0006\n", "line 2: ring ID"},
        {"0 5 auto 64 00DD A01-0005\n", "line 1: revisions"},
        {"0 5 auto 0064 00DD A1-0005\n", "line 1: serial"},
        {"0 5 80/0 0064 00DD A01-0005\n", "line 1: signature must be"},
        {"0 250 auto 0064 00DD A01-0005\n", "line 1: no signature names type 250"},
        {"0 5 81/0/0 0064 00DD A01-0005\n", "line 1: signature names type 6, not 5"},
        // The short form is decoded with kind and variant 255: 144 then names 200.
        {"0 30 auto 0064 00DD A01-0005 short\n", "line 1: signature names type 200, not 30"},
        {"0 5 auto 0064 00DD A01-0005 bogus\n", "line 1: bogus: unknown option"},
        {"0 5 auto 0064 00DD A01-0005 ports=FFFF\n", "line 1: ports=FFFF: bad value"},
        {"0 5 auto 0064 00DD A01-0005 map@0=123\n", "line 1: map@0=123: bad hex"},
        {"0 5 auto 0064 00DD A01-0005 map@0=12\n", "four hex digits per channel"},
        {"0 5 auto 0064 00DD A01-0005 map@x=1234\n", "bad first channel"},
        {"0 5 auto 0064 00DD A01-0005 ip=127.0.0\n", "ip=127.0.0: bad value"},
        {good + "\n# two\n0 6 auto 0064 00DD A01-0006\n", "line 4: ring ID 0 used twice"},
        {"0 5 auto 0064 00DD A01-0005 pc\n1 5 auto 0064 00DD A01-0006 pc\n", "line 2: a second pc"},
    };
    for (const Case& c : cases) {
        SimRingDescription ring_description;
        ring_description.devices.resize(1);  // must stay as it was on failure
        std::string error;
        EXPECT_FALSE(ParseRing(c.text, ring_description, error)) << c.text;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(ring_description.devices.size(), 1u);
    }
}

TEST(RingFile, MismatchOptionAllowsASignatureOfAnotherType) {
    // The option waives the check that refuses 81/0/0 for type 5 in the error cases above; the
    // signature is kept as written.
    const SimRingDescription ring_description = MustParse("0 5 150/0/0 0064 00DD A01-0005 mismatch\n");
    EXPECT_EQ(ring_description.devices[0].signature[0], 150);
}

TEST(RingFile, NoMoreThanTwentyFourDevices) {
    std::string text;
    for (int i = 0; i < 25; ++i) text += "- 5 auto 0064 00DD A01-0005\n";
    SimRingDescription ring_description;
    std::string error;
    EXPECT_FALSE(ParseRing(text, ring_description, error));
    EXPECT_NE(error.find("line 25"), std::string::npos) << error;
}

TEST(RingFile, ExampleRingsLoad) {
    const std::filesystem::path folder = std::filesystem::path(SILTA_SIM_RINGS_DIR);
    // Counted because the loop checks nothing when the folder holds no ring files; the minimum
    // below turns that into a failure.
    size_t loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".ring") continue;
        SimRingDescription ring_description;
        std::string error;
        // EXPECT lets the loop go on, so one run reports all example files that fail to load.
        EXPECT_TRUE(LoadRingFile(entry.path().string(), ring_description, error)) << error;
        ++loaded;
    }
    EXPECT_GE(loaded, 4u);
    SimRingDescription ring_description;
    std::string error;
    EXPECT_FALSE(LoadRingFile((folder / "missing.ring").string(), ring_description, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(Signature, TableCellsAndFallbacks) {
    struct Case {
        uint8_t p, k, v, type;
    };
    // Product 80 gives type 5 even with kind and variant 9. Results 200 to 202 lie above the types
    // 0 to 119 walked in the next test: 144/1/0 gives 200, 145/1/0 gives 201 and 148/11/0 gives
    // 202. 255 is the result where no type is named, as for products 0 and 150.
    const Case cases[] = {
        {80, 9, 9, 5},      {16, 0, 0, 67},     {134, 0, 0, 14},   {144, 0, 255, 29},
        {145, 4, 2, 27},    {144, 1, 0, 200},   {145, 1, 0, 201},  {144, 21, 3, 24},
        {146, 0, 3, 96},    {146, 21, 3, 201},  {146, 4, 1, 255},  {148, 15, 15, 105},
        {148, 15, 3, 104},  {148, 8, 14, 63},   {148, 16, 255, 63}, {148, 17, 18, 119},
        {148, 17, 20, 113}, {148, 255, 20, 110}, {148, 255, 0, 104}, {148, 11, 0, 202},
        {149, 14, 15, 68},  {149, 16, 255, 84}, {149, 19, 3, 117}, {149, 21, 3, 202},
        {149, 5, 77, 70},   {150, 0, 0, 255},   {0, 0, 0, 255},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeOfSignature(c.p, c.k, c.v), c.type) << int(c.p) << "/" << int(c.k) << "/" << int(c.v);
}

TEST(Signature, EveryModelButTheSecondCardTypesHasASignature) {
    // Types 47 to 60 are made by the server from 18 to 31; no device reports them.
    for (int type = 0; type < 120; ++type) {
        // The round trip starts from the type because several signatures can name the same one,
        // such as 148/8/14 and 148/16/255 for type 63. Going from signature to type and back need
        // not return the same bytes.
        const std::optional<SimSignature> s = SignatureOfType(uint8_t(type));
        if (type >= 47 && type <= 60) {
            EXPECT_FALSE(s) << type;
            continue;
        }
        // Asserted, since the next line dereferences the optional.
        ASSERT_TRUE(s) << type;
        EXPECT_EQ(TypeOfSignature((*s)[0], (*s)[1], (*s)[2]), type);
    }
    // 255 is what TypeOfSignature returns for an unknown signature, so it must not have a
    // signature of its own.
    EXPECT_FALSE(SignatureOfType(255));
}

}  // namespace
}  // namespace silta::sim
