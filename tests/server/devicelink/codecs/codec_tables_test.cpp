// The value codecs between device bytes and model values, as tables of cases.

#include <gtest/gtest.h>

#include "model/settings/device_value_coding.h"
#include "server/devicelink/codecs/codec_address.h"
#include "server/devicelink/codecs/codec_analog.h"
#include "server/devicelink/codecs/codec_levels.h"
#include "server/devicelink/codecs/codec_ports.h"
#include "server/devicelink/codecs/codec_settings.h"
#include "server/devicelink/codecs/codec_system_setup.h"
#include "server/devicelink/codecs/codec_types.h"
#include "tests/sim/lib/sim_signature.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::Hex;
using test::ToHex;

// ---- Device IDs.

TEST(AddressCodec, AddressByte) {
    // IDs 0 to 23 and 255 have a byte. Bit 0x80 is added only when both flags are set, so 5
    // becomes 0x85 with both and stays 0x05 with one; 255 is 0xFF either way.
    const struct {
        uint8_t id;
        bool withBit;
        bool internal;
        std::optional<uint8_t> byte;
    } cases[] = {
        {5, true, true, 0x85},    {5, true, false, 0x05}, {5, false, true, 0x05}, {0, true, true, 0x80},
        {23, true, true, 0x97},   {255, true, true, 0xFF}, {255, false, false, 0xFF},
        // An ID that names no device is refused, never turned into "the device on the port".
        {24, false, false, std::nullopt}, {24, true, true, std::nullopt}, {127, false, false, std::nullopt},
        {254, true, true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeDeviceAddress(c.id, c.withBit, c.internal), c.byte)
            << int(c.id) << " " << c.withBit << " " << c.internal;
}

// The shifted form keeps 0 free for "no device": 23 goes out as 24, and 24 or above goes out as 0.
// Reading back, 0 and anything above 24 become 255.
TEST(AddressCodec, IdsAndIdsPlusOne) {
    for (int b = 0; b < 256; ++b) {
        const uint8_t v = uint8_t(b);
        EXPECT_EQ(DecodeDeviceId(v), b < 24 ? v : 255);
        EXPECT_EQ(EncodeIdPlusOne(v), b < 24 ? b + 1 : 0);
        EXPECT_EQ(DecodeIdPlusOne(v), (b >= 1 && b <= 24) ? b - 1 : 255);
    }
}

// ---- Signatures and types.

TEST(SignatureCodec, WorkedValuesAndSingleProducts) {
    // For p from 144 to 149 the type can hang on k and v, as 148/15/15 and 148/15/3 show with 105
    // and 104. Signatures such as 0/0/0, 150/0/0 and 144/0/4 lead to 255 instead of a type.
    const struct {
        uint8_t p, k, v;
        DeviceTypeCode type;
    } cases[] = {
        {148, 15, 15, 105}, {148, 15, 3, 104}, {144, 1, 0, 200}, {150, 0, 0, 255},
        {16, 9, 9, 67},     {49, 0, 0, 7},     {80, 255, 255, 5}, {134, 1, 2, 14}, {96, 7, 7, 0},
        {145, 1, 0, 201},   {146, 5, 0, 201},  {149, 15, 15, 202}, {144, 21, 3, 24}, {145, 21, 255, 31},
        {146, 21, 3, 201},  {148, 21, 3, 38},  {149, 21, 3, 202},  {144, 0, 4, 255}, {148, 5, 77, 46},
        {148, 8, 9, 63},    {149, 14, 15, 68}, {148, 17, 18, 119}, {148, 255, 20, 110}, {148, 255, 0, 104},
        {149, 16, 255, 84}, {149, 19, 2, 116}, {148, 20, 200, 111}, {146, 4, 255, 89}, {0, 0, 0, 255},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeSignatureType(c.p, c.k, c.v), c.type) << int(c.p) << "/" << int(c.k) << "/" << int(c.v);
}

// The simulator keeps its own copy of the table; the two must agree on every signature.
TEST(SignatureCodec, AgreesWithTheSimulatorsTable) {
    for (int p = 0; p < 256; ++p) {
        // Only p from 144 to 149 is swept over k and v; the other values are compared once, with
        // both at 0. That makes 6 x 65536 + 250 = 393466 comparisons.
        const bool table = p >= 144 && p <= 149;
        for (int k = 0; k < (table ? 256 : 1); ++k)
            for (int v = 0; v < (table ? 256 : 1); ++v)
                ASSERT_EQ(DecodeSignatureType(uint8_t(p), uint8_t(k), uint8_t(v)),
                          sim::TypeOfSignature(uint8_t(p), uint8_t(k), uint8_t(v)))
                    << p << "/" << k << "/" << v;
    }
}

// Kinds without a card type of their own get a fallback that differs by function: 201 from the
// plain one, 202 from the Fx one. The second type lies 29 above the first for 18 and 31, while 32
// returns itself. For the card setup, 66 and 67 sit on either side of the upper limit.
TEST(TypeCodec, CardTypesAndConnections) {
    EXPECT_EQ(CardTypeFromModuleKind(3), 25);
    EXPECT_EQ(CardTypeFromModuleKind(7), 18);
    EXPECT_EQ(CardTypeFromModuleKind(16), 31);
    EXPECT_EQ(CardTypeFromModuleKind(2), 201);
    EXPECT_EQ(CardTypeFromModuleKind(17), 201);
    EXPECT_EQ(FxCardTypeFromModuleKind(4), 40);
    EXPECT_EQ(FxCardTypeFromModuleKind(13), 38);
    EXPECT_EQ(FxCardTypeFromModuleKind(17), 63);
    EXPECT_EQ(FxCardTypeFromModuleKind(18), 64);
    EXPECT_EQ(FxCardTypeFromModuleKind(19), 202);
    EXPECT_EQ(SecondCardTypeFromFirst(18), 47);
    EXPECT_EQ(SecondCardTypeFromFirst(31), 60);
    EXPECT_EQ(SecondCardTypeFromFirst(32), 32);
    EXPECT_TRUE(HasCardSetup(15));
    EXPECT_TRUE(HasCardSetup(66));
    EXPECT_FALSE(HasCardSetup(67));
    EXPECT_TRUE(SupportsEmulationConnection(200, 0));
    EXPECT_FALSE(SupportsEmulationConnection(5, 7));
}

// ---- Ports and streams.

TEST(PortCodec, LayoutPatterns) {
    // The two hex digits code the two halves of the port, so layouts 2 and 3 mirror each other as
    // 0x50 and 0x05. Layouts 8 and 254 share 0xFF.
    const struct {
        uint8_t layout;
        uint8_t byte;
    } encode[] = {{0, 0x00}, {1, 0x55}, {2, 0x50}, {3, 0x05}, {4, 0xF0}, {5, 0x0F},
                  {6, 0x5F}, {7, 0xF5}, {8, 0xFF}, {254, 0xFF}};
    for (const auto& c : encode) {
        EXPECT_EQ(EncodePortLayout(c.layout), c.byte) << int(c.layout);
        // Layout 8 cannot make the round trip, because 0xFF reads back as 254.
        if (c.layout <= 7) {
            EXPECT_EQ(DecodePortLayout(c.byte), c.layout) << int(c.layout);
        }
    }
    // A digit of A or B reads like F: 0xB0 is taken as 0xF0 (layout 4) and 0x5A as 0x5F (layout
    // 6). A digit that fits no pattern, as in 0x01, gives 255.
    const struct {
        uint8_t byte;
        uint8_t layout;
    } decode[] = {{0xB0, 4}, {0x0B, 5}, {0xFF, 254}, {0x01, 255}, {0x5A, 6}, {0xA5, 7}, {0xAA, 254}};
    for (const auto& c : decode) EXPECT_EQ(DecodePortLayout(c.byte), c.layout) << ToHex({&c.byte, 1});
}

TEST(PortCodec, ModuleKinds) {
    const struct {
        uint8_t kind;
        // Kinds up to 13 and 18 keep their number, but 14, 15 and 16 move up by one and 17 takes
        // the freed 14. Code that passes the kind through unchanged would be wrong just for these
        // four.
        uint8_t byte;
    } pairs[] = {{0, 0}, {13, 13}, {14, 15}, {15, 16}, {16, 17}, {17, 14}, {18, 18}};
    for (const auto& c : pairs) {
        EXPECT_EQ(EncodeModuleKind({c.kind, 2}), c.byte) << int(c.kind);
        EXPECT_EQ(DecodeModuleKind(c.byte), c.kind) << int(c.kind);
    }
    EXPECT_EQ(EncodeModuleKind({254, 2}), 255);
    // A layout of 254 is enough to send 255, even when the kind itself is a valid one.
    EXPECT_EQ(EncodeModuleKind({3, 254}), 255);
    EXPECT_EQ(EncodeModuleKind({19, 2}), 255);
    // Byte 255 reads as kind 254, while a byte outside the table reads as 255. The two results
    // must stay distinct.
    EXPECT_EQ(DecodeModuleKind(255), 254);
    EXPECT_EQ(DecodeModuleKind(19), 255);
}

// Encoding and decoding are not inverses here: kind 4 goes out as 5, yet 5 comes back as kind 255.
// The second value of the card code is kept even then.
TEST(PortCodec, CardCodeIsLossyForKind4) {
    EXPECT_EQ(EncodeCardKind(4), 5);
    EXPECT_EQ(DecodeCardCode(5, 7), (CSiltaConsoleCard{255, 7}));
    EXPECT_EQ(EncodeCardKind(0), 0);
    EXPECT_EQ(DecodeCardCode(3, 1), (CSiltaConsoleCard{3, 1}));
}

// The code is the channel count / 8 - 1, after doubling the count at rates 3 and 5: 32 at rate 3
// counts as 64 and gives 7. A count that is no multiple of 8 or exceeds 128 also gives 7. Reading
// reverses this, so code 15 at rate 3 is 128 / 2 = 64.
TEST(StreamCodec, EntriesAndCounts) {
    EXPECT_EQ(EncodeStreamCount(3, 32), 7);   // 64 channels at 96 kHz
    EXPECT_EQ(EncodeStreamCount(0, 12), 7);   // no multiple of 8
    EXPECT_EQ(EncodeStreamCount(0, 8), 0);
    EXPECT_EQ(EncodeStreamCount(0, 128), 15);
    EXPECT_EQ(EncodeStreamCount(0, 136), 7);
    EXPECT_EQ(EncodeStreamCount(5, 64), 15);
    EXPECT_EQ(EncodeStreamCount(5, 200), 7);  // 400 after doubling
    EXPECT_EQ(DecodeStreamEntry(0, 1, 3), (CSiltaStreamEntry{1, 32}));
    EXPECT_EQ(DecodeStreamEntry(3, 0, 15), (CSiltaStreamEntry{0, 64}));
    EXPECT_EQ(DecodeStreamEntry(0, 255, 7), (CSiltaStreamEntry{255, 64}));
    // A bad mode or a code above 15 voids the whole entry, not just the field at fault. Mode 255
    // is accepted and keeps its channel count.
    EXPECT_EQ(DecodeStreamEntry(0, 2, 3), (CSiltaStreamEntry{255, 255}));
    EXPECT_EQ(DecodeStreamEntry(0, 1, 16), (CSiltaStreamEntry{255, 255}));
    EXPECT_EQ(EncodeStreamMode(1), 1);
    EXPECT_EQ(EncodeStreamMode(2), 255);
}

// ---- Settings bytes.

TEST(SettingsCodec, EmulationPairsAndFlags) {
    // The bank sits in the upper three bits and the ID in the lower five: 3 x 32 + 5 = 0x65. ID 24
    // names no device, so the whole byte becomes 0xFF.
    EXPECT_EQ(EncodeEmulationPair({5, 3}), 0x65);
    EXPECT_EQ(EncodeEmulationPair({5, 9}), 0xE5);  // bank above 6 goes as 7
    EXPECT_EQ(EncodeEmulationPair({24, 0}), 0xFF);
    // 0xFF is handled before the split into bits, which would otherwise give bank 7 instead of 0.
    EXPECT_EQ(DecodeEmulationPair(0xFF), (CSiltaEmulationMapEntry{255, 0}));
    EXPECT_EQ(DecodeEmulationPair(0x7E), (CSiltaEmulationMapEntry{255, 3}));  // ID 30
    EXPECT_EQ(DecodeEmulationPair(0x65), (CSiltaEmulationMapEntry{5, 3}));

    // The lower five bits hold offset + 6, wrapped at 32: 15 gives 21 (0x15) and -7 gives 31
    // (0x1F). The upper three hold 2, plus 1 when pad is 0 and plus 2 when phantom is 0, so both
    // at 0 give 5 x 32 = 0xA0 and, with offset 0, 0xA6.
    const struct {
        int8_t offset;
        uint8_t pad, phantom;
        uint8_t byte;
    } flags[] = {
        {0, 1, 1, 0x46},   {15, 1, 1, 0x55},  {-6, 1, 1, 0x40}, {-7, 1, 1, 0x5F}, {-16, 1, 1, 0x56},
        {0, 0, 1, 0x66},   {0, 1, 0, 0x86},   {0, 0, 0, 0xA6},
    };
    for (const auto& c : flags) {
        CSiltaEmulationModeSetup s;
        s.gainOffset = c.offset;
        s.managePad = c.pad;
        s.managePhantom = c.phantom;
        EXPECT_EQ(EncodeEmulationFlags(s), c.byte) << int(c.offset);
        CSiltaEmulationModeSetup back;
        DecodeEmulationFlags(c.byte, back);
        EXPECT_EQ(back.gainOffset, c.offset);
        EXPECT_EQ(back.managePad, c.pad);
        EXPECT_EQ(back.managePhantom, c.phantom);
    }
    // An offset beyond five bits must not switch the management off.
    for (int offset : {-128, -17, 16, 30, 127}) {
        CSiltaEmulationModeSetup s;
        s.gainOffset = int8_t(offset);
        // Only the upper three bits are compared. Unwrapped, 30 + 6 = 0x24 would carry into them
        // and turn 0x40 into 0x60, which means pad 0.
        EXPECT_EQ(EncodeEmulationFlags(s) & 0xE0, 0x40) << offset;
    }
}

TEST(SettingsCodec, ConnectionBrandRs485AndClock) {
    const uint8_t brands[] = {0, 1, 1, 1, 2, 2, 2, 5, 5, 5, 6, 6, 6, 255};
    for (uint8_t i = 0; i < 14; ++i) EXPECT_EQ(ConsoleBrandOfConnection(i), brands[i]) << int(i);
    EXPECT_EQ(DecodeConnectionIndex(12), 12);
    EXPECT_EQ(DecodeConnectionIndex(13), 255);

    // Bit 0x80 is set when the second field is 0 and clear when it is 1, the reverse of what the
    // numbers suggest.
    EXPECT_EQ(EncodeRs485Port({5, 0}), 0x85);
    EXPECT_EQ(EncodeRs485Port({5, 1}), 0x05);
    EXPECT_EQ(EncodeRs485Port({255, 0}), 0xFF);
    EXPECT_EQ(DecodeRs485Port(0x85), (CSiltaRs485Port{5, 0}));
    EXPECT_EQ(DecodeRs485Port(0x05), (CSiltaRs485Port{5, 1}));
    EXPECT_EQ(DecodeRs485Port(0xFF), (CSiltaRs485Port{255, 0}));
    EXPECT_EQ(DecodeRs485Input(7), 7);
    EXPECT_EQ(DecodeRs485Input(8), 255);

    // Bit 0x08 is the second field and bit 0x80 the third, with the source in the low bits: 0x8A
    // is 0x80 + 0x08 + 2. Source 3 is not known to this decoder and reads as 0.
    EXPECT_EQ(DecodeClockSource(0x8A), (ClockSourceRecord{2, 1, 1}));
    EXPECT_EQ(DecodeClockSource(0x03), (ClockSourceRecord{0, 0, 0}));
    // This encoder is not the one tested in the loop below: it keeps source 3 and sends 9 as 4,
    // where EncodeClockSource would send 0 for both.
    EXPECT_EQ(EncodeClockSourceByte({3, 1, 0}), 0x0B);
    EXPECT_EQ(EncodeClockSourceByte({9, 0, 1}), 0x84);
    // The clock source byte of instructions 8 and 9 knows only sources 1 and 2.
    for (const uint8_t source : {0, 1, 2, 3, 4, 5, 7, 10, 255}) {
        const uint8_t expected = (source == 1 || source == 2) ? source : 0;
        EXPECT_EQ(EncodeClockSource({source, 0, 0}), expected) << int(source);
        // The two flag bits must survive even when the source itself falls back to 0.
        EXPECT_EQ(EncodeClockSource({source, 1, 1}), expected | 0x88) << int(source);
        EXPECT_EQ(DecodeClockSource(EncodeClockSource({source, 1, 0})), (ClockSourceRecord{expected, 1, 0}));
    }
    for (uint8_t v = 1; v <= 10; ++v) {
        const uint8_t code = EncodeClockReference(v);
        // References 3 and 4 do not survive the round trip: 3 goes out as 3, as checked below, but
        // comes back as 0.
        EXPECT_EQ(DecodeClockReference(code), (v == 3 || v == 4) ? 0 : v) << int(v);
    }
    EXPECT_EQ(EncodeClockReference(3), 3);
    EXPECT_EQ(EncodeClockReference(8), 41);
    EXPECT_EQ(EncodeClockReference(11), 0);
    EXPECT_EQ(EncodeVideoStandard(3), 0);
    EXPECT_EQ(EncodeVideoStandard(9), 57);
    EXPECT_EQ(DecodeVideoStandard(16), 4);
    EXPECT_EQ(DecodeVideoStandard(3), 0);
}

TEST(SettingsCodec, SystemSetupBytes) {
    CSiltaSystemSetup s;
    s.fibreSpeed = 1;
    s.sampleRate = 3;  // 96 kHz: device code 1
    s.flags[0] = 1;
    s.flags[9] = 1;
    s.flags[11] = 1;
    s.systemEthernet = 1;
    s.digicoControl = 1;
    s.audioChannels = 96;
    s.videoChannels = 16;
    s.serialChannels = 8;
    s.freeChannels = 8;
    // The array starts as zeros, so the FF bytes expected below must come from the encoder.
    std::array<uint8_t, kSystemSetupDataBytes> data{};
    EncodeSystemSetup(s, data);
    // Flags 9 and 11 make 0x0A, bits 1 and 3 of their byte. The counts 96, 16 and 8 stand as 60 10
    // 08, and the free channels take the last byte.
    EXPECT_EQ(ToHex(data), "01 01 0A 01 01 01 FF FF 60 10 08 FF FF FF FF 08");
    CSiltaSystemSetup back;
    DecodeSystemSetup(data, back);
    // The whole struct is compared, so the fields left at their defaults must survive the round
    // trip as well.
    EXPECT_EQ(back, s);

    // Pairs of model rate and device code. The device's order differs, so neither side can be
    // passed through as it is.
    const uint8_t rates[][2] = {{0, 4}, {1, 0}, {2, 5}, {3, 1}, {4, 6}, {5, 2}};
    for (const auto& r : rates) {
        EXPECT_EQ(EncodeSampleRate(r[0]), r[1]);
        EXPECT_EQ(DecodeSampleRate(r[1]), r[0] == 1 ? 1 : r[0]);
    }
    // Code 3 belongs to none of the rates above and falls back to rate 1, 48 kHz.
    EXPECT_EQ(DecodeSampleRate(3), 1);
}

// ---- Levels and readings.

TEST(LevelCodec, RunBoundaries) {
    // Most rows sit at the edge of a run of equal levels, such as 29 and 30 for -19 and -18, so a
    // table shifted by one entry fails here. Codes 0 and 1 are 10 dB apart.
    const struct {
        uint8_t code;
        int8_t db;
    } cases[] = {{0, -60},  {1, -50},  {2, -42},  {3, -42},  {4, -36},  {13, -26}, {14, -25}, {25, -20},
                 {26, -19}, {29, -19}, {30, -18}, {46, -14}, {51, -14}, {52, -13}, {65, -12}, {66, -11},
                 {115, -7}, {116, -6}, {203, -2}, {204, -1}, {229, -1}, {230, 0},  {253, 0},  {254, 1},
                 {255, 1}};
    for (const auto& c : cases) EXPECT_EQ(LevelFromCode(c.code), c.db) << int(c.code);
    // Neighbours may be equal, since many codes share a level, but the table must never fall. The
    // loop starts at 1 because each entry is compared with the one before.
    for (int code = 1; code < 256; ++code) EXPECT_GE(LevelCodeTable[code], LevelCodeTable[code - 1]) << code;
}

TEST(LevelCodec, PowerAndVideoStatus) {
    // Zero power has no logarithm, so it gets the fixed -127. Otherwise the two bytes form one
    // number, high byte first: 0x2710 = 10000 gives 0 dB and 1 gives -40.
    EXPECT_EQ(PowerFromDevice(0, 0), -127.0f);
    EXPECT_FLOAT_EQ(PowerFromDevice(0x27, 0x10), 0.0f);  // 10000 x 0.1 uW = 1 mW
    EXPECT_FLOAT_EQ(PowerFromDevice(0, 1), -40.0f);

    // The last two bytes are the power. In 1F 8F, bit 0 of the first byte is the value's ninth
    // bit: 256 + 0x8F = 399. The value formula changes at 400, and the two parts meet there: 399
    // gives 249 and 400 gives 250. Bits 2-3 are mapped, not copied: 0, 1, 2 and 3 become 1, 255, 3
    // and 0.
    const struct {
        const char* item;
        VideoStatusItem expected;
    } cases[] = {
        // kind 0 (high nibble 1), sub-kind by bits 2-3, flag bit 1, value from 9 bits.
        {"1F 8F 27 10", {0.0f, int16_t((5 * 399 + 4) >> 3), 0, 0, 1}},
        {"11 90 00 00", {-127.0f, int16_t(((5 * 400 - 1999) >> 1) + 250), 0, 1, 0}},
        {"11 FF 00 01", {-40.0f, int16_t(((5 * 511 - 1999) >> 1) + 250), 0, 1, 0}},
        {"24 33 00 00", {-127.0f, -1, 1, 255, 0}},
        {"38 21 00 00", {-127.0f, 0x21, 2, 3, 0}},
        {"40 00 00 00", {-127.0f, 0, 255, 1, 0}},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = Hex(c.item);
        EXPECT_EQ(DecodeVideoStatusItem(std::span<const uint8_t, 4>(bytes.data(), 4)), c.expected) << c.item;
    }
}

// ---- The analog value byte.

AnalogChannelSetting Channel(int32_t kind, bool input, int gain, bool phantom = false, bool pad = true) {
    AnalogChannelSetting s;
    s.connectorKind = kind;
    s.input = input;
    s.gain = int8_t(gain);
    s.phantom = phantom;
    s.pad = pad;
    return s;
}

TEST(AnalogCodec, WorkedValues) {
    // An input's code is gain + 6 and an output's is 6 - gain, so 10 dB in and -10 dB out are both
    // 16. Above 10 dB, kind 3 sets 0x40 and codes gain - 5: 20 dB with phantom is 0x80 + 0x40 + 15
    // = 0xCF. Kind 5 with PAD 0 codes gain - 9. Code 0 reads 3 dB below the formula, hence -9 and
    // 6.
    const struct {
        const char* what;
        AnalogChannelSetting item;
        uint8_t byte;
        int readGain;
    } cases[] = {
        {"kind 3 input, 20 dB, phantom", Channel(3, true, 20, true), 0xCF, 20},
        {"kind 5 input, 20 dB, PAD 0", Channel(5, true, 20, false, false), 0x4B, 20},
        {"kind 5 input, -10 dB, PAD 0, phantom", Channel(5, true, -10, true, false), 0xC0, 6},
        {"output -10 dB", Channel(-1, false, -10), 16, -10},
        {"input -6 dB", Channel(0, true, -6), 0, -9},
        {"kind 1 input 10 dB", Channel(1, true, 10), 16, 10},
        {"kind 5 input 0 dB, PAD 1", Channel(5, true, 0), 6, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeAnalogSetting(c.item), c.byte) << c.what;
        // The gain starts at 99, which no row expects, so a decoder that left it untouched would
        // be noticed.
        AnalogChannelSetting back = Channel(c.item.connectorKind, c.item.input, 99);
        DecodeAnalogSetting(c.byte, back);
        EXPECT_EQ(back.gain, c.readGain) << c.what;
        EXPECT_EQ(back.phantom, c.item.phantom) << c.what;
        // Only kind 5 carries the PAD in the byte. For kinds 1 and 3 the same bit 0x40 marks a
        // gain above 10 dB.
        if (c.item.connectorKind == 5) {
            EXPECT_EQ(back.pad, c.item.pad) << c.what;
        }
    }
    // Phantom and PAD start opposite to the expected result, so the no-value byte must overwrite
    // them rather than leave them alone.
    AnalogChannelSetting none = Channel(3, true, 0, true, false);
    DecodeAnalogSetting(0xFF, none);
    EXPECT_EQ(none.gain, -127);
    EXPECT_EQ(none.phantom, 0);
    EXPECT_EQ(none.pad, 1);
}

// No gain may reach the phantom bit (or, for kinds 5, the PAD bit); within each kind's
// range the gain reads back as written.
TEST(AnalogCodec, GainNeverSetsPhantomOrPad) {
    for (int32_t kind : {-1, 0, 1, 2, 3, 4, 5, 6, 7}) {
        for (bool input : {false, true}) {
            // The counter is an int because an int8_t could never pass 127 and end the loop.
            for (int gain = -128; gain <= 127; ++gain) {
                for (bool phantom : {false, true}) {
                    for (bool pad : {false, true}) {
                        const AnalogChannelSetting item = Channel(kind, input, gain, phantom, pad);
                        const uint8_t b = EncodeAnalogSetting(item);
                        ASSERT_EQ((b & 0x80) != 0, phantom) << kind << " " << input << " " << gain;
                        // An encoded setting must never equal the no-value byte, or reading it
                        // back would lose gain and phantom together.
                        ASSERT_NE(b, kAnalogNoValue) << kind << " " << input << " " << gain;
                        if (kind == 5) {
                            ASSERT_EQ((b & 0x40) != 0, !pad) << kind << " " << gain;
                        }
                        if (kind == 1 || kind == 3) {
                            ASSERT_EQ((b & 0x40) != 0, gain > 10) << kind << " " << gain;
                        }
                        AnalogChannelSetting back = Channel(kind, input, 0);
                        DecodeAnalogSetting(b, back);
                        ASSERT_EQ(back.phantom, phantom);
                        const bool stepped = kind == 1 || kind == 3;
                        const bool padded = kind == 5;
                        // Kinds 1, 3 and 5 are inputs: their encoding ignores the flag.
                        const bool inRange =
                            (stepped || padded) && !input ? false
                            : stepped ? (gain >= -5 && gain <= 68)
                            : padded ? (pad ? gain >= -5 && gain <= 57 : gain >= 10 && gain <= 72)
                            : input  ? (gain >= -5 && gain <= 121)
                                     : (gain >= -121 && gain <= 6);
                        // The one byte that would read as "no value" is sent a step lower.
                        const bool topWithPhantom = phantom && (b | 1) == kAnalogNoValue;
                        // For an input at 121 dB with phantom, 127 + 0x80 would be 0xFF, so 0xFE
                        // goes out and reads as 120. A true 120 dB gives the same 0xFE, and the
                        // check skips both.
                        if (inRange && !topWithPhantom) {
                            ASSERT_EQ(back.gain, gain) << kind << " " << input << " " << gain << " " << pad;
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace silta
