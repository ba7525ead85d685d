// Compiled commands build only the form their statement chose and borrow the others
// from their keyword's prototype, in a memory arena of the compile: each must behave
// exactly like a command built whole and parsed, and outlive its script where held.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "model/network/network.h"
#include "script/framework/command_factory.h"
#include "script/framework/compiled_script.h"
#include "script/reader/script_parser.h"
#include "script/reader/tokenized_script.h"
#include "script/writers/script_file_frames.h"
#include "tests/support/device_helpers.h"

namespace silta {
namespace {

// A configuration of every buildable model, and lines in the forms a written
// configuration never uses (MADI channel forms, the phantom-only form, options left out),
// read.
ParsedScript SharedGrammarScript(CSiltaNetwork& network) {
    const std::vector<DeviceTypeCode> types = test::BuildableDeviceTypes();
    for (size_t i = 0; i < types.size() && i < 24; ++i) {
        EXPECT_TRUE(network.SetDevice(types[i * types.size() / 24], uint8_t(i)));
        test::FillDeviceValues(*network.GetDevice(int(i)), uint32_t(i));
    }
    std::u16string text;
    WriteConfigurationScript(network, ConfigurationScriptHeader::kClient, text);
    text.insert(text.rfind(u'}'),
                u"SetChannelName(ID 1, MADI 1, In 2, \"m\");\r\n"
                u"SetChannelName(ID 2, MADI CAT 1, Out 1, \"c\");\r\n"
                u"SetChannelAudioOutputMap(ID 1, MADI 2, Out 3, ID 2, In 4);\r\n"
                u"SetChannelAnalogSettings(ID 1, In 1, On);\r\n"
                u"SetChannelAnalogSettings(ID 1, Out 2, -3 dB);\r\n");
    ParsedScript parsed;
    uint32_t version = 0;
    EXPECT_TRUE(ParseScript(text, parsed, version));
    return parsed;
}

std::u16string DescribeCommand(const CCmd& command, const CSiltaNetwork& network) {
    std::u16string out;
    command.WriteScript(out, &network);
    out += u'|' + command.GetTitle() + u'|' + command.GetDeviceText(&network) + u'|' +
           command.GetChannelText(&network) + u'|' + command.GetValueText(&network);
    out += char16_t(u'0' + command.GetForm() % 10);
    return out;
}

TEST(SharedGrammar, CompiledCommandsActLikeCommandsBuiltWhole) {
    CSiltaNetwork source;
    const ParsedScript parsed = SharedGrammarScript(source);
    ASSERT_EQ(parsed.blocks.size(), 1u);
    CompiledScript compiled;
    const CScriptCommandFactory& factory = GetScriptCommandFactory();
    ASSERT_TRUE(CompileScript(compiled, parsed, factory));
    ASSERT_EQ(compiled.size(), 1u);
    const auto& statements = parsed.blocks[0].statements;
    ASSERT_EQ(compiled[0]->commands.size(), statements.size());

    CSiltaNetwork byCompiled, byWhole;
    ScriptContext compiledContext, wholeContext;
    compiledContext.network = &byCompiled;
    wholeContext.network = &byWhole;
    std::vector<std::shared_ptr<CCmd>> whole;
    for (size_t i = 0; i < statements.size(); ++i) {
        std::shared_ptr<CCmd> command = factory.Create(statements[i].name, false);
        ASSERT_TRUE(command) << i;
        command->Parse(statements[i]);
        const CCmd& built = *compiled[0]->commands[i];
        ASSERT_EQ(built.GetForm(), command->GetForm()) << i;
        EXPECT_EQ(built.GetSourceStatement(), command->GetSourceStatement()) << i;
        EXPECT_EQ(compiled[0]->commands[i]->Execute(compiledContext), command->Execute(wholeContext)) << i;
        whole.push_back(std::move(command));
    }
    std::u16string a, b;
    WriteConfigurationScript(byCompiled, ConfigurationScriptHeader::kClient, a);
    WriteConfigurationScript(byWhole, ConfigurationScriptHeader::kClient, b);
    EXPECT_TRUE(a == b) << "running compiled and whole commands gives other networks";
    for (size_t i = 0; i < whole.size(); ++i)
        EXPECT_TRUE(DescribeCommand(*compiled[0]->commands[i], byCompiled) == DescribeCommand(*whole[i], byWhole)) << i;
}

// The client's queue may hold a command after its script is gone, and the tokenized
// script it was read from may be read into again by then: whether its arguments were
// copied (parsed statements; a tokenized script grown for a larger text) or kept as
// views (the tokenized script stays with the arena), they must be what was read.
TEST(SharedGrammar, ACommandOutlivesItsScript) {
    const std::u16string text = u"\uFEFFt(x){SetChannelName(ID 3, MADI 2, In 5, \"Kick \\\"in\\\"\");}";
    std::u16string large = u"\uFEFFt(x){";
    for (int i = 0; i < 4000; ++i) large += u"SetChannelName(ID 1, In 1, \"a much longer name\");";
    large += u"}";
    enum class From { kParsed, kTokenized, kTokenizedGrown };
    for (const From from : {From::kParsed, From::kTokenized, From::kTokenizedGrown}) {
        SCOPED_TRACE(int(from));
        std::shared_ptr<CCmd> kept;
        {
            CompiledScript compiled;
            uint32_t version = 0;
            if (from == From::kParsed) {
                ParsedScript parsed;
                ASSERT_TRUE(ParseScript(text, parsed, version));
                ASSERT_TRUE(CompileScript(compiled, parsed, GetScriptCommandFactory()));
            } else {
                // A fresh one: the pool's may have grown for another test's text.
                PooledTokenizedScript tokens(std::make_unique<TokenizedScript>().release());
                if (from == From::kTokenizedGrown) {
                    ASSERT_TRUE(TokenizeScript(large, *tokens, version));
                }
                ASSERT_TRUE(TokenizeScript(text, *tokens, version));
                EXPECT_EQ(tokens->FitsLastRead(), from == From::kTokenized);
                ASSERT_TRUE(CompileScript(compiled, std::move(tokens), GetScriptCommandFactory()));
            }
            kept = compiled[0]->commands[0];
        }
        // More readers at once than the pool keeps: one of them would get the script
        // the command still reads, were it given back too early.
        std::vector<PooledTokenizedScript> others;
        for (int i = 0; i < 3; ++i) {
            others.push_back(TakeTokenizedScript());
            uint32_t version = 0;
            ASSERT_TRUE(TokenizeScript(u"\uFEFFo(y){SetDeviceName(ID 9, \"overwritten text here\");}", *others.back(),
                                       version));
        }
        std::u16string line;
        kept->WriteScript(line, nullptr);
        EXPECT_TRUE(line == u"   SetChannelName(id3, madi2, in5, \"Kick \\\"in\\\"\");\r\n") << "got " << line.size();
        EXPECT_TRUE(kept->GetSourceStatement().arguments.at(3) == u"Kick \"in\"");
        EXPECT_EQ(kept->GetForm(), 1u);
    }
}

// A command whose constructor, after the first construction (the prototype's), adds
// other types than the prototype's did: how it drifts, set by each case.
enum class SgDrift { kNone, kExtraType, kMissingType, kOtherType, kExtraForm };
SgDrift& SgDriftNow() {
    static SgDrift drift = SgDrift::kNone;
    return drift;
}
class CCmdSgDrifting : public CCmd {
public:
    CCmdSgDrifting() {
        const SgDrift drift = SgDriftNow();
        CArgForm& f = AddForm();
        device = &f.Add<CArgTypeDevice>();
        if (drift == SgDrift::kOtherType) (void)f.Add<CArgTypeInput>();
        else if (drift != SgDrift::kMissingType) channel = &f.Add<CArgTypeDeviceChannel>();
        if (drift == SgDrift::kExtraType) (void)f.Add<CArgTypeString>();
        if (drift == SgDrift::kExtraForm) (void)AddForm().Add<CArgTypeDevice>();
    }
    bool Execute(const ScriptContext&) override { return true; }
    CArgTypeDevice* device = nullptr;
    CArgTypeDeviceChannel* channel = nullptr;
};

// Compiled commands are built from what the prototype's constructor added; one whose
// constructor adds anything else must fail the compile, never be built on types it
// does not have.
TEST(SharedGrammar, AConstructorThatDriftsFailsTheCompile) {
    SgDriftNow() = SgDrift::kNone;
    CScriptCommandFactory factory;
    ASSERT_TRUE(factory.Register<CCmdSgDrifting>(u"drift", CommandScope::kBoth));
    ParsedScript parsed;
    uint32_t version = 0;
    ASSERT_TRUE(ParseScript(u"\uFEFFt(x){drift(ID 4, In 7);}", parsed, version));
    for (const SgDrift drift : {SgDrift::kNone, SgDrift::kExtraType, SgDrift::kMissingType, SgDrift::kOtherType,
                                SgDrift::kExtraForm}) {
        SCOPED_TRACE(int(drift));
        SgDriftNow() = drift;
        CompiledScript compiled;
        const bool built = CompileScript(compiled, parsed, factory);
        EXPECT_EQ(built, drift == SgDrift::kNone);
        if (built) {
            const auto& command = static_cast<const CCmdSgDrifting&>(*compiled[0]->commands[0]);
            EXPECT_EQ(command.device->value, 3u);
            EXPECT_EQ(command.channel->value, 6u);
            EXPECT_EQ(command.channel->input, 1u);
        }
    }
    SgDriftNow() = SgDrift::kNone;
}

// Prototypes are read by every thread that compiles; compiles on several threads at once
// build the same commands (and give the sanitizers a race to find, were there one).
TEST(SharedGrammar, ThreadsCompileAtOnce) {
    CSiltaNetwork source;
    const ParsedScript parsed = SharedGrammarScript(source);
    ASSERT_EQ(parsed.blocks.size(), 1u);
    std::vector<std::u16string> lines(4);
    std::vector<std::thread> threads;
    for (auto& out : lines)
        threads.emplace_back([&parsed, &out] {
            CompiledScript compiled;
            if (!CompileScript(compiled, parsed, GetScriptCommandFactory())) return;
            for (const auto& command : compiled[0]->commands) command->WriteScript(out, nullptr);
        });
    for (auto& t : threads) t.join();
    EXPECT_FALSE(lines[0].empty());
    for (const auto& out : lines) EXPECT_TRUE(out == lines[0]);
}

}  // namespace
}  // namespace silta
