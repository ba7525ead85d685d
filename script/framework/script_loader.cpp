#include "script/framework/script_loader.h"

#include "script/framework/command_factory.h"
#include "script/reader/script_parser.h"

namespace silta {

std::optional<ScriptLoadProblem> LoadScriptText(ScriptFileKind kind, std::u16string_view text, LoadedScript& out,
                                                const CScriptCommandFactory& factory) {
    LoadedScript scratch;
    ParsedScript parsed;
    if (!ParseScript(text, parsed, scratch.version)) return ScriptLoadProblem::kParseFailed;
    switch (CheckScriptVersion(kind, scratch.version)) {
    case ScriptVersionCheck::kAccepted: break;
    case ScriptVersionCheck::kFutureVersion: return ScriptLoadProblem::kFutureVersion;
    case ScriptVersionCheck::kUnsupportedVersion: return ScriptLoadProblem::kUnsupportedVersion;
    }
    if (kind == ScriptFileKind::kMacroFile && !ApplyMacroHeaders(parsed, scratch.macros))
        return ScriptLoadProblem::kParseFailed;
    if (!CompileScript(scratch.compiled, parsed, factory)) return ScriptLoadProblem::kCompileFailed;
    // A macro file's entry block is optional; a configuration without one does nothing.
    if (kind != ScriptFileKind::kMacroFile && !FindCompiledBlock(scratch.compiled, GetEntryBlockName(kind)))
        return ScriptLoadProblem::kNoEntryBlock;
    out = std::move(scratch);
    return std::nullopt;
}

}  // namespace silta
