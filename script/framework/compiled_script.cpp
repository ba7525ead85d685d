#include "script/framework/compiled_script.h"

#include <utility>

#include "script/framework/command_factory.h"
#include "platform/process_kind.h"

namespace silta {

namespace {

// The statements of a tokenized script, block by block.
class CTokenizedSource {
public:
    explicit CTokenizedSource(const TokenizedScript& script) : script_(script) {}
    size_t BlockCount() const { return script_.BlockCount(); }
    std::u16string_view BlockName(size_t b) const { return script_.Header(b).name; }
    size_t StatementCount(size_t b) const { return script_.BlockAt(b).statementCount; }
    StatementView Statement(size_t b, size_t i) const {
        return script_.Statement(script_.BlockAt(b).firstStatement + i);
    }

private:
    const TokenizedScript& script_;
};

// The statements of a parsed script as views.
class CParsedSource {
public:
    explicit CParsedSource(const ParsedScript& parsed) : parsed_(parsed) {
        views_.resize(parsed.blocks.size());
        for (size_t b = 0; b < parsed.blocks.size(); ++b) {
            views_[b].reserve(parsed.blocks[b].statements.size());
            for (const ScriptStatement& s : parsed.blocks[b].statements) views_[b].emplace_back(s);
        }
    }
    size_t BlockCount() const { return parsed_.blocks.size(); }
    std::u16string_view BlockName(size_t b) const { return parsed_.blocks[b].name; }
    size_t StatementCount(size_t b) const { return views_[b].size(); }
    StatementView Statement(size_t b, size_t i) const { return views_[b][i].View(); }

private:
    const ParsedScript& parsed_;
    std::vector<std::vector<CStatementViews>> views_;
};

constexpr size_t kStatementsAhead = 8;
constexpr size_t kCommandsAhead = 64;

// The entries of the last two keywords: statements come in runs of one keyword or
// alternate between two (a channel's name, then its output's source).
class CRecentEntries {
public:
    const CScriptCommandFactory::Entry* Find(const CScriptCommandFactory& factory, std::u16string_view name,
                                             bool server) {
        if (last_ != nullptr && CScriptCommandFactory::Spells(*last_, name)) return last_;
        if (before_ != nullptr && CScriptCommandFactory::Spells(*before_, name)) {
            std::swap(last_, before_);
            return last_;
        }
        const CScriptCommandFactory::Entry* found = factory.Find(name, server);
        if (found != nullptr) {
            before_ = last_;
            last_ = found;
        }
        return found;
    }

private:
    const CScriptCommandFactory::Entry* last_ = nullptr;
    const CScriptCommandFactory::Entry* before_ = nullptr;
};

// `kept` (may be null) is the tokenized script `source` reads: the compile's arena keeps
// it, and the commands views of their statements in it.
template <class Source>
bool CompileSource(CompiledScript& compiled, const Source& source, const CScriptCommandFactory& factory,
                   PooledTokenizedScript kept) {
    const bool server = IsServerProcess();
    CRecentEntries recent;
    const CCommandArena::Ref arena = CCommandArena::Create();
    if (kept) (*arena).KeepSource(std::move(kept));
    for (size_t b = 0; b < source.BlockCount(); ++b) {
        const size_t count = source.StatementCount(b);
        compiled.push_back(std::make_unique<CompiledScriptBlock>());
        CompiledScriptBlock& block = *compiled.back();
        block.name = source.BlockName(b);
        // Filled in place; cut back to the commands built should one fail.
        block.commands.resize(count);
        for (size_t i = 0; i < count; ++i) {
            // The reader wrote the statements a while ago, out of the nearer caches: ask
            // for those a few ahead while this one is built.
            if (i + kStatementsAhead < count) {
                const StatementView ahead = source.Statement(b, i + kStatementsAhead);
                __builtin_prefetch(ahead.name.data());
                __builtin_prefetch(ahead.arguments.data());
            }
            const StatementView statement = source.Statement(b, i);
            const CScriptCommandFactory::Entry* entry = recent.Find(factory, statement.name, server);
            if (entry == nullptr || !entry->prototype) {
                compiled.pop_back();
                return false;
            }
            try {
                block.commands[i] = factory.Build(*entry, statement, *arena);
            } catch (...) {
                block.commands.resize(i);
                throw;
            }
            if (!block.commands[i]) {
                block.commands.resize(i);
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool CompileScript(CompiledScript& compiled, const ParsedScript& parsed, const CScriptCommandFactory& factory) {
    return CompileSource(compiled, CParsedSource(parsed), factory, nullptr);
}

bool CompileScript(CompiledScript& compiled, PooledTokenizedScript script, const CScriptCommandFactory& factory) {
    if (!script) return false;
    const CTokenizedSource source(*script);
    // Buffers grown for a larger script are not pinned by this one's commands: they copy
    // their statements, and the script goes back to the pool when the compile is done.
    if (!script->FitsLastRead()) return CompileSource(compiled, source, factory, nullptr);
    return CompileSource(compiled, source, factory, std::move(script));
}

CompiledScriptBlock::~CompiledScriptBlock() {
    const CCommandArena::ReleaseBatch batch;
    // Each command is touched to be freed: its count, just before it, and its base's
    // members. They are far out of the caches by now, so ask well ahead.
    const size_t count = commands.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + kCommandsAhead < count) {
            const auto* ahead = reinterpret_cast<const std::byte*>(commands[i + kCommandsAhead].get());
            __builtin_prefetch(ahead - 16);
            __builtin_prefetch(ahead + 48);
        }
        commands[i].reset();
    }
    commands.clear();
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
