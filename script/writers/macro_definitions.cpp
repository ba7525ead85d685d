/*
 * Turns compiled macro blocks back into script text in two steps: the compiled list is first
 * sorted into one bucket per macro number, then the buckets are written in number order, so blocks
 * of one macro stay in list order.
 */
#include "script/writers/macro_definitions.h"

#include <unordered_map>

#include "model/text/script_format.h"
#include "script/reader/script_file_kind.h"

namespace silta {

void WriteMacroDefinitions(const MacroAttributeTable& macros, const CompiledScript& compiled, std::u16string& out,
                           const CSiltaNetwork* network) {
    // One pass over the list so that a long macro list stays linear.
    std::array<std::vector<const CompiledScriptBlock*>, kMacroCount> blocks;
    // Block name to macro number, counted from 1; number N fills bucket N - 1. Null blocks and
    // names not found here are skipped.
    std::unordered_map<std::u16string, uint32_t> numberOf;
    for (uint32_t n = 1; n <= kMacroCount; ++n) numberOf.emplace(MacroBlockName(n), n);
    for (const auto& block : compiled) {
        if (!block) continue;
        const auto it = numberOf.find(block->name);
        if (it != numberOf.end()) blocks[it->second - 1].push_back(block.get());
    }
    for (uint32_t n = 1; n <= kMacroCount; ++n) {
        const MacroAttributes& macro = macros[n - 1];
        for (const CompiledScriptBlock* block : blocks[n - 1]) {
            // Name and force flag come from the attribute table, not from the block; a nonzero
            // force writes True.
            AppendFormat(out, u"\r\nMacro(\"%s\", %u, %s)\r\n{\r\n",
                         {Arg(EscapeScriptName(macro.name)), Arg(n), Arg(macro.force ? u"True" : u"False")});
            for (const auto& command : block->commands) command->WriteScript(out, network);
            out += u"}\r\n";
        }
    }
}

}  // namespace silta
