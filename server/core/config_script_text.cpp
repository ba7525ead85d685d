/*
 * Turns the configuration into script text and back, and finds the line at which a text fails to
 * compile. Applying a text and looking for its fault both compile with one reduced command set,
 * built on first use. A text is loaded into a separate object first, and the network is cleared
 * only after the last check that can refuse it. The caller's lock must span the clearing and the
 * run that refills the network.
 */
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
            // Commands that belong to one program alone stay out, so a text is compiled here
            // without them.
            if (entry.scope != CommandScope::kBoth) continue;
            // The entries come from a factory that refused duplicates already.
            [[maybe_unused]] const bool added = server.Register(entry.keyword, entry.create, entry.scope, entry.createInArena);
        }
        return server;
    }();
    return factory;
}

std::optional<ScriptLoadProblem> ApplyServerConfigurationScript(std::u16string_view text, CSiltaNetwork& network,
                                                                uint32_t* channelsMissing) {
    LoadedScript loaded;
    if (auto problem = LoadScriptText(ScriptFileKind::kServerConfiguration, text, loaded, GetServerCommandFactory()))
        return problem;
    // Looked for before anything is cleared: a file without it leaves the configuration.
    const std::u16string_view entry = GetEntryBlockName(ScriptFileKind::kServerConfiguration);
    if (FindCompiledBlock(loaded.compiled, entry) == nullptr) return ScriptLoadProblem::kNoEntryBlock;

    // The script describes the whole configuration: start from an empty one.
    const CSiltaNetwork empty;
    network.DeleteDevices();
    // These values come from a new network, so a setting the script does not mention ends at its
    // default and not at its earlier value.
    network.name = empty.name;
    network.globalSetup = empty.globalSetup;
    network.connectionPoint = empty.connectionPoint;
    network.connectionPointPresent = empty.connectionPointPresent;

    ScriptContext context;
    context.network = &network;
    context.scriptVersion = loaded.version;
    context.channelsMissing = channelsMissing;
    (void)RunScriptBlock(context, loaded.compiled, entry);
    return std::nullopt;
}

std::optional<StatementFault> FindStatementThatDoesNotCompile(std::u16string_view text) {
    constexpr std::u16string_view kBlanks = u" \t\r\uFEFF";
    size_t number = 0;
    while (!text.empty()) {
        ++number;
        const size_t end = text.find(u'\n');
        std::u16string_view line = text.substr(0, end);
        // The last line may lack a line feed: npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        text.remove_prefix(end == std::u16string_view::npos ? text.size() : end + 1);
        const size_t first = line.find_first_not_of(kBlanks);
        if (first == std::u16string_view::npos) continue;
        // Trimming also drops the carriage return, which would hide the closing semicolon: in "
        // Foo(1);\r" the first kept index is 2 and the last 8, giving 7 characters.
        line = line.substr(first, line.find_last_not_of(kBlanks) - first + 1);
        // A whole statement of a block's body, nothing else on the line.
        if (!line.ends_with(u';') || line.find_first_of(u"{}#") != std::u16string_view::npos) continue;
        const std::u16string alone = u"\uFEFF#define SCRIPTVERSION 1.1.1\r\ndefault Configuration(\"Siltavox\") {\r\n" +
                                     std::u16string(line) + u"\r\n}\r\n";
        LoadedScript loaded;
        // Other load problems are passed over, since a fragment of a longer statement may fail to
        // parse alone.
        if (LoadScriptText(ScriptFileKind::kServerConfiguration, alone, loaded, GetServerCommandFactory()) ==
            ScriptLoadProblem::kCompileFailed)
            return StatementFault{number, std::u16string(line)};
    }
    return std::nullopt;
}

}  // namespace silta
