#pragma once
// The client's compiled macro list: one block per defined macro, named "macro" N.

#include <cstdint>
#include <memory>

#include "script/framework/compiled_script.h"

namespace silta {

// Puts the block in place of the first block of its name, or appends it.
void StoreMacroBlock(CompiledScript& macros, std::unique_ptr<CompiledScriptBlock> block);
// Removes the first block named "macro" N; false when there is none.
bool ClearMacroBlock(CompiledScript& macros, uint32_t number);

}  // namespace silta
