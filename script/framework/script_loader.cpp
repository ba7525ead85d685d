/*
 * Tokenizes the text, checks its version, reads the macro headers when the file is a macro file,
 * and compiles the tokens into a scratch script that replaces the caller's only at the end. The
 * first step to fail ends the load; bad text and bad macro headers are both reported as a parse
 * failure.
 */
#include "script/framework/script_loader.h"

#include "script/framework/command_factory.h"
#include "script/reader/tokenized_script.h"

namespace silta {

std::optional<ScriptLoadProblem> LoadScriptText(ScriptFileKind kind, std::u16string_view text, LoadedScript& out,
                                                const CScriptCommandFactory& factory) {
    LoadedScript scratch;
    PooledTokenizedScript pooled = TakeTokenizedScript();
    TokenizedScript& tokens = *pooled;
    if (!TokenizeScript(text, tokens, scratch.version)) return ScriptLoadProblem::kParseFailed;
    switch (CheckScriptVersion(kind, scratch.version)) {
    case ScriptVersionCheck::kAccepted: break;
    case ScriptVersionCheck::kFutureVersion: return ScriptLoadProblem::kFutureVersion;
    case ScriptVersionCheck::kUnsupportedVersion: return ScriptLoadProblem::kUnsupportedVersion;
    }
    const bool macroFile = kind == ScriptFileKind::kMacroFile;
    if (macroFile && !ReadMacroHeaders(tokens, scratch.macros)) return ScriptLoadProblem::kParseFailed;
    // The move ends the use of tokens, which refers into pooled, so the macro headers must be read
    // before this.
    if (!CompileScript(scratch.compiled, std::move(pooled), factory)) return ScriptLoadProblem::kCompileFailed;
    // Macro N runs the block MacroBlockName(N): the "macro" blocks take their names in order.
    size_t next = 0;
    // Needs one entry in scratch.macros per block named macro, in the same order: headers numbered
    // 7 and 3 name the first such block for macro 7 and the second for macro 3.
    for (auto& block : scratch.compiled)
        if (macroFile && block->name == u"macro") block->name = MacroBlockName(scratch.macros[next++].number);
    // A macro file's entry block is optional; a configuration without one does nothing.
    if (kind != ScriptFileKind::kMacroFile && !FindCompiledBlock(scratch.compiled, GetEntryBlockName(kind)))
        return ScriptLoadProblem::kNoEntryBlock;
    out = std::move(scratch);
    return std::nullopt;
}

}  // namespace silta
