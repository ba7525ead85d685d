// The compiler: a script compiles completely or not at all, argument forms and counts
// decide what a statement means, and the server knows fewer keywords than the client.

#include <gtest/gtest.h>

#include "model/network/network.h"
#include "model/wire/buffer.h"
#include "platform/process_kind.h"
#include "script/framework/compiled_script.h"
#include "script/reader/script_parser.h"
#include "script/reader/tokenized_script.h"
#include "tests/script/framework_spy_commands.h"

namespace silta {
namespace {

using test::CCmdSpy;
using test::CCmdSpyArgs;
using test::SpyLog;

// Puts the byte-order mark in front of the text, since the reader refuses a script without one. A
// text that does not parse is reported with EXPECT, because an ASSERT cannot return from a
// function that yields a value; the caller then goes on with whatever was read.
ParsedScript Parse(std::u16string_view body) {
    std::u16string text = u"\xFEFF";
    text += body;
    ParsedScript parsed;
    uint32_t version = 0;
    EXPECT_TRUE(ParseScript(text, parsed, version)) << "test script does not parse";
    return parsed;
}

class CompilerTest : public ::testing::Test {
protected:
    // The spy log is shared by all tests of the process, so entries left by an earlier test would
    // be counted here.
    void SetUp() override { SpyLog().clear(); }
    // The process kind is global state. Restoring it here also covers a test that stops at a
    // failed ASSERT, which would otherwise leave later tests compiling as the server.
    void TearDown() override { SetProcessKind(ProcessKind::Client); }
    CScriptCommandFactory factory = test::SpyFactory();
};

struct RefusalCase {
    const char* what;
    std::u16string_view script;
    bool compiles;
    // Counts what is left after a refusal too. An unknown keyword keeps its own block out, while a
    // block refused for its arguments is already in the list: nope in block b leaves 1 block, a
    // bad argument in block b leaves 2.
    size_t blocksAfter;  // blocks the compiled script holds afterwards
    // Compared with the length of the spy log, and only for refused scripts. Statements are parsed
    // one by one as they pass, so with nope as the third statement the two spy statements before
    // it have been logged.
    size_t parsedBefore = 0;  // refused: the statements parsed before the refusal
};

// Each row is one script with its outcome. The opt rows mark the limits of its first form: two to
// four arguments are accepted, one or five are refused, and a wrong type in an optional place
// refuses the statement just as in a required one.
TEST_F(CompilerTest, RefusalTable) {
    const RefusalCase cases[] = {
        {"all known", u"a(x){spy(id1,3db);opt(id2,-4db);} b(x){spy(id3,0db);}", true, 2},
        {"empty block", u"a(x){} b(x){spy(id1,0db);}", true, 2},
        {"unknown keyword in the second block", u"a(x){spy(id1,3db);} b(x){spy(id1,0db);nope(id1);}", false, 1, 2},
        {"unknown keyword in the first block", u"a(x){nope(1);} b(x){spy(id1,0db);}", false, 0},
        {"keyword matches only exactly", u"a(x){spyx(id1,0db);}", false, 0},
        {"one argument too few", u"a(x){spy(id1);}", false, 1},
        {"one argument too many", u"a(x){spy(id1,0db,1);}", false, 1},
        {"wrong type", u"a(x){spy(id1,loud);}", false, 1},
        {"device without number", u"a(x){spy(id,0db);}", false, 1},
        {"bad argument after good blocks", u"a(x){spy(id1,0db);} b(x){spy(id2,x);}", false, 2, 1},
        {"optional arguments left out", u"a(x){opt(id1,0db);opt(id1,0db,on);opt(id1,0db,on,off);}", true, 1},
        {"below the shortest accepted count", u"a(x){opt(id1);}", false, 1},
        {"above the full count", u"a(x){opt(id1,0db,on,off,on);}", false, 1},
        {"second form", u"a(x){opt(id1,\"text\");}", true, 1},
        {"optional argument of the wrong type", u"a(x){opt(id1,0db,maybe);}", false, 1},
    };
    for (const auto& c : cases) {
        SpyLog().clear();
        // A new object for each row, because a refused compile can leave blocks behind and they
        // would count towards the next row.
        CompiledScript compiled;
        EXPECT_EQ(CompileScript(compiled, Parse(c.script), factory), c.compiles) << c.what;
        EXPECT_EQ(compiled.size(), c.blocksAfter) << c.what;
        if (!c.compiles) {
            EXPECT_EQ(SpyLog().size(), c.parsedBefore) << c.what << ": a refused statement is never parsed";
        }
    }
}

// Checks the order of blocks and commands and the values they hold after parsing. The empty second
// block must still appear, with its name.
TEST_F(CompilerTest, CommandsAreBuiltInStatementOrderAndParsedOnlyAfterEveryCheck) {
    CompiledScript compiled;
    ASSERT_TRUE(CompileScript(compiled, Parse(u"first(x){spy(id2,-12db);opt(id4,6db,on);} second(x){}"), factory));
    ASSERT_EQ(compiled.size(), 2u);
    EXPECT_EQ(compiled[0]->name, u"first");
    EXPECT_EQ(compiled[1]->name, u"second");
    ASSERT_EQ(compiled[0]->commands.size(), 2u);
    // A cast to a reference throws when the command has another type, so a wrong order fails the
    // test here rather than reading foreign members.
    auto& spy = dynamic_cast<CCmdSpy&>(*compiled[0]->commands[0]);
    // Devices are written from 1 and stored from 0, so id2 becomes 1.
    EXPECT_EQ(spy.device->value, 1);
    EXPECT_EQ(spy.gain->value, -12);
    EXPECT_EQ(spy.GetForm(), 0u);
    auto& opt = dynamic_cast<CCmdSpyArgs&>(*compiled[0]->commands[1]);
    // The count falls from the full list of four to the three arguments the statement gave.
    EXPECT_EQ(opt.GetTokenCount(), 3u);
    EXPECT_EQ(opt.first->value, 1);
    EXPECT_EQ(opt.second->value, CArgTypeBool().value) << "an argument left out keeps its start value";
    EXPECT_EQ(opt.GetForm(), 0u);
}

// Both statements have two arguments, so only the types can decide. The quoted text is no gain,
// which makes form 0 refuse and form 1 take the first statement; 1db fits form 0, and form 1 is
// not needed.
TEST_F(CompilerTest, FormsAreTriedInOrderAndTheChoiceIsRecorded) {
    CompiledScript compiled;
    ASSERT_TRUE(CompileScript(compiled, Parse(u"a(x){opt(id5,\"Front of house\");opt(id6,1db);}"), factory));
    auto& text = dynamic_cast<CCmdSpyArgs&>(*compiled[0]->commands[0]);
    EXPECT_EQ(text.GetForm(), 1u);
    EXPECT_EQ(text.textDevice->value, 4);
    EXPECT_EQ(text.text->value, u"Front of house");
    EXPECT_EQ(text.GetTokenCount(), 2u);
    auto& gain = dynamic_cast<CCmdSpyArgs&>(*compiled[0]->commands[1]);
    EXPECT_EQ(gain.GetForm(), 0u);
    EXPECT_EQ(gain.GetTokenCount(), 2u);
}

// The loader compiles the reader's tokenized form; it must build what a compile of the
// parsed statements builds. `str0` names the first literal a second time.
TEST_F(CompilerTest, TokenizedAndParsedScriptsCompileAlike) {
    // The literal holds escaped quotes, so the test also covers unescaping: both routes must
    // arrive at the same plain text, directly in block a and through str0 in block b.
    const std::u16string text =
        u"\uFEFFa(x){opt(id5,\"Front \\\"A\\\"\");opt(id6,1db,on);spy(id1,-3db);} b(\"y\"){opt(id2,str0);}";
    ParsedScript parsed;
    PooledTokenizedScript tokens = TakeTokenizedScript();
    uint32_t version = 0;
    ASSERT_TRUE(ParseScript(text, parsed, version));
    ASSERT_TRUE(TokenizeScript(text, *tokens, version));
    CompiledScript fromParsed, fromTokens;
    ASSERT_TRUE(CompileScript(fromParsed, parsed, factory));
    // The compile takes over the tokenized script, so tokens must not be used after this call. The
    // parsed script is only read.
    ASSERT_TRUE(CompileScript(fromTokens, std::move(tokens), factory));
    ASSERT_EQ(fromParsed.size(), 2u);
    // The loops below index both results with the sizes of the parsed one, so unequal sizes have
    // to stop the test first.
    ASSERT_EQ(fromTokens.size(), fromParsed.size());
    for (size_t b = 0; b < fromParsed.size(); ++b) {
        EXPECT_EQ(fromTokens[b]->name, fromParsed[b]->name);
        ASSERT_EQ(fromTokens[b]->commands.size(), fromParsed[b]->commands.size());
        for (size_t i = 0; i < fromParsed[b]->commands.size(); ++i) {
            const CCmd& p = *fromParsed[b]->commands[i];
            const CCmd& t = *fromTokens[b]->commands[i];
            EXPECT_EQ(t.GetSourceStatement(), p.GetSourceStatement()) << b << "/" << i;
            EXPECT_EQ(t.GetForm(), p.GetForm()) << b << "/" << i;
        }
    }
    // Equal results could still be equally wrong, so one statement is checked against fixed text.
    // The str0 argument comes back as the literal it names, without the backslashes.
    const ScriptStatement again = fromTokens[1]->commands[0]->GetSourceStatement();
    EXPECT_EQ(again.name, u"opt");
    ASSERT_EQ(again.arguments.size(), 2u);
    EXPECT_EQ(again.arguments[1], u"Front \"A\"");
    EXPECT_EQ(dynamic_cast<const CCmdSpyArgs&>(*fromTokens[1]->commands[0]).text->value, u"Front \"A\"");
}

// Create hands out a command that has not seen a statement, so no form is chosen yet. Code that
// reads the form must allow for kNoForm.
TEST_F(CompilerTest, CommandsStartUnparsed) {
    auto opt = factory.Create(u"opt", false);
    ASSERT_TRUE(opt);
    EXPECT_EQ(opt->GetForm(), CCmd::kNoForm);
    EXPECT_EQ(dynamic_cast<CCmdSpyArgs&>(*opt).GetTokenCount(), 4u) << "the token count starts at the full list";
}

// The same parsed script is compiled twice and only the process kind differs. The client compile
// has to come before the switch, as the kind is consulted at compile time and not when the factory
// is filled.
TEST_F(CompilerTest, ServerKnowsOnlyTheSharedCommands) {
    const ParsedScript parsed = Parse(u"defaultconfiguration(x){spy(id1,0db);client(id2);}");
    CompiledScript client;
    EXPECT_TRUE(CompileScript(client, parsed, factory));
    SetProcessKind(ProcessKind::Server);
    CompiledScript server;
    EXPECT_FALSE(CompileScript(server, parsed, factory));
    EXPECT_FALSE(factory.Create(u"client", true));
    EXPECT_TRUE(factory.Create(u"spy", true));
}

// A second registration of a keyword and one without a creator both return false and leave no
// entry, so the single entry left must still create the first class.
TEST_F(CompilerTest, FactoryKeepsTheFirstRegistrationOfAKeyword) {
    CScriptCommandFactory f;
    EXPECT_TRUE(f.Register<CCmdSpy>(u"spy", CommandScope::kBoth));
    EXPECT_FALSE(f.Register<CCmdSpyArgs>(u"spy", CommandScope::kBoth));
    EXPECT_FALSE(f.Register(u"none", nullptr, CommandScope::kBoth, nullptr));
    ASSERT_EQ(f.Entries().size(), 1u);
    EXPECT_TRUE(dynamic_cast<CCmdSpy*>(f.Create(u"spy", false).get()));
}

// Shows what a command answers when its class supplies no request or texts of its own. The text
// getters are called with a null network and must cope with it; device and channel read None,
// while title and value stay empty.
TEST_F(CompilerTest, DefaultRequestAndReplyReportNotImplemented) {
    auto spy = factory.Create(u"spy", false);
    CSiltaNetwork network;
    ErrorReport report;
    CSiltaBufferCommand request;
    EXPECT_FALSE(spy->WriteRequest(network, request, report));
    EXPECT_EQ(report.text, u"Not implemented");
    EXPECT_EQ(report.caption, u"Error");
    EXPECT_EQ(report.code, 0u);
    EXPECT_EQ(spy->GetTitle(), u"");
    EXPECT_EQ(spy->GetDeviceText(nullptr), u"None");
    EXPECT_EQ(spy->GetChannelText(nullptr), u"None");
    EXPECT_EQ(spy->GetValueText(nullptr), u"");
}

}  // namespace
}  // namespace silta
