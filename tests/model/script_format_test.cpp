/*
 * Checks two UTF-16 text helpers against literal strings: AppendFormat, which adds printf-style
 * output to a caller's string, and EscapeScriptName, which prepares names for quoted literals. The
 * cases are independent; the locale one changes process-wide state and puts it back before
 * asserting.
 */
#include "model/text/script_format.h"

#include <clocale>
#include <gtest/gtest.h>

namespace silta {
namespace {

TEST(ScriptFormat, PrintfConversionsOverUtf16) {
    struct Case {
        std::u16string_view format;
        std::initializer_list<FormatArg> args;
        std::u16string expected;
    };
    const Case cases[] = {
        {u"\r\n   SetDevice(ID %u, %s);", {Arg(3u), Arg(u"KW57")}, u"\r\n   SetDevice(ID 3, KW57);"},
        {u"%+d dB", {Arg(-12)}, u"-12 dB"},
        {u"%+d dB", {Arg(7)}, u"+7 dB"},
        {u"%c%02d-%04d", {Arg(int('A')), Arg(7), Arg(123)}, u"A07-0123"},
        {u"%d", {Arg(uint8_t(255))}, u"255"},
        {u"%u", {Arg(-1)}, u"4294967295"},
        {u"%.20g", {Arg(0.1)}, u"0.10000000000000000555"},
        {u"%g", {Arg(2.5)}, u"2.5"},
        {u"%.2f", {Arg(-1.005)}, u"-1.00"},
        {u"0x%02X", {Arg(10)}, u"0x0A"},
        {u"100%%", {}, u"100%"},
        {u"%s|%5s|%-3s|", {Arg(u"a"), Arg(u"b"), Arg(u"c")}, u"a|    b|c  |"},
        {u"missing %d end", {}, u"missing  end"},
    };
    for (const auto& c : cases) {
        // Starting from a non-empty string shows that the output is appended and earlier text
        // kept.
        std::u16string out = u">";
        AppendFormat(out, c.format, c.args);
        EXPECT_EQ(out, u">" + c.expected);
    }
}

TEST(ScriptFormat, NumbersIgnoreTheProcessLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    // Copied because a later setlocale call may overwrite the string returned by this one.
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no decimal-comma locale installed";
    std::u16string out;
    AppendFormat(out, u"%g %.3f", {Arg(1.5), Arg(2.25)});
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(out, u"1.5 2.250");
}

TEST(ScriptFormat, NamesAreEscapedForQuotedLiterals) {
    EXPECT_EQ(EscapeScriptName(u"plain"), u"plain");
    EXPECT_EQ(EscapeScriptName(u"a\"b"), u"a\\\"b");
    EXPECT_EQ(EscapeScriptName(u"a\\b"), u"a\\\\b");
    EXPECT_EQ(EscapeScriptName(u"end\\"), u"end\\\\");
    // Backslash and quote each gain a backslash of their own, so two characters become four.
    EXPECT_EQ(EscapeScriptName(u"\\\""), u"\\\\\\\"");
    // The explicit length 5 carries the embedded NUL into the string; it and U+FEFF are dropped,
    // not escaped.
    EXPECT_EQ(EscapeScriptName(std::u16string(u"x\0y\uFEFFz", 5)), u"xyz");
}

}  // namespace
}  // namespace silta
