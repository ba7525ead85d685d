// The process's command factory and the calls that use it. Kept apart from the factory
// class so that code bringing its own factory (tests) needs no command table.
#include "script/framework/command_factory.h"
#include "script/framework/compiled_script.h"
#include "script/framework/script_loader.h"

namespace silta {

const CScriptCommandFactory& GetScriptCommandFactory() {
    static const CScriptCommandFactory factory = [] {
        CScriptCommandFactory f;
        RegisterScriptCommands(f);
        return f;
    }();
    return factory;
}

bool CompileScript(CompiledScript& compiled, const ParsedScript& parsed) {
    return CompileScript(compiled, parsed, GetScriptCommandFactory());
}

std::optional<ScriptLoadProblem> LoadScriptText(ScriptFileKind kind, std::u16string_view text, LoadedScript& out) {
    return LoadScriptText(kind, text, out, GetScriptCommandFactory());
}

}  // namespace silta
