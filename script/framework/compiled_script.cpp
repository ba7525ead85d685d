#include "script/framework/compiled_script.h"

#include "script/framework/command_factory.h"
#include "platform/process_kind.h"

namespace silta {

namespace {

// Appends one block per parsed block, each command made by `create(statement)`.
template <class Blocks, class Create>
bool BuildCompiledBlocks(CompiledScript& compiled, Blocks& blocks, Create create) {
    for (auto& block : blocks) {
        auto built = std::make_unique<CompiledScriptBlock>();
        built->name = block.name;
        built->commands.reserve(block.statements.size());
        for (auto& statement : block.statements) {
            std::shared_ptr<CCmd> command = create(statement);
            if (!command) return false;
            built->commands.push_back(std::move(command));
        }
        compiled.push_back(std::move(built));
    }
    return true;
}

// Build, check, then `parse(command, statement)` for every command.
template <class Parsed, class Create, class ParseOne>
bool CompileBlocks(CompiledScript& compiled, Parsed& parsed, Create create, ParseOne parse) {
    const size_t first = compiled.size();
    if (!BuildCompiledBlocks(compiled, parsed.blocks, create)) return false;
    if (!CheckCompiledScript(compiled, first, parsed)) return false;
    for (size_t b = 0; b < parsed.blocks.size(); ++b) {
        const auto& commands = compiled[first + b]->commands;
        auto& statements = parsed.blocks[b].statements;
        for (size_t i = 0; i < commands.size(); ++i) parse(*commands[i], statements[i]);
    }
    return true;
}

}  // namespace

bool BuildCompiledScript(CompiledScript& compiled, const ParsedScript& parsed, const CScriptCommandFactory& factory) {
    const bool server = IsServerProcess();
    return BuildCompiledBlocks(compiled, parsed.blocks, [&](const ScriptStatement& statement) {
        return factory.CreateShared(statement.name, server);
    });
}

bool CheckCompiledScript(const CompiledScript& compiled, size_t first, const ParsedScript& parsed) {
    if (compiled.size() < first || compiled.size() - first != parsed.blocks.size()) return false;
    for (size_t b = 0; b < parsed.blocks.size(); ++b) {
        const auto& commands = compiled[first + b]->commands;
        const auto& statements = parsed.blocks[b].statements;
        if (commands.size() != statements.size()) return false;
        for (size_t i = 0; i < commands.size(); ++i)
            if (!commands[i]->Check(statements[i])) return false;
    }
    return true;
}

bool CompileScript(CompiledScript& compiled, const ParsedScript& parsed, const CScriptCommandFactory& factory) {
    const bool server = IsServerProcess();
    return CompileBlocks(
        compiled, parsed,
        [&](const ScriptStatement& statement) { return factory.CreateShared(statement.name, server); },
        [](CCmd& command, const ScriptStatement& statement) { command.Parse(statement); });
}

// The statements give up their names and arguments to the commands: no copies, and
// nothing of the statements left behind in the heap among the commands.
bool CompileScript(CompiledScript& compiled, ParsedScript&& parsed, const CScriptCommandFactory& factory) {
    const bool server = IsServerProcess();
    return CompileBlocks(
        compiled, parsed,
        [&](ScriptStatement& statement) { return factory.CreateShared(std::move(statement.name), server); },
        [](CCmd& command, ScriptStatement& statement) { command.ParseTaking(std::move(statement)); });
}

CompiledScriptBlock* FindCompiledBlock(const CompiledScript& compiled, std::u16string_view name) {
    for (const auto& block : compiled)
        if (block && block->name == name) return block.get();
    return nullptr;
}

bool RunScriptBlock(const ScriptContext& context, const CompiledScript& compiled, std::u16string_view name) {
    const ScriptContext copy = context;
    const CompiledScriptBlock* block = FindCompiledBlock(compiled, name);
    if (block == nullptr) return false;
    for (const auto& command : block->commands) (void)command->Execute(copy);
    return true;
}

}  // namespace silta
