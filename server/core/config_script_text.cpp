#include "server/core/config_script_text.h"

#include "model/network/network.h"
#include "script/framework/command_factory.h"
#include "script/framework/compiled_script.h"
#include "script/framework/script_loader.h"
#include "script/writers/script_file_frames.h"

namespace silta {

void WriteServerConfigurationScript(const CSiltaNetwork& network, std::u16string& out) {
    WriteConfigurationScript(network, ConfigurationScriptHeader::kServer, out);
}

const CScriptCommandFactory& GetServerCommandFactory() {
    static const CScriptCommandFactory factory = [] {
        CScriptCommandFactory server;
        for (const auto& entry : GetScriptCommandFactory().Entries()) {
            if (entry.scope != CommandScope::kBoth) continue;
            // The entries come from a factory that refused duplicates already.
            [[maybe_unused]] const bool added = server.Register(entry.keyword, entry.create, entry.scope, entry.createInArena);
        }
        return server;
    }();
    return factory;
}

std::optional<ScriptLoadProblem> ApplyServerConfigurationScript(std::u16string_view text, CSiltaNetwork& network) {
    LoadedScript loaded;
    if (auto problem = LoadScriptText(ScriptFileKind::kServerConfiguration, text, loaded, GetServerCommandFactory()))
        return problem;
    // Looked for before anything is cleared: a file without it leaves the configuration.
    const std::u16string_view entry = GetEntryBlockName(ScriptFileKind::kServerConfiguration);
    if (FindCompiledBlock(loaded.compiled, entry) == nullptr) return ScriptLoadProblem::kNoEntryBlock;

    // The script describes the whole configuration: start from an empty one.
    const CSiltaNetwork empty;
    network.DeleteDevices();
    network.name = empty.name;
    network.globalSetup = empty.globalSetup;
    network.connectionPoint = empty.connectionPoint;
    network.connectionPointPresent = empty.connectionPointPresent;

    ScriptContext context;
    context.network = &network;
    context.scriptVersion = loaded.version;
    (void)RunScriptBlock(context, loaded.compiled, entry);
    return std::nullopt;
}

}  // namespace silta
