#include "script/framework/compiled_script.h"

#include "script/framework/command_factory.h"
#include "platform/process_kind.h"

namespace silta {

bool BuildCompiledScript(CompiledScript& compiled, const ParsedScript& parsed, const CScriptCommandFactory& factory) {
    const bool server = IsServerProcess();
    for (const ScriptBlock& block : parsed.blocks) {
        auto built = std::make_unique<CompiledScriptBlock>();
        built->name = block.name;
        built->commands.reserve(block.statements.size());
        for (const ScriptStatement& statement : block.statements) {
            std::shared_ptr<CCmd> command = factory.CreateShared(statement.name, server);
            if (!command) return false;
            built->commands.push_back(std::move(command));
        }
        compiled.push_back(std::move(built));
    }
    return true;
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
    const size_t first = compiled.size();
    if (!BuildCompiledScript(compiled, parsed, factory)) return false;
    if (!CheckCompiledScript(compiled, first, parsed)) return false;
    for (size_t b = 0; b < parsed.blocks.size(); ++b) {
        const auto& commands = compiled[first + b]->commands;
        const auto& statements = parsed.blocks[b].statements;
        for (size_t i = 0; i < commands.size(); ++i) commands[i]->Parse(statements[i]);
    }
    return true;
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
