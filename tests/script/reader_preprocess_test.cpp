// The preprocessing steps: comments and literals against a step-by-step reference,
// literal escapes against the writers' escaping, and the version directive.

#include <gtest/gtest.h>

#include <random>

#include "model/text/script_format.h"
#include "script/reader/script_preprocessor.h"

namespace silta {
namespace {

constexpr auto npos = std::u16string::npos;

// The rule as stated: find the first comment start or quotation mark in the whole text,
// remove or replace it, and start again from the beginning.
std::u16string ReferenceUnescape(std::u16string s) {
    for (size_t pos = 0, p; (p = s.find(u"\\\"", pos)) != npos; pos = p + 1) s.erase(p, 1);
    for (size_t pos = 0, p; (p = s.find(u"\\\\", pos)) != npos; pos = p + 1) s.erase(p, 1);
    return s;
}

bool ReferenceStrip(std::u16string& text, std::vector<std::u16string>& literals) {
    while (true) {
        const size_t line = text.find(u"//"), block = text.find(u"/*"), quote = text.find(u'"');
        const size_t comment = std::min(line, block);
        if (comment == npos && quote == npos) return true;
        if (comment != npos && (quote == npos || comment < quote)) {
            if (comment == line) {
                const size_t lf = text.find(u'\n', comment);
                text.erase(comment, lf == npos ? npos : lf - comment);
            } else {
                const size_t end = text.find(u"*/", comment);
                if (end == npos) return false;
                text.erase(comment, end + 2 - comment);
            }
            continue;
        }
        size_t close = quote;
        while (true) {
            close = text.find(u'"', close + 1);
            if (close == npos) return false;
            size_t backslashes = 0;
            while (text[close - 1 - backslashes] == u'\\') ++backslashes;
            if (backslashes % 2 == 0) break;
        }
        literals.push_back(ReferenceUnescape(text.substr(quote + 1, close - quote - 1)));
        const std::string n = std::to_string(literals.size() - 1);
        text.replace(quote, close - quote + 1, u"str" + std::u16string(n.begin(), n.end()));
    }
}

TEST(ReaderPreprocess, CommentsAndLiteralsMatchTheStepByStepRule) {
    // Small texts over the characters that matter: every order of comment starts,
    // quotation marks, backslashes and line feeds up to a length of 13.
    const std::u16string alphabet = u"/*\"\\a\n";
    std::mt19937 random(20240611);
    for (int round = 0; round < 40000; ++round) {
        std::u16string text;
        const int length = int(random() % 14);
        for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
        std::u16string expected = text, actual = text;
        std::vector<std::u16string> expectedLiterals, actualLiterals;
        const bool expectedOk = ReferenceStrip(expected, expectedLiterals);
        ASSERT_EQ(StripCommentsAndLiterals(actual, actualLiterals), expectedOk) << std::string(text.begin(), text.end());
        if (!expectedOk) continue;
        ASSERT_EQ(actual, expected) << std::string(text.begin(), text.end());
        ASSERT_EQ(actualLiterals, expectedLiterals) << std::string(text.begin(), text.end());
    }
}

TEST(ReaderPreprocess, CommentAndLiteralCases) {
    struct Case {
        std::u16string_view text;
        bool ok;
        std::u16string_view stripped;
        std::vector<std::u16string> literals;
    };
    const Case cases[] = {
        {u"a // note \"x\nb", true, u"a \nb", {}},
        {u"a /* \" */ b", true, u"a  b", {}},
        {u"\"http://x\" y", true, u"str0 y", {u"http://x"}},
        {u"/*/ kept */", true, u" kept */", {}},
        {u"/ /*x*/ / c", true, u"/  / c", {}},
        {u"//*x*/\ny", true, u"\ny", {}},
        {u"a/\"q\"/b", true, u"a/str0/b", {u"q"}},
        {u"\"a\\\\\" \"x\\\"y\"", true, u"str0 str1", {u"a\\", u"x\"y"}},
        {u"\"Two Words\"", true, u"str0", {u"Two Words"}},
        {u"\"\"", true, u"str0", {u""}},
        {u"a /* open", false, u"", {}},
        {u"a \"open", false, u"", {}},
        {u"\"ends in an escaped mark\\\"", false, u"", {}},
    };
    for (const Case& c : cases) {
        std::u16string text(c.text);
        std::vector<std::u16string> literals;
        ASSERT_EQ(StripCommentsAndLiterals(text, literals), c.ok) << std::string(c.text.begin(), c.text.end());
        if (!c.ok) continue;
        EXPECT_EQ(text, c.stripped);
        EXPECT_EQ(literals, c.literals);
    }
}

TEST(ReaderPreprocess, EscapedNamesReadBackUnchanged) {
    const std::u16string_view names[] = {
        u"", u"plain", u"ends in \\", u"\\", u"\\\\", u"\"", u"\\\"", u"\"\\", u"say \"hi\"",
        u"a\\\"b\\\\\"c", u"C:\\path\\", u"\u00e9\u4e2d", u"// not a comment", u"/* nor this */",
    };
    for (std::u16string_view name : names) {
        std::u16string text = u"\"" + EscapeScriptName(name) + u"\"";
        std::vector<std::u16string> literals;
        ASSERT_TRUE(StripCommentsAndLiterals(text, literals));
        EXPECT_EQ(text, u"str0");
        ASSERT_EQ(literals.size(), 1u);
        EXPECT_EQ(literals[0], name);
    }
}

TEST(ReaderPreprocess, RandomNamesRoundTripAndLoseOnlyNulAndMark) {
    const std::u16string alphabet = {u'a', u'\\', u'"', u' ', u'/', u'*', char16_t(0xFEFF), char16_t(0)};
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        std::u16string name, expected;
        const int length = int(random() % 10);
        for (int i = 0; i < length; ++i) {
            const char16_t c = alphabet[random() % alphabet.size()];
            name += c;
            if (c != 0 && c != 0xFEFF) expected += c;
        }
        std::u16string text = u"x(\"" + EscapeScriptName(name) + u"\", \"second\")";
        std::vector<std::u16string> literals;
        ASSERT_TRUE(StripCommentsAndLiterals(text, literals));
        ASSERT_EQ(text, u"x(str0, str1)");
        ASSERT_EQ(literals, (std::vector<std::u16string>{expected, u"second"}));
    }
}

TEST(ReaderPreprocess, VersionDirective) {
    struct Case {
        std::u16string_view text;  // already lower-cased, as the step sees it
        bool ok;
        uint32_t version;
        std::u16string_view left;
    };
    const Case cases[] = {
        {u"a{}", true, 101000, u"a{}"},
        {u"x\n#define scriptversion 1.1.1\r\nb", true, 101001, u"x\n\nb"},
        {u"#define\tscriptversion\t1.1.0", true, 101000, u""},
        {u"#define scriptversion 1.1.1.7\n", true, 101001, u"\n"},
        {u"#define scriptversion 1..1.1", true, 101001, u""},
        {u"#define scriptversion 2.0.0", true, 200000, u""},
        {u"#define scriptversion 1.0.9", true, 100009, u""},
        {u"#define scriptversion 99999.99999.99999", true, 4294967295u, u""},  // saturates, never wraps
        {u"#define scriptversion 1.1", false, 0, u""},
        {u"#define version 1.1.1", false, 0, u""},
        {u"#define scriptversion 1.1.1a", false, 0, u""},
        {u"#define scriptversion", false, 0, u""},
        {u"#defines scriptversion 1.1.1", false, 0, u""},
    };
    for (const Case& c : cases) {
        std::u16string text(c.text);
        uint32_t version = 0;
        ASSERT_EQ(ReadVersionDirective(text, version), c.ok) << std::string(c.text.begin(), c.text.end());
        if (!c.ok) continue;
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(text, c.left);
    }
}

TEST(ReaderPreprocess, WholePreprocessingKeepsLiteralCaseOnly) {
    std::u16string text = u"\uFEFF#DEFINE ScriptVersion 1.1.1\r\nSetDeviceName ( ID 1 , \"My Desk\" ) ;\t// c";
    std::vector<std::u16string> literals;
    uint32_t version = 0;
    ASSERT_TRUE(Preprocess(text, literals, version));
    EXPECT_EQ(version, 101001u);
    EXPECT_EQ(text, u"setdevicename(id1,str0);");
    EXPECT_EQ(literals, (std::vector<std::u16string>{u"My Desk"}));
}

}  // namespace
}  // namespace silta
