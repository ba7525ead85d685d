// Text, colour, address and phase-shift argument types.

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "script/args/arg_types.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using test::Narrow;

// Pins down which tokens the text, colour, address and phase-shift types accept and the exact
// fields Parse leaves behind. The table loops ask Check first and call Parse only on a token it
// accepted, so a refused row needs no expected value. Single instances are also reused across
// several tokens, to show which fields a later token overwrites and which it leaves. The
// phase-shift table runs twice, once in the locale the program has and once in one with a decimal
// comma, and must give the same numbers both times.
TEST(ArgsValues, Texts) {
    struct Case {
        std::u16string_view token;
        bool bytes;  // accepted as Bytes
        std::u16string_view joined;
    };
    // A group is "0x" and two lower-case hexadecimal digits, and Parse joins the groups with one
    // space. "0x0d0x0" fails because its second group is a digit short.
    const Case bytes[] = {
        {u"0x0d0x0a", true, u"0x0d 0x0a"},
        {u"0xff", true, u"0xff"},
        {u"0x0d0x0", false, u""},
        {u"0x0D", false, u""},
        {u"0d0a", false, u""},
        {u"0x0g", false, u""},
        {u"", false, u""},
    };
    for (const Case& c : bytes) {
        CArgTypeBytes t;
        ASSERT_EQ(t.Check(c.token), c.bytes) << Narrow(c.token);
        if (!c.bytes) continue;
        t.Parse(c.token);
        EXPECT_EQ(t.value, c.joined);
    }

    CArgTypePortCOM com;
    // com0 and com9 are refused on number alone, COM3 on its case. The accepted "com3" is stored
    // in capitals, so token and value differ.
    for (std::u16string_view bad : {u"com0", u"com9", u"com10", u"COM3", u"com"}) EXPECT_FALSE(com.Check(bad)) << Narrow(bad);
    ASSERT_TRUE(com.Check(u"com3"));
    com.Parse(u"com3");
    EXPECT_EQ(com.value, u"COM3");

    CArgTypeString s;
    EXPECT_TRUE(s.Check(u""));
    s.Parse(u"Any \"Text\"");
    EXPECT_EQ(s.value, u"Any \"Text\"");
}

TEST(ArgsValues, ColourAndDefault) {
    CArgTypeColor c;
    EXPECT_EQ(c.isDefault, 1u);
    for (std::u16string_view bad : {u"0xFF8000", u"0xff800", u"0xff80000", u"ff8000", u"0xgg8000", u"Default"})
        EXPECT_FALSE(c.Check(bad)) << Narrow(bad);
    ASSERT_TRUE(c.Check(u"0xff8000"));
    c.Parse(u"0xff8000");
    // The token is written red, green, blue, but red is stored in the lowest byte: ff, 80, 00
    // becomes 0x00 << 16 | 0x80 << 8 | 0xff = 0x0080FF.
    EXPECT_EQ(c.color, 0x0080FFu);  // 0x00BBGGRR
    EXPECT_EQ(c.isDefault, 0u);
    c.Parse(u"default");
    EXPECT_EQ(c.isDefault, 1u);
    // "default" sets only the flag; the last colour stays readable beside it.
    EXPECT_EQ(c.color, 0x0080FFu);

    CArgTypeIntDefault size;
    EXPECT_FALSE(size.Check(u"big"));
    ASSERT_TRUE(size.Check(u"-8"));
    size.Parse(u"-8");
    EXPECT_EQ(size.value, -8);
    EXPECT_EQ(size.isDefault, 0u);
    size.Parse(u"default");
    EXPECT_EQ(size.isDefault, 1u);
    EXPECT_EQ(size.value, -8);
    // A reused argument: a number after "default" is the number, not the default.
    size.Parse(u"12");
    EXPECT_EQ(size.value, 12);
    EXPECT_EQ(size.isDefault, 0u);
    // TryParse must clear the flag as well when a number follows "default".
    ASSERT_TRUE(size.TryParse(u"default"));
    ASSERT_TRUE(size.TryParse(u"-3"));
    EXPECT_EQ(size.value, -3);
    EXPECT_EQ(size.isDefault, 0u);
}

TEST(ArgsValues, Addresses) {
    struct Case {
        std::u16string_view token;
        bool ok;
        std::array<uint8_t, 4> address;
    };
    // Empty parts are skipped, so "10..1.2.3" still has its four numbers. A part of four digits is
    // refused even when its value would fit, as in "0004".
    const Case ips[] = {
        {u"192.168.1.20", true, {192, 168, 1, 20}},
        {u"0.0.0.0", true, {0, 0, 0, 0}},
        {u"10..1.2.3", true, {10, 1, 2, 3}},
        {u"255.255.255.255", true, {255, 255, 255, 255}},
        {u"192.168.1.256", false, {}},
        {u"192.168.1", false, {}},
        {u"1.2.3.4.5", false, {}},
        {u"1.2.3.0004", false, {}},
        {u"1.2.3.-4", false, {}},
        {u"192.168.100.100.", false, {}},  // 16 characters
    };
    for (const Case& c : ips) {
        CArgTypeIP ip;
        ASSERT_EQ(ip.Check(c.token), c.ok) << Narrow(c.token);
        if (!c.ok) continue;
        ip.Parse(c.token);
        EXPECT_EQ(ip.address, c.address);
    }

    CArgTypeMAC mac;
    ASSERT_TRUE(mac.Check(u"00-1a-2b-3c-4d-ff"));
    mac.Parse(u"00-1a-2b-3c-4d-ff");
    EXPECT_EQ(mac.address, (std::array<uint8_t, 6>{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0xff}));
    // "001-a2b-3c-4d-ff-" has 17 characters and five dashes, just like a valid address, so neither
    // count is enough to refuse it; the place of each dash matters.
    for (std::u16string_view bad : {u"00:1a:2b:3c:4d:ff", u"00-1A-2b-3c-4d-ff", u"00-1a-2b-3c-4d", u"001-a2b-3c-4d-ff-",
                                    u"00-1a-2b-3c-4d-ff-", u"00-1a-2b-3c-4dff"})
        EXPECT_FALSE(mac.Check(bad)) << Narrow(bad);
}

struct PhaseCase {
    std::u16string_view token;
    bool ok;
    double amount;
    uint32_t unit;
};

const PhaseCase kPhaseCases[] = {
    {u"0.5frame", true, 0.5, 0},
    {u"2frames", true, 2, 0},
    {u"-1,5lines", true, -1.5, 1},
    {u"\u22122line", true, -2, 1},
    {u"25%", true, 25, 3},
    {u"25percent", true, 25, 3},
    {u"90\u00B0", true, 90, 4},
    {u"90degrees", true, 90, 4},
    {u"3", true, 3, 1},
    {u"7pixels", true, 7, 2},
    {u"1.5e2pixel", true, 150, 2},
    {u"1e+2deg", true, 100, 4},
    {u"2.5e-1frame", true, 0.25, 0},
    {u".5line", true, 0.5, 1},
    {u"0.10000000000000000555frame", true, 0.1, 0},  // the writer's %.20g
    {u"4undefined", true, 4, 255},                    // the writer's word for a unit it does not know
    {u"1e5", true, 100000, 1},
    {u"1.", true, 1, 1},
    {u",5", true, 0.5, 1},
    {u"1e-999frame", true, 0, 0},  // too small for a double: rounds to zero
    {u"1e999frame", false, 0, 0},  // beyond a double
    {u"1e999", false, 0, 0},
    {u"e5", false, 0, 0},          // an exponent needs digits before it
    {u".e5", false, 0, 0},
    {u"-e5", false, 0, 0},
    {u"e5frame", false, 0, 0},
    {u"1e+", false, 0, 0},         // and after it
    {u"1e-frame", false, 0, 0},
    {u"inf", false, 0, 0},
    {u"nan", false, 0, 0},
    {u"-", false, 0, 0},
    {u".", false, 0, 0},
    {u"1.2.3frame", false, 0, 0},
    {u"5x", false, 0, 0},
    {u"frame", false, 0, 0},
    {u"1e", false, 0, 0},
    {u"1e.5", false, 0, 0},
    {u"+5", false, 0, 0},
    {u"--5", false, 0, 0},
    {u"5 frames", false, 0, 0},
};

// ASSERT_EQ returns from this helper only, not from the test that called it, so a caller still
// runs the lines after the call.
void CheckPhaseCases() {
    for (const PhaseCase& c : kPhaseCases) {
        CArgTypePhaseShift p;
        ASSERT_EQ(p.Check(c.token), c.ok) << Narrow(c.token);
        if (!c.ok) continue;
        p.Parse(c.token);
        EXPECT_DOUBLE_EQ(p.amount, c.amount) << Narrow(c.token);
        EXPECT_EQ(p.unit, c.unit) << Narrow(c.token);
    }
}

TEST(ArgsValues, PhaseShift) {
    CArgTypePhaseShift p;
    EXPECT_EQ(p.unit, 1u);
    EXPECT_EQ(p.amount, 0.0);
    CheckPhaseCases();
}

TEST(ArgsValues, NumbersIgnoreADecimalCommaLocale) {
    // A null name only asks for the current locale. The text it returns may be overwritten by the
    // next setlocale call, hence the copy.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous ? previous : "C";
    bool found = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "nl_NL.UTF-8", "ru_RU.UTF-8"}) {
        // A failed setlocale returns null and changes nothing, so the skip below has no locale to
        // restore.
        if (std::setlocale(LC_ALL, name)) {
            found = true;
            break;
        }
    }
    if (!found) GTEST_SKIP() << "no decimal-comma locale installed";
    CheckPhaseCases();
    CArgTypeGain g;
    g.Parse(u"-12db");
    EXPECT_EQ(g.value, -12);
    // The locale belongs to the whole process; left in place, it would reach the tests that run
    // afterwards.
    std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
}  // namespace silta
