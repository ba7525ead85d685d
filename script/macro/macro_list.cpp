/*
 * Keeps a list of compiled macro blocks keyed by name: storing replaces a block of the same name
 * in its place, and removal looks up the name built from the macro number. Null entries are
 * skipped by both searches.
 */
#include "script/macro/macro_list.h"

#include <algorithm>

#include "script/reader/script_file_kind.h"

namespace silta {

void StoreMacroBlock(CompiledScript& macros, std::unique_ptr<CompiledScriptBlock> block) {
    if (!block) return;
    const auto it = std::find_if(macros.begin(), macros.end(),
                                 [&](const auto& b) { return b && b->name == block->name; });
    if (it != macros.end()) *it = std::move(block);
    else macros.push_back(std::move(block));
}

bool ClearMacroBlock(CompiledScript& macros, uint32_t number) {
    const std::u16string name = MacroBlockName(number);
    const auto it = std::find_if(macros.begin(), macros.end(), [&](const auto& b) { return b && b->name == name; });
    if (it == macros.end()) return false;
    macros.erase(it);
    return true;
}

}  // namespace silta
