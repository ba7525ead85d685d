#pragma once
// Reading a script file's text into a compiled script, all or nothing: parse, check the
// version, (macro files) check and apply the macro headers, compile, and (configuration
// scripts) find the entry block. Only when every step succeeded does the result replace
// what the caller holds, so a file that fails to read never costs the old script.
// Running the entry block is the caller's, with the context its commands need.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "script/framework/compiled_script.h"
#include "script/reader/script_file_kind.h"

namespace silta {

class CScriptCommandFactory;

struct LoadedScript {
    CompiledScript compiled;
    uint32_t version = 0;
    std::vector<MacroDefinition> macros;  // macro files: the Macro headers in block order
};

// None on success (`out` replaced); otherwise the problem, with `out` untouched.
std::optional<ScriptLoadProblem> LoadScriptText(ScriptFileKind kind, std::u16string_view text, LoadedScript& out);
std::optional<ScriptLoadProblem> LoadScriptText(ScriptFileKind kind, std::u16string_view text, LoadedScript& out,
                                                const CScriptCommandFactory& factory);

}  // namespace silta
