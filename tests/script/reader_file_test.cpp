// Script files: bytes to text, the file kinds' versions and messages, and the macro
// headers of a macro file.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "script/framework/script_loader.h"
#include "script/reader/script_file_kind.h"
#include "script/reader/script_parser.h"
#include "script/reader/script_text_file.h"
#include "tests/support/bytes.h"

namespace silta {
namespace {

using test::Hex;

// A script is refused unless exactly one U+FEFF stands in the text up to the first NUL unit; its
// position does not matter. Units are little-endian, so FE FF reads as U+FFFE and is no mark.
TEST(ReaderFile, BytesToText) {
    struct Case {
        const char* what;
        std::string_view bytes;
        bool ok;
        std::u16string text;
    };
    // In the NUL row the second mark lies behind the NUL and is not counted. In FF FE 00 01 the
    // zero byte is the low half of 0x0100, so the end must be looked for by units, not bytes.
    const Case cases[] = {
        {"mark first", "FF FE 61 00 7B 00", true, u"\uFEFFa{"},
        {"mark later", "61 00 FF FE", true, u"a\uFEFF"},
        {"no mark", "61 00 7B 00", false, u"a{"},
        {"big-endian mark is no mark", "FE FF 00 61", false, u"\uFFFE\u6100"},
        {"two marks", "FF FE 61 00 FF FE", false, u"\uFEFFa\uFEFF"},
        {"ends at the first NUL unit", "FF FE 61 00 00 00 FF FE 62 00", true, u"\uFEFFa"},
        {"odd last byte ignored", "FF FE 61 00 62", true, u"\uFEFFa"},
        {"NUL byte inside a unit is no NUL unit", "FF FE 00 01", true, u"\uFEFF\u0100"},
        {"empty", "", false, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string text;
        const auto bytes = Hex(c.bytes);
        EXPECT_EQ(DecodeScriptText(bytes, text), c.ok);
        // Checked for refused input too: the decoder must hand over the decoded units even when it
        // returns false.
        EXPECT_EQ(text, c.text);
    }
}

TEST(ReaderFile, ReadsAFileFromDisk) {
    // The process id keeps test runs going on side by side from writing to one file.
    const auto path = std::filesystem::temp_directory_path() / ("silta_reader_file_" + std::to_string(::getpid()) + ".tqs");
    const std::u16string script = u"\uFEFF#define SCRIPTVERSION 1.1.1\r\ndefault Configuration(\"N\u00e9\")\r\n{\r\n}\r\n";
    {
        // Binary mode keeps line feeds from being translated, which would insert single bytes and
        // shift the units behind them. The inner scope closes the stream, so all bytes are written
        // out before the read.
        std::ofstream out(path, std::ios::binary);
        // Low byte first, as the decoder expects: U+FEFF goes out as FF FE.
        for (char16_t u : script) out.put(char(u & 0xFF)).put(char(u >> 8));
    }
    std::u16string text;
    ASSERT_TRUE(ReadScriptTextFile(path, text));
    EXPECT_EQ(text, script);
    ParsedScript parsed;
    uint32_t version = 0;
    ASSERT_TRUE(ParseScript(text, parsed, version));
    // A version a.b.c becomes a * 100000 + b * 1000 + c, so 1.1.1 gives 100000 + 1000 + 1.
    EXPECT_EQ(version, 101001u);
    ASSERT_EQ(parsed.blocks.size(), 1u);
    EXPECT_EQ(parsed.blocks[0].headerArguments[0], u"N\u00e9");
    std::filesystem::remove(path);
    EXPECT_FALSE(ReadScriptTextFile(path, text));
}

TEST(ReaderFile, VersionsAcceptedByEachKind) {
    using K = ScriptFileKind;
    using V = ScriptVersionCheck;
    struct Case {
        K kind;
        uint32_t version;
        V check;
    };
    // The newest version differs by kind: 101001 is accepted in a client configuration but is
    // already the future for a macro file. 100009, version 1.0.9, is too old and so unsupported,
    // not future.
    const Case cases[] = {
        {K::kClientConfiguration, 101000, V::kAccepted},      {K::kClientConfiguration, 101001, V::kAccepted},
        {K::kClientConfiguration, 101002, V::kFutureVersion}, {K::kClientConfiguration, 100009, V::kUnsupportedVersion},
        {K::kServerConfiguration, 101001, V::kAccepted},      {K::kServerConfiguration, 200000, V::kFutureVersion},
        {K::kMacroFile, 101000, V::kAccepted},                {K::kMacroFile, 101001, V::kFutureVersion},
        {K::kMacroFile, 0, V::kUnsupportedVersion},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckScriptVersion(c.kind, c.version), c.check) << c.version;
}

TEST(ReaderFile, MessagesOfEachKind) {
    using K = ScriptFileKind;
    using P = ScriptLoadProblem;
    EXPECT_EQ(GetScriptLoadMessage(K::kClientConfiguration, P::kParseFailed),
              u"Configuration file corrupted or contains syntax error");
    EXPECT_EQ(GetScriptLoadMessage(K::kMacroFile, P::kFutureVersion),
              u"Cannot process macro script.\nMacro script of the future version.");
    EXPECT_EQ(GetScriptLoadMessage(K::kClientConfiguration, P::kUnsupportedVersion),
              u"Cannot process configuration script.\nUnsupported script version.");
    EXPECT_EQ(GetScriptLoadMessage(K::kClientConfiguration, P::kNoEntryBlock), u"Failed to process configuration script");
    EXPECT_EQ(GetScriptLoadMessage(K::kMacroFile, P::kNoEntryBlock), u"");
    // For a server configuration each of the five problems gives an empty message, so a caller
    // cannot take an empty message as success.
    for (P p : {P::kParseFailed, P::kFutureVersion, P::kUnsupportedVersion, P::kCompileFailed, P::kNoEntryBlock})
        EXPECT_EQ(GetScriptLoadMessage(K::kServerConfiguration, p), u"");
    EXPECT_EQ(GetEntryBlockName(K::kMacroFile), u"macroconfiguration");
    EXPECT_EQ(GetEntryBlockName(K::kServerConfiguration), u"defaultconfiguration");
}

// Puts the mark and an empty entry block before the body. There is no version directive, so the
// version is 101000, which macro files accept.
std::u16string MacroText(std::u16string_view body) {
    return u"\uFEFFMacroConfiguration(\"S\"){}" + std::u16string(body);
}

TEST(ReaderFile, MacroHeaders) {
    struct Case {
        const char* what;
        std::u16string_view body;
        bool ok;
    };
    // Macro numbers run from 1 to 40, so 0 and 41 fall just outside. Bare words arrive lower-cased
    // but quoted ones do not, so "True" in quotes matches no force word.
    const Case refused[] = {
        {"macro 0", u"Macro(\"a\", 0, True){}", false},
        {"macro 41", u"Macro(\"a\", 41, True){}", false},
        {"number not digits", u"Macro(\"a\", +3, True){}", false},
        {"huge number", u"Macro(\"a\", 99999999999999999999, True){}", false},
        {"quoted force word keeps its capitals", u"Macro(\"a\", 3, \"True\"){}", false},
        {"other force word", u"Macro(\"a\", 3, maybe){}", false},
        {"two arguments", u"Macro(\"a\", 3){}", false},
        {"one good, one bad", u"Macro(\"a\", 3, On){} Macro(\"b\", 42, On){}", false},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        TokenizedScript script;
        uint32_t version = 0;
        // Tokenizing has to succeed, so that the refusal below comes from the header step.
        ASSERT_TRUE(TokenizeScript(MacroText(c.body), script, version));
        std::vector<MacroDefinition> macros;
        EXPECT_FALSE(ReadMacroHeaders(script, macros));
        // One bad header discards the whole list: in the last row the good macro 3 is not kept.
        EXPECT_TRUE(macros.empty());
        LoadedScript loaded;
        EXPECT_EQ(LoadScriptText(ScriptFileKind::kMacroFile, MacroText(c.body), loaded), ScriptLoadProblem::kParseFailed);
    }

    // A fourth header argument is ignored, as E shows. The block "macros" is not a macro, so its
    // number 0 is not refused and it gives no definition, yet it is compiled like the other
    // blocks.
    const std::u16string text = MacroText(u"Macro(\"Go \\\"A\\\"\", 3, True){ SetConfigurationName(\"x\"); } "
                                          u"Macro(\"B\", 40, off){} Macro(\"C\", 07, YES){} macros(\"D\", 0, no){} "
                                          u"Macro(\"E\", 1, no, extra){}");
    LoadedScript loaded;
    ASSERT_FALSE(LoadScriptText(ScriptFileKind::kMacroFile, text, loaded));
    // Definitions keep the order of the file, not of their numbers.
    EXPECT_EQ(loaded.macros, (std::vector<MacroDefinition>{
                                 {3, u"Go \"A\"", true}, {40, u"B", false}, {7, u"C", true}, {1, u"E", false}}));
    std::vector<std::u16string> names;
    for (const auto& b : loaded.compiled) names.push_back(b->name);
    // A leading zero names the same macro: macro 7 runs the block "macro7".
    EXPECT_EQ(names, (std::vector<std::u16string>{u"macroconfiguration", u"macro3", u"macro40", u"macro7", u"macros",
                                                  u"macro1"}));
    EXPECT_EQ(loaded.compiled[1]->commands.size(), 1u);
    EXPECT_EQ(MacroBlockName(12), u"macro12");
}

}  // namespace
}  // namespace silta
