// A macro file that a user wrote by hand keeps every line when the client saves it:
// a command without a line of its own writes back the statement it was compiled from.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "script/commands/script_commands.h"
#include "script/framework/command_factory.h"
#include "script/framework/script_loader.h"
#include "script/reader/script_parser.h"
#include "script/writers/macro_definitions.h"
#include "script/writers/script_file_frames.h"
#include "tests/support/text.h"

namespace silta {
namespace {

using test::Narrow;

// Keywords whose commands have a line of their own (the ones macro recording builds).
const std::set<std::u16string> kOwnWriters = {
    u"setchannelanalogsettings", u"setchannelanalogsettingspad", u"setchannelaudiooutputmap",
    u"setvideochanneloutputmap", u"setdeviceemulationmode",      u"setdeviceemulationmodemap",
    u"writedeviceemulationmode",
};

// A text that would end or break a quoted literal, a statement, a block or the file if it
// were written back as it is.
constexpr const char16_t* kHostile = u"Talk \\\"back\\\" \\\\ */ // { } ; , ( ) str0 \u00FC";

// One hand-written line of every keyword without a line of its own, in its forms, with
// literals where texts go, bare words and a literal where a keyword goes; plus the MADI
// forms of the output map, whose plain form has a line of its own.
const std::vector<std::u16string> kLines = {
    u"SetSystemSetup(2 Gb, 96 kHz, 64, On, Off)",
    u"SetGain(ID 1, In 3, -12 dB)",
    u"SetPh(ID 1, In 2, On)",
    u"SetAudioInputMap(ID 1, 2)",
    u"SetAudioInputMap(ID 3, 16, 24)",
    std::u16string(u"SetChannelName(ID 2, Out 2, \"") + kHostile + u"\")",
    u"SetChannelName(ID 3, MADI 2, In 3, \"Stream \\\\two\\\\\")",
    u"SetChannelName(ID 3, MADICAT 1, Out 4, \"\")",
    u"SetChannelName(ID 2, In 1, Bare)",
    u"SetChannelAudioOutputMap(ID 3, MADI 2, Out 5, ID 2, In 7)",
    u"SetChannelAudioOutputMap(ID 3, MADICAT 1, Out 1, ID 1, In 1)",
    std::u16string(u"SetConfigurationName(\"") + kHostile + u"\")",
    u"SetConnectionPoint(\"U07-1234\")",
    u"SetConnectionPoint(U07-1234)",
    u"SetDevice(ID 1, KW57)",
    u"SetDevice(\"id2\", KW57)",
    u"SetDeviceName(ID 1, \"Stage \\\"Left\\\"\")",
    u"SetDeviceCard(ID 1, Siltavox 16 channel, 3)",
    u"SetDeviceClock(ID 1, 96 kHz)",
    u"SetDeviceClock(ID 1, 48 kHz, BNC, On)",
    u"SetDeviceClockOutput(ID 1, PAL/SECAM, 0.5 frame)",
    u"SetDeviceEthernet(ID 1, Off, Off)",
    u"SetDeviceSRC(ID 1, On, Off, On, Off, Off, Off, Off, On)",
    u"SetDeviceIDExtension(ID 1, Yes, No)",
    u"SetDevicePort(ID 1, Port 2, Z4, 8/8 reverse)",
    u"SetDevicePort(ID 1, Port 3, Z4P)",
    u"SetDeviceRS485(ID 1, Port 2, Channel 3, RS422)",
    u"SetDeviceRS485(ID 1, Port 4, Off)",
    u"SetDeviceRS485(ID 2, Port 1, ID 3, Port 2)",
    u"SetDeviceVideo(ID 1, Channel 3, Disabled)",
    u"SetStuderEmulationModeMap(Channel group 1, ID 2)",
    u"SetYamahaEmulationModeMap(ID 1, ID 2, Bank 3)",
    u"SetLawoEmulationModeMap(ID 2, ID 3, Bank 1)",
    u"SetSSLEmulationModeMap(Channel group 2, ID 25)",
    u"SetDevicePortMADI(ID 3, MADI 2 OUT, AES10-2003, 32)",
    u"SetDevicePortMADI(ID 3, MADICAT 1 IN, AES10-1991, 16)",
    u"SetDeviceSlot(ID 1, Channel 5)",
    u"SetDeviceSlot(ID 1, ID 4, Port 1)",
    u"SetDeviceRS422(ID 1, Channel 7)",
    u"SetDeviceRS422(ID 1, ID 4, Port 1)",
    u"SetDeviceRS485Input(ID 1, Channel 5-8)",
    u"SetDeviceRS422Input(ID 1, Channel 29-32)",
    u"SetDeviceParent(ID 2, ID 1)",
    u"SetDeviceClockSource(ID 1, AES, Yes, On)",
    u"SetDeviceClockSource(ID 1, Video)",
    u"SetDeviceEthernetIP(ID 1, Manual, 10.0.0.7, 255.0.0.0, 02-00-5e-10-00-01)",
    u"SetVideoChannelName(ID 1, Channel 3, \"Camera \\\"2\\\"\")",
    u"SetFloatLevelMeter(ID 2, Out 3, 10, 20, 300, 400, -1, -2, 5)",
    u"SetFloatLevelMeter(ID 24, In 1, 0, 0, 10, 10, 0, 0, 1, 7)",
    u"SetMatrixVisibility(ID 2, ID 5)",
    u"SetAutocalibrateParameters(-6 dB, -40 dBFS, 20 sec, 3 dB)",
    u"SetAutocalibrateRange(ID 3, \"1-8, 12\")",
    u"SetDeviceTextColor(ID 2, 0xff0000)",
    u"SetDeviceBackgroundColor(ID 2, Default)",
    u"SetFloatMacroButton(3, 0xff8000, 0x0000ff, 12, 5, 6, 105, 56, -32000, -32000, 1, Yes)",
    u"SetTriggerMIDI(40, Program 128)",
    u"SetTriggerInterfaceRS232(COM3, 19200, On)",
    u"SetTriggerRS232(5, 0x0d0x0a)",
    u"SetTriggerInterfaceMIDI(\"USB \\\"Keys\\\" 2\\\\\", Channel 10, Yes)",
};

std::u16string HandWrittenMacroFile() {
    std::u16string text;
    BeginMacroFile(text);
    EndMacroConfiguration(text);
    text += u"\r\nMacro(\"By hand\", 7, True)\r\n{\r\n";
    for (const auto& line : kLines) text += u"  " + line + u" ;\r\n";
    text += u"}\r\n";
    return text;
}

// The file as the client writes it back: the frame and the macro blocks.
std::u16string Save(const LoadedScript& loaded) {
    MacroAttributeTable macros;
    for (const MacroDefinition& m : loaded.macros) macros[m.number - 1] = {m.force ? 1u : 0u, m.displayName};
    std::u16string text;
    BeginMacroFile(text);
    EndMacroConfiguration(text);
    WriteMacroDefinitions(macros, loaded.compiled, text);
    return text;
}

const CompiledScriptBlock& Macro7(const LoadedScript& loaded) {
    static const CompiledScriptBlock none;
    const CompiledScriptBlock* block = FindCompiledBlock(loaded.compiled, MacroBlockName(7));
    return block != nullptr ? *block : none;
}

TEST(MacroHandWrittenLines, EveryKeywordWithoutALineOfItsOwnIsCovered) {
    std::set<std::u16string> covered = kOwnWriters;
    for (const auto& line : kLines) {
        std::u16string keyword = line.substr(0, line.find(u'('));
        for (char16_t& c : keyword)
            if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
        covered.insert(keyword);
    }
    std::set<std::u16string> table;
    for (const auto& entry : GetScriptCommandFactory().Entries()) table.insert(entry.keyword);
    EXPECT_EQ(covered, table);
}

TEST(MacroHandWrittenLines, SaveAndLoadKeepEveryCommand) {
    LoadedScript first;
    ASSERT_FALSE(LoadScriptText(ScriptFileKind::kMacroFile, HandWrittenMacroFile(), first));
    ASSERT_EQ(Macro7(first).commands.size(), kLines.size());

    const std::u16string saved = Save(first);
    LoadedScript second;
    ASSERT_FALSE(LoadScriptText(ScriptFileKind::kMacroFile, saved, second)) << Narrow(saved);
    ASSERT_EQ(second.macros, first.macros);

    const auto& a = Macro7(first).commands;
    const auto& b = Macro7(second).commands;
    ASSERT_EQ(b.size(), a.size()) << Narrow(saved);
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(Narrow(kLines[i]));
        EXPECT_EQ(typeid(*b[i]), typeid(*a[i]));
        EXPECT_EQ(b[i]->GetForm(), a[i]->GetForm());
        // The same tokens, literals as literals, parse to the same argument values.
        EXPECT_EQ(b[i]->GetSourceStatement().arguments, a[i]->GetSourceStatement().arguments);
        EXPECT_EQ(b[i]->GetSourceStatement().literal, a[i]->GetSourceStatement().literal);
        const auto* argsA = dynamic_cast<const CCmdArgs*>(a[i].get());
        const auto* argsB = dynamic_cast<const CCmdArgs*>(b[i].get());
        if (argsA != nullptr && argsB != nullptr) {
            EXPECT_EQ(argsB->GetTokenCount(), argsA->GetTokenCount());
        }
    }
    EXPECT_EQ(Save(second), saved);
}

// The line shape: the keyword as the table spells it, bare words as read, literals
// quoted and escaped as names are.
TEST(MacroHandWrittenLines, LinesAreWrittenAsTheCommandsWriteTheirs) {
    struct Case {
        const char16_t* line;
        const char16_t* written;
    } cases[] = {
        {u"setchannelname( ID 3 , madi 2, In 3, \"A \\\"b\\\" \\\\\" )",
         u"   SetChannelName(id3, madi2, in3, \"A \\\"b\\\" \\\\\");\r\n"},
        {u"SETTRIGGERINTERFACEMIDI(\"\", Channel 1, On)", u"   SetTriggerInterfaceMIDI(\"\", channel1, on);\r\n"},
        {u"SetChannelAudioOutputMap(ID 3, MADICAT 1, Out 1, ID 1, In 1)",
         u"   SetChannelAudioOutputMap(id3, madicat1, out1, id1, in1);\r\n"},
        {u"SetChannelAudioOutputMap(ID 3, Out 1, ID 1, In 1)",  // a line of its own
         u"   SetChannelAudioOutputMap(ID 3, Out 1, ID 1, In 1);\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.line));
        std::u16string text = u"\uFEFFm(x){";
        text += c.line;
        text += u";}";
        ParsedScript parsed;
        uint32_t version = 0;
        ASSERT_TRUE(ParseScript(text, parsed, version));
        CompiledScript compiled;
        ASSERT_TRUE(CompileScript(compiled, parsed));
        std::u16string out;
        compiled.front()->commands.front()->WriteScript(out, nullptr);
        EXPECT_EQ(out, c.written);
    }
}

TEST(MacroHandWrittenLines, ReaderMarksLiteralArguments) {
    ParsedScript parsed;
    uint32_t version = 0;
    ASSERT_TRUE(ParseScript(u"\uFEFFm(\"h\"){f(ID 1, \"ID 1\", \"\", str);}", parsed, version));
    const ScriptStatement& s = parsed.blocks.at(0).statements.at(0);
    EXPECT_EQ(s.arguments, (std::vector<std::u16string>{u"id1", u"ID 1", u"", u"h"}));
    EXPECT_EQ(s.literal, (std::vector<bool>{false, true, true, true}));  // "str" names literal 0
}

// A command built in code that has no writer of its own writes nothing: it was never read.
TEST(MacroHandWrittenLines, CommandBuiltInCodeWritesNothingByDefault) {
    CCmdSetDeviceName built;
    std::u16string out;
    built.WriteScript(out, nullptr);
    EXPECT_TRUE(out.empty());
    const auto created = GetScriptCommandFactory().Create(u"setdevicename", false);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetSourceStatement().name, u"SetDeviceName");
    created->WriteScript(out, nullptr);
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace silta
