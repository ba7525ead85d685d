// Any UTF-16 text read as a configuration script and as a macro file, each twice: both
// reads give the same outcome and the same commands, and a compile of the reader's
// tokenized form builds what a compile of the parsed statements builds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "script/framework/command_factory.h"
#include "script/framework/compiled_script.h"
#include "script/framework/script_loader.h"
#include "script/reader/script_parser.h"
#include "script/reader/tokenized_script.h"

namespace {

// What a compiled script says: block names, and each command's statement, form and line.
std::u16string DescribeScriptFuzz(const silta::CompiledScript& compiled) {
    std::u16string out;
    for (const auto& block : compiled) {
        out += block->name;
        out += u'{';
        for (const auto& command : block->commands) {
            const silta::ScriptStatement s = command->GetSourceStatement();
            out += s.name;
            for (size_t i = 0; i < s.arguments.size(); ++i) {
                out += i < s.literal.size() && s.literal[i] ? u'"' : u',';
                out += s.arguments[i];
            }
            out += char16_t(u'0' + command->GetForm() % 10);
            command->WriteScript(out, nullptr);
        }
        out += u'}';
    }
    return out;
}

void LoadTwiceScriptFuzz(silta::ScriptFileKind kind, const std::u16string& text) {
    silta::LoadedScript first, second;
    const auto a = silta::LoadScriptText(kind, text, first);
    const auto b = silta::LoadScriptText(kind, text, second);
    if (a != b) __builtin_trap();
    if (a) return;
    if (first.version != second.version || first.macros.size() != second.macros.size()) __builtin_trap();
    if (DescribeScriptFuzz(first.compiled) != DescribeScriptFuzz(second.compiled)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2) text.push_back(char16_t(data[i] | data[i + 1] << 8));

    LoadTwiceScriptFuzz(silta::ScriptFileKind::kClientConfiguration, text);
    LoadTwiceScriptFuzz(silta::ScriptFileKind::kMacroFile, text);

    silta::ParsedScript parsed;
    silta::PooledTokenizedScript tokens = silta::TakeTokenizedScript();
    uint32_t version = 0, versionAgain = 0;
    const bool read = silta::ParseScript(text, parsed, version);
    if (read != silta::TokenizeScript(text, *tokens, versionAgain)) __builtin_trap();
    if (!read) return 0;
    if (version != versionAgain) __builtin_trap();
    const silta::CScriptCommandFactory& factory = silta::GetScriptCommandFactory();
    silta::CompiledScript fromParsed, fromTokens;
    const bool compiled = silta::CompileScript(fromParsed, parsed, factory);
    if (compiled != silta::CompileScript(fromTokens, std::move(tokens), factory)) __builtin_trap();
    if (compiled && DescribeScriptFuzz(fromParsed) != DescribeScriptFuzz(fromTokens)) __builtin_trap();
    return 0;
}
