// File frames and macro blocks as the system writes them, and that they read back.

#include <gtest/gtest.h>

#include <filesystem>

#include "model/network/network.h"
#include "platform/process_kind.h"
#include "script/framework/script_loader.h"
#include "script/reader/script_parser.h"
#include "script/reader/script_text_file.h"
#include "script/writers/macro_definitions.h"
#include "script/writers/script_file_frames.h"
#include "silta_version.h"
#include "tests/script/framework_spy_commands.h"
#include "tests/support/temp_folder.h"

namespace silta {
namespace {

// Checks the text that the script writers produce, unit for unit, and that macro files and script
// files read back. Begin and end calls append to one string in file order, with macro definitions
// after the closed configuration block. The macro tests pair a table of names and flags with
// compiled blocks built from spy commands, then load the text with a factory that knows those
// commands.
std::u16string Ascii(std::string_view s) { return std::u16string(s.begin(), s.end()); }

// Each line opens with its own line break and the last one ends without one. The expected text
// therefore joins this directly after a line without a break and puts one before the closing
// brace.
std::u16string AudioInputMapLines() {
    std::u16string lines = u"\r\n   //   Audio input map";
    for (int n = 1; n <= 24; ++n) lines += Ascii("\r\n   SetAudioInputMap(ID " + std::to_string(n) + ", 0);");
    return lines;
}

// The process kind is global to the program, so it is Server only while the text is written and is
// back at Client before the comparison and any later test.
TEST(WriterFrames, ServerConfigurationOfAnEmptyNetwork) {
    SetProcessKind(ProcessKind::Server);
    CSiltaNetwork network;
    std::u16string out;
    WriteConfigurationScript(network, ConfigurationScriptHeader::kServer, out);
    SetProcessKind(ProcessKind::Client);
    const std::u16string expected =
        u"\xFEFF/*   Siltavox configuration script   */\r\n"
        u"\r\n"
        u"#define SCRIPTVERSION 1.1.1\r\n"
        u"\r\n"
        u"default Configuration(\"Siltavox\")\r\n"
        u"{\r\n"
        u"   //   Configration\r\n"
        u"   SetConfigurationName(\"Siltavox\");\r\n"
        u"   //   SystemSetup\r\n"
        u"   SetSystemSetup(1 Gb, 48 kHz, 32, On, Off);" +
        AudioInputMapLines() + u"\r\n}\r\n";
    EXPECT_EQ(out, expected);
}

// The last version field is padded to three digits, so a version 1, 2, 3 would read 1.2.003. The
// writer must pad in the same way or both comparisons fail.
TEST(WriterFrames, ClientHeaderNamesTheProgramVersion) {
    std::u16string out;
    BeginConfigurationScript(ConfigurationScriptHeader::kClient, out);
    EndConfigurationScript(out);
    char version[32];
    std::snprintf(version, sizeof version, "%u.%u.%03u", SILTA_VERSION_MAJOR, SILTA_VERSION_MINOR,
                  SILTA_VERSION_PATCH);
    EXPECT_EQ(GetProductVersionText(), Ascii(version));
    EXPECT_EQ(out, u"\xFEFF/*   Siltavox configuration script. Created in " + Ascii(version) +
                       u" QJ.   */\r\n\r\n#define SCRIPTVERSION 1.1.1\r\n\r\ndefault Configuration(\"Siltavox\")\r\n{"
                       u"\r\n}\r\n");
}

// With no compiled blocks the default attribute table adds no text, so the file is just its header
// and an empty configuration block.
TEST(WriterFrames, EmptyMacroFile) {
    std::u16string out;
    BeginMacroFile(out);
    EndMacroConfiguration(out);
    WriteMacroDefinitions(MacroAttributeTable{}, CompiledScript{}, out);
    EXPECT_EQ(out,
              u"\xFEFF/*   Siltavox macro script   */\r\n\r\n#define SCRIPTVERSION 1.1.0\r\n"
              u"\r\nMacroConfiguration(\"Siltavox\")\r\n{\r\n}\r\n");
}

class MacroDefinitionsTest : public ::testing::Test {
protected:
    // Makes one spy command per device value. The stored value counts from zero and the script
    // text from one, so 4 is written as ID 5.
    std::unique_ptr<CompiledScriptBlock> Block(std::u16string name, std::initializer_list<uint8_t> devices) {
        auto block = std::make_unique<CompiledScriptBlock>();
        block->name = std::move(name);
        for (uint8_t d : devices) {
            auto spy = std::make_shared<test::CCmdSpy>();
            spy->device->StoreValue(d);
            block->commands.push_back(spy);
        }
        return block;
    }
    // Loading needs this factory, since the blocks are written as Spy lines that must compile
    // again.
    CScriptCommandFactory factory = test::SpyFactory();
};

// The table is indexed by macro number less one, so entry 2 belongs to macro3. Both macro3 blocks
// are written in the order they were added, under the same name and flag, and macro7 follows
// although it was added first.
TEST_F(MacroDefinitionsTest, MacrosInNumberOrderEveryBlockOfANumber) {
    CompiledScript compiled;
    compiled.push_back(Block(u"macro7", {4}));
    compiled.push_back(Block(u"macro3", {1, 2}));
    compiled.push_back(Block(u"macro", {0}));            // never renamed: no macro
    compiled.push_back(Block(u"macro41", {0}));          // beyond the 40 macros
    compiled.push_back(Block(u"macro3", {}));
    compiled.push_back(Block(u"macroconfiguration", {0}));
    MacroAttributeTable macros;
    macros[2] = {1, u"Say \"hi\" C:\\x"};
    macros[6] = {0, u""};
    std::u16string out;
    WriteMacroDefinitions(macros, compiled, out);
    EXPECT_EQ(out,
              u"\r\nMacro(\"Say \\\"hi\\\" C:\\\\x\", 3, True)\r\n{\r\n"
              u"   Spy(ID 2, 0 dB);\r\n"
              u"   Spy(ID 3, 0 dB);\r\n"
              u"}\r\n"
              u"\r\nMacro(\"Say \\\"hi\\\" C:\\\\x\", 3, True)\r\n{\r\n}\r\n"
              u"\r\nMacro(\"\", 7, False)\r\n{\r\n"
              u"   Spy(ID 5, 0 dB);\r\n"
              u"}\r\n");
}

TEST_F(MacroDefinitionsTest, NamesReadBackUnchanged) {
    // A backslash at the end is the hard case: written singly, it would escape the closing quote
    // and the name would run on into the rest of the line.
    const std::u16string names[] = {
        u"plain",
        u"\"quoted\"",
        u"back\\slash",
        u"ends in backslash\\",
        u"\\\"",
        u"\\\\\"\"\\",
        u"/* not a comment */ // nor this",
        u"str0 and str12",
        u"Mikrofon \u00FC\u00DF \u4E2D\u6587 \U0001F3A4",
        u"tab\tand\r\nbreak",
    };
    for (const auto& name : names) {
        CompiledScript compiled;
        compiled.push_back(Block(u"macro5", {0}));
        MacroAttributeTable macros;
        macros[4] = {0, name};
        std::u16string text;
        BeginMacroFile(text);
        EndMacroConfiguration(text);
        WriteMacroDefinitions(macros, compiled, text);
        LoadedScript loaded;
        // The loader returns a problem or nothing, so a false result means success.
        ASSERT_FALSE(LoadScriptText(ScriptFileKind::kMacroFile, text, loaded, factory));
        ASSERT_EQ(loaded.macros.size(), 1u);
        EXPECT_EQ(loaded.macros[0].displayName, name);
        EXPECT_EQ(loaded.macros[0].number, 5u);
        EXPECT_FALSE(loaded.macros[0].force);
        EXPECT_TRUE(FindCompiledBlock(loaded.compiled, u"macro5"));
    }
}

TEST_F(MacroDefinitionsTest, MarksAndZerosNeverReachTheFile) {
    CompiledScript compiled;
    compiled.push_back(Block(u"macro1", {}));
    MacroAttributeTable macros;
    // The literal is split after the mark because b is a hex digit and would be read as part of
    // the escape. The zero is added separately because building a string from a literal stops at
    // the first zero.
    macros[0] = {1, std::u16string(u"a\xFEFF" u"b") + char16_t(0) + u"c"};
    std::u16string text;
    BeginMacroFile(text);
    EndMacroConfiguration(text);
    WriteMacroDefinitions(macros, compiled, text);
    LoadedScript loaded;
    ASSERT_FALSE(LoadScriptText(ScriptFileKind::kMacroFile, text, loaded, factory));
    ASSERT_EQ(loaded.macros.size(), 1u);
    // Both units are dropped rather than replaced, which leaves three of the five.
    EXPECT_EQ(loaded.macros[0].displayName, u"abc");
    EXPECT_TRUE(loaded.macros[0].force);
}

TEST(WriterFrames, FileIsUtf16LittleEndianAndReadsBack) {
    const test::TempFolder dir;
    const auto path = dir.Path() / "out.tqs";
    const std::u16string text = u"\xFEFF/* \u00E9\U0001F3A4 */";
    // The low byte comes first, so U+20AC becomes AC 20. No byte-order mark is added here: it has
    // to be part of the text, as it is in the string written below.
    EXPECT_EQ(EncodeScriptText(u"A\u20AC"), (std::vector<uint8_t>{0x41, 0x00, 0xAC, 0x20}));
    ASSERT_TRUE(WriteScriptTextFile(path, text));
    std::u16string back;
    ASSERT_TRUE(ReadScriptTextFile(path, back));
    EXPECT_EQ(back, text);
}

}  // namespace
}  // namespace silta
