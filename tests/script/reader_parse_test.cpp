// The reader on whole scripts: a corpus of small texts with the exact outcome of each,
// the statements it makes, and a large script read in one pass.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <functional>

#include "script/args/arg_types.h"
#include "script/reader/script_parser.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using namespace std::literals;

using test::Narrow;

// "name(a|b){s(x|y);t(z);}" for each block; literal contents appear as they are.
std::u16string Dump(const ParsedScript& script) {
    // The separator goes before each item but the first, so no arguments and one empty literal
    // both dump as "()"; only the argument count in Read tells them apart.
    auto join = [](const std::vector<std::u16string>& args) {
        std::u16string out;
        for (size_t i = 0; i < args.size(); ++i) out += (i ? u"|" : u"") + args[i];
        return out;
    };
    std::u16string out;
    for (const ScriptBlock& b : script.blocks) {
        out += b.name + u"(" + join(b.headerArguments) + u"){";
        for (const ScriptStatement& s : b.statements) out += s.name + u"(" + join(s.arguments) + u");";
        out += u"}";
    }
    return out;
}

// What a statement needs to compile, for the few commands the corpus uses: the reader
// knows no command, so unknown keywords and wrong arguments pass it and are refused
// when the statement is checked against its argument types.
using TypeMaker = std::function<std::shared_ptr<CArgType>()>;
// Gives a maker instead of an object, so the static table holds no argument objects and each check
// runs on a new one.
template <typename T>
TypeMaker Type() {
    return [] { return std::make_unique<T>(); };
}

// Keys are in the form the reader gives names, lower-case without blanks, because Read looks
// statements up by the name as read. The table is built at the first call and shared afterwards.
const std::map<std::u16string, std::vector<TypeMaker>>& Signatures() {
    static const std::map<std::u16string, std::vector<TypeMaker>> table = {
        {u"setsystemsetup",
         {Type<CArgTypeFibreSpeed>(), Type<CArgTypeFrequency>(), Type<CArgTypeByte>(), Type<CArgTypeBool>(),
          Type<CArgTypeBool>()}},
        {u"setdevice", {Type<CArgTypeDevice>(), Type<CArgTypeDeviceType>()}},
        {u"setdevicename", {Type<CArgTypeDevice>(), Type<CArgTypeString>()}},
        {u"setconfigurationname", {Type<CArgTypeString>()}},
        {u"setchannelaudiooutputmap",
         {Type<CArgTypeDevice>(), Type<CArgTypeOutput>(), Type<CArgTypeDevice>(), Type<CArgTypeInput>()}},
    };
    return table;
}

// The order follows the checks in Read: parsing, then for each statement its name, count and
// arguments.
enum class Outcome { kParseError, kUnknownCommand, kWrongCount, kWrongArgument, kAccepted };

// Parses the text, then checks statements in file order and returns at the first one that fails.
// script holds the whole parsed result even then, which is why the corpus can compare blocks for a
// refused statement. A script without statements is accepted.
Outcome Read(std::u16string_view text, ParsedScript& script, uint32_t& version) {
    if (!ParseScript(text, script, version)) return Outcome::kParseError;
    for (const ScriptBlock& b : script.blocks) {
        for (const ScriptStatement& s : b.statements) {
            const auto found = Signatures().find(s.name);
            if (found == Signatures().end()) return Outcome::kUnknownCommand;
            // The count is compared before the arguments, because the loop below uses the argument
            // index on the signature as well.
            if (found->second.size() != s.arguments.size()) return Outcome::kWrongCount;
            for (size_t i = 0; i < s.arguments.size(); ++i)
                if (!found->second[i]()->Check(s.arguments[i])) return Outcome::kWrongArgument;
        }
    }
    return Outcome::kAccepted;
}

// One text with its expected result. blocks and version are compared only when the text parsed, so
// rows with a parse error leave blocks empty and the default version has no effect there.
struct CorpusCase {
    const char* what;
    std::u16string_view text;
    Outcome outcome;
    std::u16string_view blocks;  // Dump of the result when it parsed
    // 101000 stands for 1.1.0, the version of a script without a directive; the configuration
    // frame row, with 1.1.1, expects 101001.
    uint32_t version = 101000;
};

const CorpusCase kCorpus[] = {
    // Byte-order mark.
    {"no mark", u"default Configuration(\"S\")\r\n{\r\n   SetDevice(ID 1, KW57);\r\n}\r\n", Outcome::kParseError, u""},
    {"two marks (two files joined)", u"\uFEFFa(x){}\uFEFFb(y){}", Outcome::kParseError, u""},
    {"mark in the middle", u"a(x){\uFEFF}", Outcome::kAccepted, u"a(x){}"},
    // Version directive.
    {"configuration frame", u"\uFEFF/*   Siltavox configuration script   */\r\n\r\n#define SCRIPTVERSION 1.1.1"
                            u"\r\n\r\ndefault Configuration(\"Siltavox\")\r\n{\r\n   //   Configration"
                            u"\r\n   SetDevice(ID 1, KW57);\r\n}\r\n",
     Outcome::kAccepted, u"defaultconfiguration(Siltavox){setdevice(id1|kw57);}", 101001},
    {"two-number version", u"\uFEFF#define SCRIPTVERSION 1.1\na(x){}", Outcome::kParseError, u""},
    {"other word for the version", u"\uFEFF#define SCRIPTVER 1.1.1\na(x){}", Outcome::kParseError, u""},
    {"letters in the version", u"\uFEFF#define SCRIPTVERSION 1.1.b\na(x){}", Outcome::kParseError, u""},
    {"version in quotes", u"\uFEFF#define SCRIPTVERSION \"1.1.1\"\na(x){}", Outcome::kParseError, u""},
    {"directive in a comment is no directive", u"\uFEFF// #define SCRIPTVERSION 9.9.9\na(x){}", Outcome::kAccepted,
     u"a(x){}"},
    // Unterminated comment or literal.
    {"open comment", u"\uFEFFa(x){ /* SetDevice(ID 1, KW57); }", Outcome::kParseError, u""},
    {"open literal", u"\uFEFFa(x){ SetDeviceName(ID 1, \"Desk); }", Outcome::kParseError, u""},
    {"literal closed by an escaped mark only", u"\uFEFFa(x){ SetDeviceName(ID 1, \"Desk\\\"); }",
     Outcome::kParseError, u""},
    // Blocks, statements, names, arguments.
    {"block without end", u"\uFEFFa(x){ SetDevice(ID 1, KW57);", Outcome::kParseError, u""},
    {"header without parenthesis", u"\uFEFFblock{}", Outcome::kParseError, u""},
    {"header without name", u"\uFEFF(x){}", Outcome::kParseError, u""},
    {"header with empty parentheses", u"\uFEFFa(){}", Outcome::kParseError, u""},
    {"missing closing parenthesis", u"\uFEFFa(x){ SetDevice(ID 1, KW57; }", Outcome::kParseError, u""},
    {"empty argument", u"\uFEFFa(x){ SetDevice(ID 1,, KW57); }", Outcome::kParseError, u""},
    {"empty statement", u"\uFEFFa(x){ SetDevice(ID 1, KW57);; }", Outcome::kParseError, u""},
    {"statement right after the brace is empty", u"\uFEFFa(x){; }", Outcome::kParseError, u""},
    {"placeholder naming no literal", u"\uFEFFa(x){ SetDeviceName(ID 1, str3); }", Outcome::kParseError, u""},
    {"brace inside a block fails at the next block", u"\uFEFFa(x){ b(y); { c(z); } d(w){ e(v); }",
     Outcome::kParseError, u""},
    {"closing brace before the next block", u"\uFEFFa(x){ SetDevice(ID 1, KW57); } } b(y){ }", Outcome::kParseError,
     u""},
    // Unknown keyword, wrong count, wrong argument: the reader accepts, the check refuses.
    {"unknown keyword", u"\uFEFFa(x){ SetDeviceColour(ID 1, KW57); }", Outcome::kUnknownCommand,
     u"a(x){setdevicecolour(id1|kw57);}"},
    {"too few arguments", u"\uFEFFa(x){ SetDevice(ID 1); }", Outcome::kWrongCount, u"a(x){setdevice(id1);}"},
    {"too many arguments", u"\uFEFFa(x){ SetDevice(ID 1, KW57, KW57); }", Outcome::kWrongCount,
     u"a(x){setdevice(id1|kw57|kw57);}"},
    {"model that does not exist", u"\uFEFFa(x){ SetDevice(ID 1, KW58); }", Outcome::kWrongArgument,
     u"a(x){setdevice(id1|kw58);}"},
    {"keyword in quotes keeps its capitals", u"\uFEFFa(x){ SetDevice(ID 1, \"KW57\"); }", Outcome::kWrongArgument,
     u"a(x){setdevice(id1|KW57);}"},
    {"device without number", u"\uFEFFa(x){ SetDevice(ID, KW57); }", Outcome::kWrongArgument,
     u"a(x){setdevice(id|kw57);}"},
    {"sample rate without its decimals", u"\uFEFFa(x){ SetSystemSetup(1 Gb, 176 kHz, 64, On, Off); }",
     Outcome::kWrongArgument, u"a(x){setsystemsetup(1gb|176khz|64|on|off);}"},
    // Accepted forms.
    {"blanks and case do not matter", u"\uFEFFa(x){ SetDevice ( ID 1 , KW57 ) ;\r\n\tsetdevice(id1,kw57); }",
     Outcome::kAccepted, u"a(x){setdevice(id1|kw57);setdevice(id1|kw57);}"},
    {"words joined by the reader", u"\uFEFFa(x){ SetSystemSetup(1 Gb, 176.4 kHz, 64, On, Off); }", Outcome::kAccepted,
     u"a(x){setsystemsetup(1gb|176.4khz|64|on|off);}"},
    {"literal keeps case and blanks", u"\uFEFFa(x){ SetDeviceName(ID 1, \"Front Of House\"); }", Outcome::kAccepted,
     u"a(x){setdevicename(id1|Front Of House);}"},
    {"escapes in literals", u"\uFEFFa(x){ SetDeviceName(ID 1, \"a\\\\\"); SetDeviceName(ID 2, \"x\\\"y\"); }",
     Outcome::kAccepted, u"a(x){setdevicename(id1|a\\);setdevicename(id2|x\"y);}"},
    {"comment markers inside a literal", u"\uFEFFa(x){ SetDeviceName(ID 1, \"//one /*two*/\"); }", Outcome::kAccepted,
     u"a(x){setdevicename(id1|//one /*two*/);}"},
    {"quotation mark inside a comment", u"\uFEFFa(x){ // say \"hi\r\n SetDevice(ID 1, KW57); /* \" */ }",
     Outcome::kAccepted, u"a(x){setdevice(id1|kw57);}"},
    {"slash star slash is a whole comment", u"\uFEFF/*/a(x){ SetDevice(ID 1, KW57); }", Outcome::kAccepted,
     u"a(x){setdevice(id1|kw57);}"},
    {"unterminated last statement is ignored", u"\uFEFFa(x){ SetDevice(ID 1, KW57); SetDevice(ID 2, KW57) }",
     Outcome::kAccepted, u"a(x){setdevice(id1|kw57);}"},
    {"text after the last block is ignored", u"\uFEFFa(x){ } trailing words (", Outcome::kAccepted, u"a(x){}"},
    {"text after the last parenthesis is ignored", u"\uFEFFa(x)junk{ SetDevice(ID 1, KW57)junk; }",
     Outcome::kAccepted, u"a(x){setdevice(id1|kw57);}"},
    {"text between blocks belongs to the next header", u"\uFEFFa(x){ } b c(y){ }", Outcome::kAccepted,
     u"a(x){}bc(y){}"},
    {"empty literal is an argument", u"\uFEFFa(x){ SetConfigurationName(\"\"); }", Outcome::kAccepted,
     u"a(x){setconfigurationname();}"},
    {"unrouted output reads back", u"\uFEFFa(x){ SetChannelAudioOutputMap(ID 1, Out 2, None, In 65536); }",
     Outcome::kAccepted, u"a(x){setchannelaudiooutputmap(id1|out2|none|in65536);}"},
    {"text ends at the first NUL", u"\uFEFFa(x){ }\0b(y){ SetDevice("sv, Outcome::kAccepted, u"a(x){}"},
    {"macro file", u"\uFEFF/*   Siltavox macro script   */\r\n\r\n#define SCRIPTVERSION 1.1.0\r\n"
                   u"\r\nMacroConfiguration(\"Siltavox\")\r\n{\r\n}\r\n"
                   u"\r\nMacro(\"Go \\\"Live\\\"\", 3, True)\r\n{\r\n   SetDevice(ID 1, KW57);\r\n}\r\n",
     Outcome::kAccepted, u"macroconfiguration(Siltavox){}macro(Go \"Live\"|3|true){setdevice(id1|kw57);}", 101000},
};

TEST(ReaderParse, Corpus) {
    for (const CorpusCase& c : kCorpus) {
        SCOPED_TRACE(c.what);
        ParsedScript script;
        uint32_t version = 0;
        const Outcome outcome = Read(c.text, script, version);
        // Compared as numbers, because gtest has no readable form for an enum class without a
        // printer and would show its bytes.
        EXPECT_EQ(int(outcome), int(c.outcome));
        // After a parse error script may hold only part of the blocks, so its contents are not
        // compared.
        if (outcome == Outcome::kParseError) continue;
        EXPECT_EQ(Narrow(Dump(script)), Narrow(c.blocks));
        EXPECT_EQ(version, c.version);
    }
}

TEST(ReaderParse, VersionIsWrittenOnlyByTheDirectiveStep) {
    ParsedScript script;
    // 7 is neither the default nor a version in the scripts here, so finding it again proves that
    // nothing was written.
    uint32_t version = 7;
    EXPECT_FALSE(ParseScript(u"a(x){}", script, version));  // no mark: refused before the directive
    EXPECT_EQ(version, 7u);
    // With the mark in place the directive step runs, finds no directive and writes the default
    // 101000 over the 7.
    EXPECT_TRUE(ParseScript(u"\uFEFFa(x){}", script, version));
    EXPECT_EQ(version, 101000u);
}

TEST(ReaderParse, FailureKeepsTheBlocksReadSoFar) {
    ParsedScript script;
    uint32_t version = 0;
    // Block b has an empty statement after t(2), so the parse fails when a is already complete.
    EXPECT_FALSE(ParseScript(u"\uFEFFa(x){ s(1); } b(y){ t(2);; }", script, version));
    // At least one and not exactly one: whether the broken block b appears as well is left open,
    // so the count after a failure is nothing to rely on.
    ASSERT_GE(script.blocks.size(), 1u);
    EXPECT_EQ(script.blocks[0].name, u"a");
}

TEST(ReaderParse, LargeScriptOfManyLiteralsAndComments) {
    // About 1.5 million units: a configuration of many named channels, each line with a
    // comment and a literal, read in one pass.
    const int lines = 20000;
    // The header literal "Big" comes first, so the literal of line i is number i + 1 in the text;
    // a reader that lost or added one literal would give later statements the wrong name.
    std::u16string text = u"\uFEFF#define SCRIPTVERSION 1.1.1\r\ndefault Configuration(\"Big\")\r\n{";
    for (int i = 0; i < lines; ++i) {
        const std::string n = std::to_string(i);
        const std::u16string number(n.begin(), n.end());
        text += u"\r\n   // channel " + number + u" /* \"quoted\" */\r\n   SetChannelName(ID 1, In " + number +
                u", \"Name \\\"" + number + u"\\\" \\\\ end\");";
    }
    text += u"\r\n}\r\n";
    ParsedScript script;
    uint32_t version = 0;
    ASSERT_TRUE(ParseScript(text, script, version));
    ASSERT_EQ(script.blocks.size(), 1u);
    const auto& statements = script.blocks[0].statements;
    // Fatal, because statement 12345 is indexed below and exists only if the count is right.
    ASSERT_EQ(statements.size(), size_t(lines));
    EXPECT_EQ(script.blocks[0].headerArguments, std::vector<std::u16string>{u"Big"});
    // Each pass of the loop adds one statement, so this one comes from i = 12345. In 12345 is
    // joined to in12345, and the name has lost its escapes.
    EXPECT_EQ(statements[12345].arguments, (std::vector<std::u16string>{u"id1", u"in12345", u"Name \"12345\" \\ end"}));
    // The last statement shows that the end of the text was reached with the literals still in
    // step.
    EXPECT_EQ(statements.back().arguments[2], u"Name \"19999\" \\ end");
}

}  // namespace
}  // namespace silta
