// Compiled commands are copies of their keyword's prototype that own only the form their
// statement chose and borrow the others, in a memory arena of the compile: each must
// behave exactly like a command built whole and parsed, and outlive its script where held.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "model/network/network.h"
#include "script/args/prefixed_arg_types.h"
#include "script/args/text_arg_types.h"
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

// A command keeping its argument pointers in every shape the command classes use: plain
// members, one struct per form, an array, a base-class pointer to a derived type, one
// type held twice; and a member that is no argument. It counts its constructions.
int& SgConstructions() {
    static int count = 0;
    return count;
}
class CCmdSgShapes : public CCmdArgs {
public:
    CCmdSgShapes() {
        ++SgConstructions();
        for (int form = 0; form < 2; ++form) {
            CArgForm& f = AddForm();
            forms[form].device = f.Add<CArgTypeDevice>();
            if (form == 1) forms[form].part = f.Add<CArgTypePortMADIShort>();
            forms[form].channel = f.Add<CArgTypeDeviceChannel>();
        }
        forms[0].deviceAgain = forms[0].device;
        CArgForm& f2 = AddForm();
        for (auto& n : numbers) n = f2.Add<CArgTypeInt>();
        f2.AcceptCounts({1, 2});
        ResetTokenCount();
    }
    bool Execute(const ScriptContext&) override { return true; }

    struct Args {
        CArgPtr<CArgTypeDevice> device;
        CArgPtr<CArgTypeByte> part;
        CArgPtr<CArgTypeDeviceChannel> channel;
        CArgPtr<CArgTypeDevice> deviceAgain;
    };
    Args forms[2];
    CArgPtr<CArgTypeInt> numbers[3];
    int mark = 7;
};

// A compiled command is a copy of the prototype: its chosen form's pointers lead to its
// own values, every other to the prototype's start values, whatever shape holds them,
// and the constructor ran only for the prototype.
TEST(SharedGrammar, ACompiledCommandReadsItsOwnValues) {
    SgConstructions() = 0;
    CScriptCommandFactory factory;
    ASSERT_TRUE(factory.Register<CCmdSgShapes>(u"shapes", CommandScope::kBoth));
    ASSERT_EQ(SgConstructions(), 1);
    ParsedScript parsed;
    uint32_t version = 0;
    ASSERT_TRUE(ParseScript(u"\uFEFFt(x){shapes(ID 4, In 7); shapes(ID 9, MADI 2, Out 3); shapes(ID 5, In 1);"
                            u" shapes(11, -2); shapes(6);}",
                            parsed, version));
    CompiledScript compiled;
    ASSERT_TRUE(CompileScript(compiled, parsed, factory));
    EXPECT_EQ(SgConstructions(), 1) << "compiled commands are copies, not constructions";
    const auto& commands = compiled[0]->commands;
    ASSERT_EQ(commands.size(), 5u);
    auto at = [&](size_t n) -> const CCmdSgShapes& { return static_cast<const CCmdSgShapes&>(*commands[n]); };

    struct Seen {
        uint32_t form;
        uint32_t tokens;
        uint8_t device0, again0, device1, part1;
        uint32_t channel0, channel1;
        int32_t n0, n1, n2;
    };
    const Seen start{0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 0};  // the prototype's start values
    const Seen seen[] = {
        {0, 2, 3, 3, start.device1, start.part1, 6, start.channel1, 0, 0, 0},
        {1, 3, start.device0, start.device0, 8, 1, start.channel0, 2, 0, 0, 0},
        {0, 2, 4, 4, start.device1, start.part1, 0, start.channel1, 0, 0, 0},
        {2, 2, start.device0, start.device0, start.device1, start.part1, start.channel0, start.channel1, 11, -2, 0},
        {2, 1, start.device0, start.device0, start.device1, start.part1, start.channel0, start.channel1, 6, 0, 0},
    };
    for (size_t n = 0; n < commands.size(); ++n) {
        SCOPED_TRACE(n);
        const CCmdSgShapes& c = at(n);
        const Seen& want = seen[n];
        EXPECT_EQ(c.GetForm(), want.form);
        EXPECT_EQ(c.GetTokenCount(), want.tokens);
        EXPECT_EQ(c.forms[0].device->value, want.device0);
        EXPECT_EQ(c.forms[0].deviceAgain->value, want.again0);
        EXPECT_EQ(c.forms[0].deviceAgain.get(), c.forms[0].device.get());
        EXPECT_EQ(c.forms[1].device->value, want.device1);
        EXPECT_EQ(c.forms[1].part->value, want.part1);
        EXPECT_EQ(c.forms[0].channel->value, want.channel0);
        EXPECT_EQ(c.forms[1].channel->value, want.channel1);
        EXPECT_EQ(c.numbers[0]->value, want.n0);
        EXPECT_EQ(c.numbers[1]->value, want.n1);
        EXPECT_EQ(c.numbers[2]->value, want.n2);
        EXPECT_EQ(c.mark, 7);
    }
    EXPECT_NE(at(0).forms[0].device.get(), at(2).forms[0].device.get()) << "each command owns its form's types";
    EXPECT_EQ(at(0).forms[1].device.get(), at(2).forms[1].device.get()) << "other forms are the prototype's";
    EXPECT_NE(at(0).forms[0].device.get(), at(1).forms[0].device.get());
}

// Two forms over a type that owns memory (a byte sequence), each refused part way by
// some statement: before the owning type's copy was made, or after it. The copies a
// refused form made are freed, those it never made are not touched (the sanitizers
// see either fault), and the form that fits keeps its own.
class CCmdSgOwning : public CCmd {
public:
    CCmdSgOwning() {
        CArgForm& f0 = AddForm();
        number = f0.Add<CArgTypeInt>();
        bytes[0] = f0.Add<CArgTypeBytes>();
        last = f0.Add<CArgTypeInt>();
        CArgForm& f1 = AddForm();
        name = f1.Add<CArgTypeString>();
        bytes[1] = f1.Add<CArgTypeBytes>();
        lastDevice = f1.Add<CArgTypeDevice>();
    }
    bool Execute(const ScriptContext&) override { return true; }

    CArgPtr<CArgTypeInt> number, last;
    CArgPtr<CArgTypeString> name;
    CArgPtr<CArgTypeDevice> lastDevice;
    CArgPtr<CArgTypeBytes> bytes[2];
};

TEST(SharedGrammar, AFormRefusedPartWayFreesWhatItMade) {
    CScriptCommandFactory factory;
    ASSERT_TRUE(factory.Register<CCmdSgOwning>(u"owning", CommandScope::kBoth));
    const std::u16string_view longBytes = u"0x00 0x01 0x02 0x03 0x04 0x05 0x06 0x07 0x08 0x09";
    const struct {
        const char16_t* line;
        uint32_t form;
        std::u16string_view bytes;
    } cases[] = {
        {u"owning(3, 0x41, 4);", 0, u"0x41"},
        // Form 0 refuses the first argument: its byte copy was never made.
        {u"owning(ID 2, 0x000x010x020x030x040x050x060x070x080x09, ID 3);", 1, longBytes},
        // Form 0 refuses the last: its byte copy, holding a long parsed value, is freed.
        {u"owning(7, 0x000x010x020x030x040x050x060x070x080x09, ID 3);", 1, longBytes},
        {u"owning(ID 2, 0x41, 5);", CCmd::kNoForm, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line, c.line + std::char_traits<char16_t>::length(c.line)));
        ParsedScript parsed;
        uint32_t version = 0;
        ASSERT_TRUE(ParseScript(std::u16string(u"\uFEFFt(x){") + c.line + u"}", parsed, version));
        CompiledScript compiled;
        const bool fits = CompileScript(compiled, parsed, factory);
        ASSERT_EQ(fits, c.form != CCmd::kNoForm);
        if (!fits) continue;
        const auto& command = static_cast<const CCmdSgOwning&>(*compiled[0]->commands.at(0));
        EXPECT_EQ(command.GetForm(), c.form);
        EXPECT_EQ(command.bytes[c.form]->value, c.bytes);
        EXPECT_EQ(command.bytes[1 - c.form]->value, u"") << "the other form's type is the prototype's";
    }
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
