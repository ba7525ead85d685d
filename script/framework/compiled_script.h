#pragma once
// Compiled scripts: one list of commands per block, and the runner of one named block.
// A script is used only when it compiled completely: compile into a scratch
// CompiledScript and swap it in on success, so a bad file never costs the old one.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "script/framework/cmd.h"
#include "script/framework/script_context.h"
#include "script/reader/parsed_script.h"
#include "script/reader/tokenized_script.h"

namespace silta {

class CScriptCommandFactory;

struct CompiledScriptBlock {
    CompiledScriptBlock() = default;
    CompiledScriptBlock(CompiledScriptBlock&&) = default;
    CompiledScriptBlock& operator=(CompiledScriptBlock&&) = default;
    ~CompiledScriptBlock();  // gives its commands' holds on their arena back at once

    std::u16string name;
    std::vector<std::shared_ptr<CCmd>> commands;  // in statement order
};

// The blocks in text order. Destroying it destroys every block and, once no queue
// holds them any more, their commands.
using CompiledScript = std::vector<std::unique_ptr<CompiledScriptBlock>>;

// Appends one block per parsed block and fills it, statement by statement: find the
// keyword (an unknown one stops with false, the block being built dropped), then build
// and parse the command in the first form its statement fits (a statement no form fits
// stops with false). Blocks appended before a failure stay in `compiled`, with the
// commands built so far; callers compile into a scratch script.
[[nodiscard]] bool CompileScript(CompiledScript& compiled, const ParsedScript& parsed);
[[nodiscard]] bool CompileScript(CompiledScript& compiled, const ParsedScript& parsed,
                                 const CScriptCommandFactory& factory);
// The same from a tokenized script, which the commands keep (with its buffers) as long as
// any of them lives, for views of their statements.
[[nodiscard]] bool CompileScript(CompiledScript& compiled, PooledTokenizedScript script,
                                 const CScriptCommandFactory& factory);

// Runs every command of the first block named exactly `name` with one copy of
// `context`, ignoring each command's result. False when no block has that name.
[[nodiscard]] bool RunScriptBlock(const ScriptContext& context, const CompiledScript& compiled,
                                  std::u16string_view name);

// The first block named exactly `name`, or null.
CompiledScriptBlock* FindCompiledBlock(const CompiledScript& compiled, std::u16string_view name);

}  // namespace silta
