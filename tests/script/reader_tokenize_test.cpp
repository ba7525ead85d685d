// The one-pass reader against the straightforward reference reader: a table of texts
// for every quirk of the language, real scripts from the writers, and random texts over
// the characters that matter. ParseScript and TokenizeScript must both equal it.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "bench/largest_network.h"
#include "model/text/script_format.h"
#include "script/reader/tokenize_steps.h"
#include "script/writers/script_file_frames.h"
#include "tests/script/reader_compare.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using namespace std::literals;
using reader_compare::ReaderDifference;
using test::Narrow;

// The differential cases run with the 16-byte vector steps, and with the plain loops
// that processors without them take.
using script_tokenizing::VectorSteps;
class ReaderTokenizeSteps : public testing::TestWithParam<VectorSteps> {
protected:
    void SetUp() override { script_tokenizing::LimitVectorSteps(GetParam()); }
    void TearDown() override { script_tokenizing::LimitVectorSteps(VectorSteps::kNarrow); }
};

INSTANTIATE_TEST_SUITE_P(ReaderTokenize, ReaderTokenizeSteps,
                         testing::Values(VectorSteps::kNarrow, VectorSteps::kNone),
                         [](const testing::TestParamInfo<VectorSteps>& info) {
                             return info.param == VectorSteps::kNarrow ? "NarrowSteps" : "PlainLoops";
                         });

TEST_P(ReaderTokenizeSteps, QuirksReadAsTheReferenceReads) {
    const std::u16string_view texts[] = {
        // NUL and byte-order mark.
        u"\uFEFFa(x){}\0b(y){"sv,
        u"\uFEFFa(\"x\0\"){}"sv,
        u"\uFEFFa(x){}//c\0\nb(y){}"sv,
        u"\uFEFFa(x){}/*\0*/"sv,
        u"a(x){}\0\uFEFF"sv,
        u"\uFEFFa(x){}\0\uFEFF"sv,
        u"",
        u"\uFEFF",
        u"a(x){}",
        u"\uFEFFa(x){}\uFEFF",
        u"a(x\uFEFF){}",
        u"a(\"x\uFEFFy\"){}",
        u"/\uFEFF/ c\na(x){}",
        u"/\uFEFF* c */a(x){}",
        u"#de\uFEFFfine scriptversion 2.0.0\na(x){}",
        u"\uFEFFa(x){} // \uFEFF",
        u"\uFEFFa(\"\uFEFF\"){}",
        u"\uFEFFa(x){} /* \uFEFF */",
        // Comments.
        u"\uFEFFa(x){ s(1); // t(2);\n u(3); }",
        u"\uFEFF/*/a(x){}",
        u"\uFEFF/**/a(x){}",
        u"\uFEFF/*/*/a(x){}",
        u"\uFEFFa(x){ /* s(1); }",
        u"\uFEFFa(x){ s(1); }/",
        u"\uFEFFa(x){ s(1/2); }",
        u"\uFEFFa(x){ s(1); }//",
        u"\uFEFFa(x){ s(1); }/*",
        u"\uFEFFa(x){ s(1 /**/ 2, 3//\n); }",
        // Literals and their escapes.
        u"\uFEFFa(\"x\\\\\"){}",
        u"\uFEFFa(\"x\\\"y\"){}",
        u"\uFEFFa(\"x\\\"){}",
        u"\uFEFFa(\"\\x\\\\y\\\\\\\"z\"){}",
        u"\uFEFFa(\"//\", \"/*\", \"*/\"){}",
        u"\uFEFFa(\"\"){}",
        u"\uFEFFa(\"\\",
        u"\uFEFFa(\"x\"\"y\"){}",
        u"\uFEFFa(\"Mixed Case\", Mixed Case){}",
        u"\uFEFFa(\"x\"5){}",
        u"\uFEFFa(q\"x\"){}",
        // Placeholders written by hand.
        u"\uFEFFa(\"x\", str){}",
        u"\uFEFFa(\"x\", \"y\"){ s(str1, STR0, str01, str2); }",
        u"\uFEFFa(\"x\"){ s(str1); }",
        u"\uFEFFa(\"x\"){ s(str99999999999999999999999); }",
        u"\uFEFFa(\"x\"){ s(str0a, strx, st, s tr0); }",
        u"\uFEFFstr0(\"x\"){ str0(str0); }",
        u"\uFEFFa(str1, \"x\", \"y\", str1){ s(\"a\") \"b\", \"c\"; t(\"d\"\"e\", str4); }",
        // A hand-written name where the dropped directive line had a placeholder.
        u"\uFEFF#define scriptversion 1.1.1 \"x\"\na(bbbbbbbbbbbbbbbbbbbbbbbbb,strq){}",
        u"\uFEFF#q \"x\" \"y\" \na(strq, str1){}",
        // Letter case.
        u"\uFEFFABC(XyZ){ \u00C9T\u00C9(Q); }",
        // Version directive.
        u"\uFEFF#define SCRIPTVERSION 1.1.1\r\na(x){}",
        u"\uFEFF#DEFINE ScriptVersion 1.0.9\na(x){}",
        u"\uFEFF#de/**/fine scriptversion 2.0.0\na(x){}",
        u"\uFEFF#de fine scriptversion 2.0.0\na(x){}",
        u"\uFEFF# define scriptversion 2.0.0\na(x){}",
        u"\uFEFF#define scriptversion 1.1\na(x){}",
        u"\uFEFF#define scriptversion \"1.1.1\"\na(x){}",
        u"\uFEFF#define scriptversion 1.1.1 \"lit\"\na(str0){}",
        u"\uFEFF#define scriptversion 1.1.1 /*\n*/ a(x){}\nb(y){}",
        u"\uFEFF#define /*\n*/ scriptversion 1.1.1\na(x){}",
        u"\uFEFF#define scriptversion 1.1.1 // note\na(x){}",
        u"\uFEFF#define scriptversion 1.1.1",
        u"\uFEFF#define\r\na(x){}",
        u"\uFEFF#define#scriptversion 1.1.1\na(x){}",
        u"\uFEFF##define scriptversion 1.1.1\na(x){}",
        u"\uFEFF#define\tscriptversion\t1.1.1\r\t\na(x){}",
        u"\uFEFF#define scriptversion 1.1.1\r5\na(x){}",
        u"\uFEFF#define scriptversion 1..1.1\na(x){}",
        u"\uFEFF#define scriptversion 99999.99999.99999\na(x){}",
        u"\uFEFFa(x){} #define scriptversion 2.0.0\nb(y){}",
        u"\uFEFFa(#x){}\n#define scriptversion 2.0.0\nb(y){}",
        u"\uFEFFa(#x){} # #define scriptversion 2.0.0\nb(y){}",
        u"\uFEFF#define scriptversion 2.0.0\n#define scriptversion 3.0.0\na(x){}",
        u"\uFEFF#define scriptversion 2.0.0\na(#define){}",
        u"\uFEFF\"#define scriptversion 2.0.0\"\na(x){}",
        u"\uFEFF/*#define scriptversion 2.0.0*/\na(x){}",
        u"\uFEFF//#define scriptversion 2.0.0\na(x){}",
        u"\uFEFF#define scriptversion 2.0.0 /* open\na(x){}",
        u"\uFEFF#",
        u"\uFEFFa(x){}#",
        // Blocks, statements, names, arguments.
        u"\uFEFFa(x){ b(y); { c(z); } d(w){ e(v); }",
        u"\uFEFFa(x){ s(1); } } b(y){ }",
        u"\uFEFFa(x){ s(1); } }",
        u"\uFEFFa(x){ s(1); s(2) }",
        u"\uFEFFa(x){ s(1);; }",
        u"\uFEFFa(x){; }",
        u"\uFEFFa(x){ s(1);",
        u"\uFEFFa(x){ } trailing words (",
        u"\uFEFFa(x)junk{ s(1)junk; }",
        u"\uFEFFa(x){ } b c(y){ }",
        u"\uFEFFa;b(x){ s;t(1); }",
        u"\uFEFFa,b(x){ s,t(1); }",
        u"\uFEFFa((x),y){ s((1),(2)); }",
        u"\uFEFFa(x){ s(a,b)c,d; }",
        u"\uFEFFa(x){ s(a)b); }",
        u"\uFEFFa(x){ s(); }",
        u"\uFEFFa(x){ s(,a); }",
        u"\uFEFFa(x){ s(a,); }",
        u"\uFEFFa(x){ s)(a; }",
        u"\uFEFFa(x){ s(a; }",
        u"\uFEFFblock{}",
        u"\uFEFF(x){}",
        u"\uFEFFa(){}",
        u"\uFEFF}a(x){}",
        u"\uFEFF{}",
        u"\uFEFFa(x){}{}",
        u"\uFEFFa(x){ s(1); }b(y){ t(2);; }",
        u"\uFEFF a ( x ) \r\n{\t s ( 1 , 2 ) ; \r\n}\r\n",
        // Whole files as the writers frame them.
        u"\uFEFF/*   Siltavox configuration script   */\r\n\r\n#define SCRIPTVERSION 1.1.1\r\n\r\ndefault "
        u"Configuration(\"Siltavox\")\r\n{\r\n   //   Configration\r\n   SetDevice(ID 1, KW57);\r\n}\r\n",
        u"\uFEFF/*   Siltavox macro script   */\r\n\r\n#define SCRIPTVERSION 1.1.0\r\n\r\nMacroConfiguration("
        u"\"Siltavox\")\r\n{\r\n}\r\n\r\nMacro(\"Go \\\"Live\\\"\", 3, True)\r\n{\r\n   SetDevice(ID 1, KW57);\r\n}\r\n",
    };
    TokenizedScript reused;
    for (std::u16string_view text : texts) EXPECT_EQ(ReaderDifference(text, &reused), "") << Narrow(text);
}

TEST_P(ReaderTokenizeSteps, WrittenScriptsReadAsTheReferenceReads) {
    // A whole device's configuration, every name with quotes and backslashes, long enough
    // for the vector paths; then the same with a comment and literal on every line.
    const auto network = bench::BuildLargestNetwork(1, u"Stage \"box\" \\ left", u"ID%u \"Ch\" %04d");
    ASSERT_TRUE(network);
    std::u16string text;
    WriteConfigurationScript(*network, ConfigurationScriptHeader::kClient, text);
    ASSERT_GT(text.size(), 10000u);
    EXPECT_EQ(ReaderDifference(text), "");

    std::u16string commented = u"\uFEFF#define SCRIPTVERSION 1.1.1\r\ndefault Configuration(\"Big\")\r\n{";
    for (int i = 0; i < 3000; ++i) {
        const std::string n = std::to_string(i);
        const std::u16string number(n.begin(), n.end());
        commented += u"\r\n   // channel " + number + u" /* \"quoted\" */\r\n   SetChannelName(ID 1, In " + number +
                     u", \"Name \\\"" + number + u"\\\" \\\\ end\");";
    }
    commented += u"\r\n}\r\n";
    EXPECT_EQ(ReaderDifference(commented), "");
}

TEST_P(ReaderTokenizeSteps, RandomTextsReadAsTheReferenceReads) {
    // Short texts built from the pieces that steer the reader, so that every pair of
    // them meets; longer ones pass the sixteen-unit paths.
    const std::u16string_view pieces[] = {
        u"/", u"*", u"\"", u"\\", u"\n", u"\r", u" ", u"\t", u"(", u")", u",", u";", u"{", u"}", u"#",
        u"a", u"A", u"Z", u"@", u"[", u"s", u"str", u"STR1", u"0", u"\uFEFF", u"\0"sv, u"#define scriptversion 1.1.1",
        u"#define", u"a(x){", u"s(1,\"q\");", u"}", u"\u00e9",
    };
    std::mt19937 random(20250611);
    TokenizedScript reused;
    for (int round = 0; round < 40000; ++round) {
        std::u16string text = random() % 8 ? u"\uFEFF" : u"";
        const int count = int(random() % (round % 10 == 0 ? 60 : 14));
        for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
        const std::string difference = ReaderDifference(text, &reused);
        ASSERT_EQ(difference, "") << Narrow(text);
    }
}

TEST_P(ReaderTokenizeSteps, VectorPathEdgesReadAsTheReferenceReads) {
    std::vector<std::u16string> texts;
    // Escapes, the closing mark, a U+0000 and a second mark at every lane of the eight-
    // and sixteen-unit steps and into the next steps, each literal also cut off at the
    // end of the text. Runs of backslashes end on each side of a step's last lane.
    for (std::u16string_view stop : {u"\\\""sv, u"\\\\"sv, u"\\x"sv, u"\""sv, u"\0"sv, u"\uFEFF"sv, u"\\\\\\\""sv,
                                     u"\\\\\\\\\""sv, u"\\\\\\\\\\\""sv}) {
        for (size_t lead = 0; lead < 70; ++lead) {
            const std::u16string literal = u"\"" + std::u16string(lead, u'q') + std::u16string(stop) + u"tail\"";
            texts.push_back(u"\uFEFFa(x){ s(" + literal + u", " + literal + u"); }");
            texts.push_back(u"\uFEFFa(x){ s(" + literal.substr(0, literal.size() - 1));
        }
    }
    // Placeholders whose count carries a digit, named bare and glued to digits or names.
    std::u16string many = u"\uFEFFa(x){";
    for (int i = 0; i < 120; ++i) many += u" s(\"v" + std::u16string(size_t(i % 7), u'w') + u"\", str9, str10);";
    many += u" t(str99, STR100, str119, \"y\"5, n\"z\"m); u(str120); }";
    texts.push_back(many);
    // More tokens than the first guess of room holds.
    std::u16string wide = u"\uFEFFa(x){ s(";
    for (int i = 0; i < 5000; ++i) wide += u"b,";
    texts.push_back(wide + u"c)d,e,f; }");
    TokenizedScript reused;
    for (const std::u16string& text : texts) EXPECT_EQ(ReaderDifference(text, &reused), "") << Narrow(text);
}

TEST_P(ReaderTokenizeSteps, StatementWindowEdgesReadAsTheReferenceReads) {
    // A statement is read at once where its "(", ")" and ";" are its first structure
    // characters but commas and stand within 56 units; else a character at a time. Each
    // shape at lengths across that bound ("@" stands for the padding), starting at offsets
    // all round a 64-unit word, between two ordinary statements.
    const std::u16string_view shapes[] = {
        u"s(@,b);",      u"s(@)x,y;",    u"s(b,@;",         u"s,t(@,b);",   u"s)(@);",
        u"s((@),b);",    u"s(@)b);",     u"(@,b);",         u"s(@,);",      u"s(,@);",
        u"s(@,str0);",   u"s(@,str9);",  u"s(@,\"l\",str1);", u"s(@,b) }",    u"s(@,{);",
        u"s(@,b)c;d(e);", u"s(@,a,b,c,d,e,f,g,h,i,j,k,l,m,n);",
    };
    std::vector<std::u16string> texts;
    for (std::u16string_view shape : shapes) {
        const size_t at = shape.find(u'@');
        for (size_t pad = 0; pad < 64; pad += pad < 36 ? 12 : 1) {
            const std::u16string statement =
                std::u16string(shape.substr(0, at)) + std::u16string(pad, u'p') + std::u16string(shape.substr(at + 1));
            for (size_t shift : {0, 1, 2, 3, 4, 5, 6, 7, 8, 31, 55, 56, 57, 63}) {
                texts.push_back(u"\uFEFFa" + std::u16string(shift, u'h') + u"(\"k\"){ t(1, \"m\"); " + statement +
                                u" u(2,3); }");
            }
        }
    }
    // Statements of many lengths over several chunks of words.
    std::u16string chunks = u"\uFEFFa(x){";
    for (size_t i = 0; i < 900; ++i) {
        chunks += u" s" + std::u16string(i % 13, u'n') + u"(" + std::u16string(i % 50, u'v') + u",w" +
                  (i % 3 ? u"" : u",\"l\"") + u");";
    }
    texts.push_back(chunks + u" }");
    TokenizedScript reused;
    for (const std::u16string& text : texts) EXPECT_EQ(ReaderDifference(text, &reused), "") << Narrow(text);
}

TEST_P(ReaderTokenizeSteps, UnitsOfEveryClassAtEveryLane) {
    // The vector steps classify units saturated to a byte: units above 0x7F must take no
    // ASCII unit's part, those from 0xFF80 (which saturate to bytes from 0x80) included.
    // Each unit at every lane of a 64-unit stretch, in an argument and in a literal.
    const char16_t ascii[] = {u' ', u'\t', u'\r', u'\n', u'A', u'Z', u'@', u'[', u'`', u'{', u'}', u'/', u'#', u',',
                              u')', u';', u'"', u'\\', 0};
    std::vector<char16_t> units = {0x7F, 0x80, 0xC9, 0xFF, 0x100, 0x128, 0x12C, 0x13B, 0x17D, 0x7FFF, 0x8000,
                                   0xFF28, 0xFFFF};
    for (char16_t unit : ascii) {
        if (unit != u'"' && unit != u'\\' && unit != 0) units.push_back(unit);
        units.push_back(char16_t(0xFF80 | unit));
    }
    std::vector<std::u16string> texts;
    for (char16_t unit : units) {
        for (size_t lane = 0; lane < 64; ++lane) {
            const std::u16string stretch = std::u16string(lane, u'p') + unit + std::u16string(63 - lane, u'P');
            texts.push_back(u"\uFEFFa(x){ s(" + stretch + u", b); t(\"" + stretch + u"\"); }");
        }
    }
    TokenizedScript reused;
    for (const std::u16string& text : texts) EXPECT_EQ(ReaderDifference(text, &reused), "") << Narrow(text);
}

TEST(ReaderTokenize, ViewsSurviveMovesOfSmallAndLargeScripts) {
    const std::u16string large = u"\uFEFFa(\"" + std::u16string(1000, u'x') + u"\"){ s(" +
                                 std::u16string(1000, u'y') + u"); }";
    for (std::u16string_view text : {u"\uFEFFa(\"l\"){s(b);}"sv, std::u16string_view(large)}) {
        TokenizedScript first;
        uint32_t version = 0;
        ASSERT_TRUE(TokenizeScript(text, first, version));
        TokenizedScript second(std::move(first));
        TokenizedScript third;
        third = std::move(second);
        ASSERT_EQ(third.BlockCount(), 1u);
        const StatementView header = third.Header(0);
        ASSERT_EQ(header.Size(), 1u);
        EXPECT_TRUE(header.IsLiteral(0));
        EXPECT_FALSE(header.IsLiteral(1));  // past the end: no flag
        EXPECT_EQ(header.arguments[0], text.size() > 100 ? std::u16string(1000, u'x') : u"l");
        ASSERT_EQ(third.StatementCount(), 1u);
        EXPECT_EQ(third.Statement(0).name, u"s");
        EXPECT_FALSE(third.Statement(0).IsLiteral(0));
        // The objects moved from are empty and read again.
        EXPECT_EQ(first.BlockCount(), 0u);
        EXPECT_EQ(second.StatementCount(), 0u);
        ASSERT_TRUE(TokenizeScript(text, first, version));
        ASSERT_EQ(first.BlockCount(), 1u);
        EXPECT_EQ(first.Header(0).arguments[0], third.Header(0).arguments[0]);
        EXPECT_EQ(first.Statement(0).arguments[0], third.Statement(0).arguments[0]);
    }
}

TEST(ReaderTokenize, ReplacesWhatTheOutputHeld) {
    TokenizedScript tokens;
    uint32_t version = 0;
    ASSERT_TRUE(TokenizeScript(u"\uFEFFa(x){s(1);}b(y){}", tokens, version));
    ASSERT_EQ(tokens.BlockCount(), 2u);
    ASSERT_TRUE(TokenizeScript(u"\uFEFFc(z){}", tokens, version));
    ASSERT_EQ(tokens.BlockCount(), 1u);
    EXPECT_EQ(tokens.StatementCount(), 0u);
    EXPECT_EQ(tokens.Header(0).name, u"c");
    EXPECT_FALSE(TokenizeScript(u"no mark", tokens, version));
    EXPECT_EQ(tokens.BlockCount(), 0u);
}

}  // namespace
}  // namespace silta
