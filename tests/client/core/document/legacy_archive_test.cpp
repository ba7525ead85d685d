// The legacy archive's primitives: strings in every prefix width and both encodings,
// the 8-bit code page, version numbers and the code tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/document/legacy_archive.h"
#include "client/core/document/legacy_code_page.h"
#include "client/core/document/legacy_type_codes.h"
#include "client/core/document/legacy_versions.h"
#include "legacy_tqc_writer.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::Hex;
using test::StringWidth;
using test::TqcBytes;

struct StringCase {
    const char* label;
    bool wide;
    StringWidth width;
    size_t length;
};

class LegacyArchiveStrings : public ::testing::TestWithParam<StringCase> {};

// An int written behind the string guards its end: if ReadString took a byte too many or too few,
// 0x12345678 would not come back intact.
TEST_P(LegacyArchiveStrings, ReadsBackWhatWasWrittenAndNothingMore) {
    const StringCase& c = GetParam();
    std::u16string expected;
    TqcBytes out;
    if (c.wide) {
        // None of these units is zero, which would end the text early, and none fits in 8 bits, so
        // a lost high byte would show.
        for (size_t i = 0; i < c.length; ++i) expected += char16_t(0x0400 + i % 200);
        out.Text16(expected, c.width);
    } else {
        std::string narrow;
        for (size_t i = 0; i < c.length; ++i) narrow += char('a' + i % 26);
        expected.assign(narrow.begin(), narrow.end());
        out.Text8(narrow, c.width);
    }
    out.Int(0x12345678);

    CSiltaLegacyArchive ar(out.bytes);
    std::u16string text;
    int32_t after = 0;
    ASSERT_TRUE(ar.ReadString(text));
    EXPECT_EQ(text, expected);
    ASSERT_TRUE(ar.ReadInt(after));
    EXPECT_EQ(after, 0x12345678);
    EXPECT_EQ(ar.Remaining(), 0u);

    // Every cut inside the string fails as the end of the file.
    for (size_t n = 0; n < out.bytes.size() - 4; ++n) {
        // The loop stops four bytes before the end because those belong to the trailing int; a cut
        // there would leave the string whole and the read would succeed.
        CSiltaLegacyArchive cut(std::span(out.bytes).first(n));
        EXPECT_FALSE(cut.ReadString(text)) << n;
        EXPECT_TRUE(cut.Ended()) << n;
    }
}

// Narrow text of length 0xFFFE needs the seven-byte prefix: after an FF byte, the word FE FF marks
// UTF-16 text, so the three-byte form would be taken for that mark. Behind the mark the ambiguity
// is gone, and wide_3 uses the same length with three bytes.
INSTANTIATE_TEST_SUITE_P(Widths, LegacyArchiveStrings,
                         ::testing::Values(StringCase{"narrow_empty", false, StringWidth::k1, 0},
                                           StringCase{"narrow_1", false, StringWidth::k1, 254},
                                           StringCase{"narrow_3", false, StringWidth::k3, 300},
                                           StringCase{"narrow_3_small", false, StringWidth::k3, 4},
                                           StringCase{"narrow_7", false, StringWidth::k7, 70000},
                                           StringCase{"narrow_7_at_marker", false, StringWidth::k7, 0xFFFE},
                                           StringCase{"wide_empty", true, StringWidth::k1, 0},
                                           StringCase{"wide_1", true, StringWidth::k1, 200},
                                           StringCase{"wide_3", true, StringWidth::k3, 0xFFFE},
                                           StringCase{"wide_7", true, StringWidth::k7, 70000},
                                           StringCase{"wide_7_small", true, StringWidth::k7, 3}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(LegacyArchive, LengthsBeyondTheFileFailWithoutReadingOrAllocating) {
    // A length prefix widens in steps: a byte of FF passes on to a word, and a word of FF FF to a
    // dword. The first case thus claims 4294967295 characters with one byte behind it, the last
    // claims 5 with two.
    const std::vector<std::vector<uint8_t>> cases = {
        Hex("FF FF FF FF FF FF FF 41"),           // 8-bit, 4 GiB
        Hex("FF FE FF FF FF FF FF FF FF 7F 41"),  // UTF-16, 2^31 - 1 units
        Hex("FF FE FF 03 41 00 42"),              // UTF-16, half a unit short
        Hex("05 41 42"),
    };
    for (const auto& bytes : cases) {
        CSiltaLegacyArchive ar(bytes);
        // The preset text shows that a failed read leaves its output alone.
        std::u16string text = u"kept";
        EXPECT_FALSE(ar.ReadString(text)) << test::ToHex(bytes);
        EXPECT_TRUE(ar.Ended());
        EXPECT_EQ(text, u"kept");
        int32_t v = 0;
        EXPECT_FALSE(ar.ReadInt(v)) << "an ended archive stays ended";
    }
}

TEST(LegacyArchive, TextEndsAtItsFirstZeroUnit) {
    TqcBytes out;
    // The lengths are passed explicitly because a string built from the bare literal would stop at
    // the zero. The text is cut at the zero, yet the units after it must still be consumed, or b
    // would start in the middle of a.
    out.Text8(std::string("TQC\0xy", 6)).Text16(std::u16string(u"ab\0c", 4));
    CSiltaLegacyArchive ar(out.bytes);
    std::u16string a;
    std::u16string b;
    ASSERT_TRUE(ar.ReadString(a));
    ASSERT_TRUE(ar.ReadString(b));
    EXPECT_EQ(a, u"TQC");
    EXPECT_EQ(b, u"ab");
    EXPECT_EQ(ar.Remaining(), 0u);
}

TEST(LegacyArchive, ScalarsAreLittleEndian) {
    // Splits into 01, 34 12, FE FF FF FF and 78 56 34 12, lowest byte first, which leaves nothing
    // for the two reads at the end.
    const auto bytes = Hex("01 34 12 FE FF FF FF 78 56 34 12");
    CSiltaLegacyArchive ar(bytes);
    uint8_t b = 0;
    uint16_t w = 0;
    int32_t i = 0;
    uint32_t d = 0;
    ASSERT_TRUE(ar.ReadByte(b) && ar.ReadWord(w) && ar.ReadInt(i) && ar.ReadDword(d));
    EXPECT_EQ(b, 1);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(d, 0x12345678u);
    EXPECT_FALSE(ar.ReadByte(b));
    EXPECT_FALSE(ar.SkipInts(1));
}

TEST(LegacyCodePage, WidensWindows1252) {
    // Windows-1252 assigns no character to 0x81, 0x8D, 0x8F, 0x90 and 0x9D; these are expected to
    // keep their own value as the unit.
    const std::vector<std::pair<uint8_t, char16_t>> table = {
        {0x41, u'A'},    {0x7F, 0x7F},    {0x80, 0x20AC}, {0x81, 0x81},   {0x8A, 0x0160}, {0x8D, 0x8D},
        {0x8F, 0x8F},    {0x90, 0x90},    {0x92, 0x2019}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9D, 0x9D},
        {0x9F, 0x0178},  {0xA0, 0xA0},    {0xE9, 0xE9},   {0xFF, 0xFF},
    };
    for (const auto& [byte, unit] : table) EXPECT_EQ(WidenWindows1252(byte), unit) << int(byte);

    TqcBytes out;
    // A hex escape swallows the hex digits that follow it, so the character after one must be
    // something else, such as the space or the q here.
    out.Text8("\x80 caf\xE9 \x93q\x94");
    CSiltaLegacyArchive ar(out.bytes);
    std::u16string text;
    ASSERT_TRUE(ar.ReadString(text));
    EXPECT_EQ(text, u"\u20AC caf\u00E9 \u201Cq\u201D");
}

TEST(LegacyVersions, NumbersFromTheRight) {
    // From the right, the parts weigh 1, 1000 and 100000: 2.11.029 gives 29 + 11000 + 200000 =
    // 211029. A fourth part is ignored, a part's digits stop at the first other character (1x
    // counts as 1), and results beyond 32 bits are held at the limits.
    const std::vector<std::pair<std::u16string, int32_t>> table = {
        {u"2.11.029", 211029}, {u"2.11.030", 211030}, {u"9", 9},        {u"1.000", 1000},
        {u"2.001", 2001},      {u"2.03.013", 203013}, {u"7.2.11.029", 211029},
        {u"", 0},              {u"abc", 0},           {u"2.1x.5", 201005}, {u" 2.10.5", 210005},
        {u"99999999999", 2147483647},                 {u"-99999.0.0", -2147483647 - 1},
    };
    for (const auto& [text, number] : table) {
        EXPECT_EQ(GetConfigurationVersionNumber(text), number) << std::string(text.begin(), text.end());
    }
}

TEST(LegacyVersions, KnownVersionsOnly) {
    for (int32_t v : {9, 1000, 2001, 203013, 203020, 203023, 210001, 210005, 210024, 210043, 210044, 211001,
                      211006, 211009, 211012, 211016, 211017, 211020, 211029}) {
        EXPECT_TRUE(IsKnownConfigurationVersion(v)) << v;
    }
    // Known means listed, not within a range: 211013 and 211028 lie between known versions and are
    // still refused.
    for (int32_t v : {0, 8, 10, 2000, 203014, 211013, 211028, 211030, -9}) {
        EXPECT_FALSE(IsKnownConfigurationVersion(v)) << v;
    }
}

TEST(LegacyVersions, LeadingZerosRemovedPartByPart) {
    EXPECT_EQ(StripVersionLeadingZeros(u"2.11.030"), u"2.11.30");
    EXPECT_EQ(StripVersionLeadingZeros(u"02.011.000"), u"2.11.0");
    EXPECT_EQ(StripVersionLeadingZeros(u"3"), u"3");
}

TEST(LegacyCodes, TypeAndSampleRateTables) {
    const std::vector<DeviceTypeCode> types = {0, 3, 5, 6, 2, 10, 11, 12, 13, 14, 8, 7, 15, 16, 9, 1, 4, 17};
    for (int32_t legacy = 0; legacy < int32_t(types.size()); ++legacy) {
        EXPECT_EQ(MapLegacyTypeCode(legacy), types[size_t(legacy)]) << legacy;
    }
    for (int32_t legacy : {-1, 18, 255, 1 << 30}) EXPECT_EQ(MapLegacyTypeCode(legacy), kNoDeviceType) << legacy;

    const std::vector<uint8_t> rates = {1, 3, 5, 0, 2, 4};
    for (int32_t legacy = 0; legacy < 6; ++legacy) EXPECT_EQ(MapLegacySampleRate(legacy), rates[size_t(legacy)]);
    // 256 would pass for code 0 if it were narrowed to a byte before the lookup.
    for (int32_t legacy : {-1, 6, 256}) EXPECT_EQ(MapLegacySampleRate(legacy), 255) << legacy;
}

}  // namespace
}  // namespace silta
