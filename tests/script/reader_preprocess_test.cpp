// The preprocessing rules: the reference reader's steps against the rules as stated
// (comments and literals step by step, the version directive), and the fast reader
// against the reference on the same texts and against the writers' escaping.

#include <gtest/gtest.h>

#include <random>

#include "model/text/script_format.h"
#include "script/reader/script_parser.h"
#include "script/reader/script_version.h"
#include "script/reader/tokenized_script.h"
#include "tests/script/reader_compare.h"

namespace silta {
namespace {

using reader_compare::ReaderDifference;
using reference_reader::ReadVersionDirective;
using reference_reader::StripCommentsAndLiterals;

// The arguments of the one statement of "a(x){s(<arguments>);}", with their flags.
void ReadArguments(std::u16string_view arguments, std::vector<std::u16string>& read, std::vector<bool>& literal) {
    TokenizedScript tokens;
    uint32_t version = 0;
    // A fatal assertion returns from this helper only, not from the test; read is then still empty
    // and the caller's comparison fails as well. It also needs a void function, hence the output
    // parameters.
    ASSERT_TRUE(TokenizeScript(u"\uFEFFa(x){s(" + std::u16string(arguments) + u");}", tokens, version));
    ASSERT_EQ(tokens.StatementCount(), 1u);
    const StatementView s = tokens.Statement(0);
    for (size_t n = 0; n < s.Size(); ++n) {
        read.emplace_back(s.arguments[n]);
        literal.push_back(s.IsLiteral(n));
    }
}

constexpr auto npos = std::u16string::npos;

// The rule as stated: find the first comment start or quotation mark in the whole text,
// remove or replace it, and start again from the beginning.
std::u16string ReferenceUnescape(std::u16string s) {
    // Takes out the backslash before each quotation mark. After the erase p holds the mark itself,
    // so the search goes on behind it.
    for (size_t pos = 0, p; (p = s.find(u"\\\"", pos)) != npos; pos = p + 1) s.erase(p, 1);
    // Then one backslash of each pair goes. The one that stays is at p and is skipped, so it
    // cannot pair with the next: four become two. Together the passes turn \\\" into \\" and then
    // into \".
    for (size_t pos = 0, p; (p = s.find(u"\\\\", pos)) != npos; pos = p + 1) s.erase(p, 1);
    return s;
}

// Returns false for an open comment or literal, with text left half done, so text and literals may
// be compared only after true. The number in strN is the index in literals.
bool ReferenceStrip(std::u16string& text, std::vector<std::u16string>& literals) {
    while (true) {
        const size_t line = text.find(u"//"), block = text.find(u"/*"), quote = text.find(u'"');
        // npos is the largest size_t, so min gives npos only when neither kind of comment was
        // found.
        const size_t comment = std::min(line, block);
        if (comment == npos && quote == npos) return true;
        // The nearer marker wins. A comment start inside a literal lies behind its opening mark
        // and is gone once the literal is replaced; a mark inside a comment is erased with it.
        if (comment != npos && (quote == npos || comment < quote)) {
            if (comment == line) {
                const size_t lf = text.find(u'\n', comment);
                // The line feed stays, so the next line is not joined to this one. Without a line
                // feed the comment runs to the end of the text.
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
            // Counts the backslashes right before the mark. The loop needs no bound: at the latest
            // it stops at the opening mark, which is no backslash.
            size_t backslashes = 0;
            while (text[close - 1 - backslashes] == u'\\') ++backslashes;
            // An even number pairs off, so the mark closes the literal, as in "a\\". An odd one
            // escapes the mark, as in "x\"y", and the search goes on.
            if (backslashes % 2 == 0) break;
        }
        literals.push_back(ReferenceUnescape(text.substr(quote + 1, close - quote - 1)));
        // The literal is already in the list, so size() - 1 is its index and the first one becomes
        // str0.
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
        // An empty string means that the two readers agree. This runs before the skip below, so
        // they must agree on refused texts too.
        ASSERT_EQ(ReaderDifference(u"\uFEFFa(" + text + u"){}"), "") << std::string(text.begin(), text.end());
        ASSERT_EQ(StripCommentsAndLiterals(actual, actualLiterals), expectedOk) << std::string(text.begin(), text.end());
        // After a refusal the two texts may have been left at different stages, so only the result
        // is compared.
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
        EXPECT_EQ(ReaderDifference(u"\uFEFFa(x){s(" + text + u");}"), "") << std::string(c.text.begin(), c.text.end());
        ASSERT_EQ(StripCommentsAndLiterals(text, literals), c.ok) << std::string(c.text.begin(), c.text.end());
        if (!c.ok) continue;
        EXPECT_EQ(text, c.stripped);
        EXPECT_EQ(literals, c.literals);
    }
}

TEST(ReaderPreprocess, EscapedNamesReadBackUnchanged) {
    // Names that end in a backslash are the critical ones: written raw, that backslash would
    // escape the closing mark and leave the literal open.
    const std::u16string_view names[] = {
        u"", u"plain", u"ends in \\", u"\\", u"\\\\", u"\"", u"\\\"", u"\"\\", u"say \"hi\"",
        u"a\\\"b\\\\\"c", u"C:\\path\\", u"\u00e9\u4e2d", u"// not a comment", u"/* nor this */",
    };
    for (std::u16string_view name : names) {
        std::vector<std::u16string> read;
        std::vector<bool> literal;
        // The bare second argument comes back lower-cased and without the flag, so kept capitals
        // and flag belong to the literal. It also shows that the literal ended at its own closing
        // mark.
        ReadArguments(u"\"" + EscapeScriptName(name) + u"\", Bare", read, literal);
        EXPECT_EQ(read, (std::vector<std::u16string>{std::u16string(name), u"bare"}));
        EXPECT_EQ(literal, (std::vector<bool>{true, false}));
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
            // A NUL would end the script inside the literal and a second mark would have the whole
            // text refused, so the escaping has to drop both.
            if (c != 0 && c != 0xFEFF) expected += c;
        }
        std::vector<std::u16string> read;
        std::vector<bool> literal;
        ReadArguments(u"\"" + EscapeScriptName(name) + u"\", \"second\"", read, literal);
        ASSERT_EQ(read, (std::vector<std::u16string>{expected, u"second"}));
    }
}

TEST(ReaderPreprocess, VersionDirective) {
    struct Case {
        std::u16string_view text;  // already lower-cased, as the step sees it
        bool ok;
        uint32_t version;
        std::u16string_view left;
    };
    // left shows that the directive goes from its # up to the line feed, which stays; a carriage
    // return goes with it. 99999.99999.99999 would come to 10099998999, above 2^32 - 1, so the
    // version stops there.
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
        // The fast reader on the same line in a script: the version is written even
        // where the text left behind does not parse, and only then.
        TokenizedScript tokens;
        uint32_t tokensVersion = 7;
        const std::u16string script = u"\uFEFF" + std::u16string(c.text) + u"\nb(y){}";
        EXPECT_EQ(ReaderDifference(script), "") << std::string(c.text.begin(), c.text.end());
        (void)TokenizeScript(script, tokens, tokensVersion);
        // The first case, a{}, has a header without parentheses and does not parse, yet its
        // version must be 101000.
        EXPECT_EQ(tokensVersion, c.ok ? c.version : 7u) << std::string(c.text.begin(), c.text.end());
        if (!c.ok) continue;
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(text, c.left);
    }
}

TEST(ReaderPreprocess, VersionLinesGiveTheirValues) {
    // The reference reader reads the line as the fast one does: these values are the
    // only check of the number itself. Each line alone (folded, as the first pass leaves
    // it) and as the directive of a script.
    struct Case {
        std::u16string_view line;
        bool ok;
        uint32_t version;
    };
    // With a * 100000 + b * 1000 + c, 01.002.0003 gives 102003, and 1.1000.0 gives 1100000, the
    // same as 11.0.0. 42949.67.295 is exactly 2^32 - 1; one more would wrap to 0. Where a carriage
    // return stands before the 5 it drops out, so the last field is 15. Empty fields between dots
    // are skipped.
    const Case cases[] = {
        {u"#define scriptversion 1.1.1", true, 101001},
        {u"#DEFINE ScriptVersion 1.0.9", true, 100009},
        {u"#define SCRIPTVERSION 2.0.0", true, 200000},
        {u"#define scriptversion 0.0.0", true, 0},
        {u"#define scriptversion 01.002.0003", true, 102003},
        {u"#define scriptversion 1.1000.0", true, 1100000},  // a field may run into the next
        {u"#define scriptversion 1.1.1.7", true, 101001},
        {u"#define scriptversion 1..1.1", true, 101001},
        {u"#define scriptversion .1.2.3.", true, 102003},
        {u"#define\tscriptversion\t1.1.0\t", true, 101000},
        {u"#define   scriptversion   1.1.1   later words", true, 101001},
        {u"#define#scriptversion 1.1.1", true, 101001},
        {u"#define scriptversion 1.1.1\r", true, 101001},
        {u"#define scriptversion 1.1.1\r5", true, 101015},  // a carriage return inside goes
        {u"#define scriptversion 42949.67.295", true, 4294967295u},
        {u"#define scriptversion 42949.67.296", true, 4294967295u},  // saturates, never wraps
        {u"#define scriptversion 0.0.99999999999999999999", true, 4294967295u},
        {u"#define scriptversion 1.1", false, 0},
        {u"#define scriptversion 1", false, 0},
        {u"#define scriptversion ...", false, 0},
        {u"#define scriptversion", false, 0},
        {u"#define scriptversion -1.1.1", false, 0},
        {u"#define scriptversion 1.1.b", false, 0},
        {u"#define scriptversion 1.1.1a", false, 0},
        {u"#define scriptversion \"1.1.1\"", false, 0},
        {u"#define version 1.1.1", false, 0},
        {u"#define scriptversion1.1.1", false, 0},
        {u"#definescriptversion 1.1.1", false, 0},
        {u"#defines scriptversion 1.1.1", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line.begin(), c.line.end()));
        std::u16string folded(c.line);
        // ReadVersionLine is given folded text here; the whole scripts below keep the capitals of
        // the line, since the readers fold it themselves.
        reference_reader::LowerCaseAscii(folded);
        uint32_t version = 7;
        EXPECT_EQ(ReadVersionLine(folded, version), c.ok);
        EXPECT_EQ(version, c.ok ? c.version : 7u);

        // The block is valid, so the version line alone decides whether the script is accepted.
        const std::u16string script = u"\uFEFF" + std::u16string(c.line) + u"\na(x){ s(1); }";
        TokenizedScript tokens;
        uint32_t tokensVersion = 7;
        EXPECT_EQ(TokenizeScript(script, tokens, tokensVersion), c.ok);
        EXPECT_EQ(tokensVersion, c.ok ? c.version : 7u);
        ParsedScript parsed;
        uint32_t parsedVersion = 7;
        EXPECT_EQ(ParseScript(script, parsed, parsedVersion), c.ok);
        EXPECT_EQ(parsedVersion, c.ok ? c.version : 7u);
    }
}

TEST(ReaderPreprocess, WholePreprocessingKeepsLiteralCaseOnly) {
    // Capitals, blanks, the tab and the comment outside the literal all go, and the directive is
    // recognized in capitals too; "My Desk" keeps its capitals and its blank.
    const std::u16string_view text =
        u"\uFEFF#DEFINE ScriptVersion 1.1.1\r\nB(X){SetDeviceName ( ID 1 , \"My Desk\" ) ;\t// c\n}";
    TokenizedScript tokens;
    uint32_t version = 0;
    ASSERT_TRUE(TokenizeScript(text, tokens, version));
    EXPECT_EQ(version, 101001u);
    ASSERT_EQ(tokens.StatementCount(), 1u);
    const StatementView s = tokens.Statement(0);
    EXPECT_EQ(tokens.Header(0).name, u"b");
    EXPECT_EQ(s.name, u"setdevicename");
    ASSERT_EQ(s.Size(), 2u);
    EXPECT_EQ(s.arguments[0], u"id1");
    EXPECT_EQ(s.arguments[1], u"My Desk");
    EXPECT_TRUE(s.IsLiteral(1));
}

}  // namespace
}  // namespace silta
