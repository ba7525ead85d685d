#pragma once
// Helpers of the command tests: compile statements with the real reader and the
// process's command table, and run them against a context.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "model/network/network.h"
#include "script/framework/compiled_script.h"
#include "script/framework/script_context.h"
#include "script/framework/command_factory.h"
#include "script/reader/tokenized_script.h"
#include "tests/support/text.h"

namespace silta::test {

// Device models the command tests place in the ring.
inline constexpr DeviceTypeCode kMicInputBox = 18;  // 16 microphone inputs with PAD
inline constexpr DeviceTypeCode kRingNode = 5;      // 32 inputs, 32 outputs
inline constexpr DeviceTypeCode kMadiBox = 9;       // MADI streams only
inline constexpr DeviceTypeCode kVideoBox = 113;    // has video channels

// The statements (each ending in ";") as block "t", compiled; null when the text does
// not read or does not compile.
inline std::unique_ptr<CompiledScript> CompileStatements(std::u16string_view statements) {
    std::u16string text = u"\uFEFFt(x){";
    text += statements;
    text += u"}";
    PooledTokenizedScript tokens = TakeTokenizedScript();
    uint32_t version = 0;
    if (!TokenizeScript(text, *tokens, version)) return nullptr;
    auto compiled = std::make_unique<CompiledScript>();
    if (!CompileScript(*compiled, std::move(tokens), GetScriptCommandFactory())) return nullptr;
    return compiled;
}

// One statement (without its ";") compiled; null when it does not compile. The block
// owns the command, as a macro's block does.
struct CompiledLine {
    std::unique_ptr<CompiledScript> script;
    std::shared_ptr<CCmd> command;
};

inline CompiledLine CompileLine(std::u16string_view statement) {
    std::u16string text(statement);
    text += u";";
    CompiledLine line;
    line.script = CompileStatements(text);
    if (line.script && !line.script->empty() && !line.script->front()->commands.empty())
        line.command = line.script->front()->commands.front();
    return line;
}

// Compiles and executes one statement: its Execute result, or none when it does not
// compile.
inline std::optional<bool> ExecuteLine(const ScriptContext& context, std::u16string_view statement) {
    const CompiledLine line = CompileLine(statement);
    if (!line.command) return std::nullopt;
    return line.command->Execute(context);
}

// The whole network as configuration script text: a change anywhere shows in it.
inline std::u16string NetworkText(const CSiltaNetwork& network) {
    std::u16string text;
    network.WriteScript(text);
    return text;
}

}  // namespace silta::test
