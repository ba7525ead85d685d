// The block runner and the all-or-nothing loader of script texts.

#include <gtest/gtest.h>

#include "script/framework/compiled_script.h"
#include "script/framework/script_loader.h"
#include "script/reader/script_parser.h"
#include "tests/script/framework_spy_commands.h"

namespace silta {
namespace {

using test::SpyContexts;
using test::SpyLog;

class RunnerTest : public ::testing::Test {
protected:
    // Both records outlive a single test, so each test starts by emptying them.
    void SetUp() override {
        SpyLog().clear();
        SpyContexts().clear();
    }
    // Compiles a text that is expected to be valid and returns it ready to run.
    CompiledScript Compile(std::u16string_view body) {
        std::u16string text = u"\xFEFF";
        text += body;
        ParsedScript parsed;
        uint32_t version = 0;
        EXPECT_TRUE(ParseScript(text, parsed, version));
        CompiledScript compiled;
        EXPECT_TRUE(CompileScript(compiled, parsed, factory));
        // Compiling parses the statements, and the spies log that as well. Clearing here leaves
        // only execute entries for the tests to compare.
        SpyLog().clear();
        return compiled;
    }
    CScriptCommandFactory factory = test::SpyFactory();
};

// Two blocks of one name compile without complaint, and the lookup stops at the first. The second
// block holds two opt commands, so running it instead, or both, would give a different log.
TEST_F(RunnerTest, RunsOnlyTheFirstBlockOfAName) {
    const CompiledScript compiled = Compile(u"m(x){spy(id1,0db);} m(x){opt(id1,0db);opt(id1,0db);}");
    EXPECT_TRUE(RunScriptBlock(ScriptContext{}, compiled, u"m"));
    EXPECT_EQ(SpyLog(), std::vector<std::u16string>{u"spy:execute"});
}

TEST_F(RunnerTest, EveryCommandRunsWhateverTheOthersReturn) {
    // id30 is no usable slot: the spy returns false there and the run goes on.
    const CompiledScript compiled = Compile(u"m(x){spy(id30,0db);opt(id1,0db);spy(id2,0db);}");
    // The result says that the block was found, not that its commands succeeded: it is true
    // although the first spy returned false.
    EXPECT_TRUE(RunScriptBlock(ScriptContext{}, compiled, u"m"));
    EXPECT_EQ(SpyLog(), (std::vector<std::u16string>{u"spy:execute", u"opt:execute", u"spy:execute"}));
}

// The spies record the address of the context they are given. Equal addresses show that the copy
// is made once per run and not once per command.
TEST_F(RunnerTest, EveryCommandOfARunSeesOneCopyOfTheContext) {
    const CompiledScript compiled = Compile(u"m(x){spy(id1,0db);opt(id1,0db);}");
    ScriptContext context;
    context.forceFlag = 1;
    ASSERT_TRUE(RunScriptBlock(context, compiled, u"m"));
    ASSERT_EQ(SpyContexts().size(), 2u);
    EXPECT_EQ(SpyContexts()[0], SpyContexts()[1]);
    // Only addresses are compared. The copy may be gone once the run has returned, so these
    // pointers must not be followed.
    EXPECT_NE(SpyContexts()[0], &context);
}

// An empty block counts as found and returns true with nothing run; a missing name returns false.
// The lookup itself is exact, so a caller has to pass the name in lower case: Macro1 does not find
// macro1.
TEST_F(RunnerTest, EmptyMissingAndDifferentlyCasedBlocks) {
    const CompiledScript compiled = Compile(u"Empty(x){} macro1(x){spy(id1,0db);}");
    EXPECT_TRUE(RunScriptBlock(ScriptContext{}, compiled, u"empty")) << "the reader lower-cases block names";
    EXPECT_TRUE(SpyLog().empty());
    EXPECT_FALSE(RunScriptBlock(ScriptContext{}, compiled, u"Macro1"));
    EXPECT_FALSE(RunScriptBlock(ScriptContext{}, compiled, u"macro2"));
    EXPECT_FALSE(RunScriptBlock(ScriptContext{}, CompiledScript{}, u"macro1"));
    EXPECT_TRUE(SpyLog().empty());
}

TEST_F(RunnerTest, AQueuedCommandOutlivesItsBlock) {
    CompiledScript compiled = Compile(u"m(x){spy(id1,0db);}");
    std::shared_ptr<CCmd> queued = compiled[0]->commands[0];
    // The weak pointer watches the command without keeping it alive, so it can show when the last
    // owner lets go.
    std::weak_ptr<CCmd> watch = queued;
    compiled.clear();
    EXPECT_FALSE(watch.expired());
    // The block is already gone, so the queue's pointer must be the last owner. If the command
    // survived this, something else would still be holding it.
    queued.reset();
    EXPECT_TRUE(watch.expired());
}

// ---- Loading a text: all or nothing.

struct LoadCase {
    const char* what;
    ScriptFileKind kind;
    std::u16string_view text;
    // Empty means that the text loads.
    std::optional<ScriptLoadProblem> problem;
};

// The accepted versions depend on the kind of file: 1.1.1 loads as a client configuration but is a
// future version for a macro file. The entry block is likewise demanded of a configuration and not
// of a macro file.
TEST_F(RunnerTest, LoadOutcomes) {
    using P = ScriptLoadProblem;
    const auto client = ScriptFileKind::kClientConfiguration;
    const auto server = ScriptFileKind::kServerConfiguration;
    const auto macro = ScriptFileKind::kMacroFile;
    const LoadCase cases[] = {
        {"configuration", client, u"\xFEFF#define SCRIPTVERSION 1.1.1\r\ndefault Configuration(\"x\"){spy(ID 1, 0 dB);}", {}},
        {"no version line reads as 1.1.0", server, u"\xFEFF default Configuration(\"x\"){}", {}},
        {"no byte-order mark", client, u"default Configuration(\"x\"){}", P::kParseFailed},
        {"future version", client, u"\xFEFF#define SCRIPTVERSION 1.2.0\r\ndefault Configuration(\"x\"){}", P::kFutureVersion},
        {"old version", server, u"\xFEFF#define SCRIPTVERSION 1.0.9\r\ndefault Configuration(\"x\"){}", P::kUnsupportedVersion},
        {"macro file of 1.1.1", macro, u"\xFEFF#define SCRIPTVERSION 1.1.1\r\nMacroConfiguration(\"x\"){}", P::kFutureVersion},
        {"unknown command", client, u"\xFEFF default Configuration(\"x\"){spy(ID 1, 0 dB); SetNothing(1);}", P::kCompileFailed},
        {"no entry block", client, u"\xFEFF Other(\"x\"){spy(ID 1, 0 dB);}", P::kNoEntryBlock},
        {"macro file without its configuration block", macro, u"\xFEFF Macro(\"a\", 3, on){spy(ID 1, 0 dB);}", {}},
        {"macro number 41", macro, u"\xFEFF Macro(\"a\", 41, on){}", P::kParseFailed},
    };
    for (const auto& c : cases) {
        LoadedScript loaded;
        // The target is filled beforehand so that both outcomes show: a failed load must leave
        // version and blocks as they were, and a successful one must replace the blocks, not
        // append to them.
        loaded.version = 7;  // a previous script's
        loaded.compiled.push_back(std::make_unique<CompiledScriptBlock>());
        loaded.compiled.back()->name = u"previous";
        EXPECT_EQ(LoadScriptText(c.kind, c.text, loaded, factory), c.problem) << c.what;
        if (c.problem) {
            EXPECT_EQ(loaded.version, 7u) << c.what;
            ASSERT_EQ(loaded.compiled.size(), 1u) << c.what << ": the previous script stays";
            EXPECT_EQ(loaded.compiled[0]->name, u"previous") << c.what;
        } else {
            EXPECT_EQ(FindCompiledBlock(loaded.compiled, u"previous"), nullptr) << c.what;
        }
    }
}

TEST_F(RunnerTest, MacroFileBlocksAreRenamedByTheirHeaders) {
    LoadedScript loaded;
    // The loader returns the problem, so an empty result, which tests as false, is success.
    ASSERT_FALSE(LoadScriptText(ScriptFileKind::kMacroFile,
                                u"\xFEFF MacroConfiguration(\"x\"){} Macro(\"Band \\\"A\\\"\", 12, yes){spy(ID 2, 1 dB);}",
                                loaded, factory));
    // The text has no version line and is read as 1.1.0, which is stored as 101000.
    EXPECT_EQ(loaded.version, 101000u);
    // Two blocks were read, but the configuration block is not listed as a macro.
    ASSERT_EQ(loaded.macros.size(), 1u);
    EXPECT_EQ(loaded.macros[0].number, 12u);
    EXPECT_EQ(loaded.macros[0].displayName, u"Band \"A\"");
    EXPECT_TRUE(loaded.macros[0].force);
    // Loading has parsed the spy statement and logged it, so the log is emptied before the run.
    SpyLog().clear();
    // The block is found under macro and the number from its header, 12, and not under its display
    // name.
    EXPECT_TRUE(RunScriptBlock(ScriptContext{}, loaded.compiled, u"macro12"));
    EXPECT_EQ(SpyLog(), std::vector<std::u16string>{u"spy:execute"});
}

}  // namespace
}  // namespace silta
