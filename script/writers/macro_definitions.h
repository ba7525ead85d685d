#pragma once
// The macro blocks of a macro file: for each of the 40 macros, every compiled block
// named "macro" N, written under a `Macro("name", N, True|False)` header.

#include <array>
#include <cstdint>
#include <string>

#include "script/framework/compiled_script.h"

namespace silta {

class CSiltaNetwork;

struct MacroAttributes {
    uint32_t force = 0;
    std::u16string name;  // the display name, written escaped
};
using MacroAttributeTable = std::array<MacroAttributes, 40>;  // macro 1 first

// Macro N's blocks in list order, each with its commands' own lines. A macro without a
// block writes nothing. `network` (may be null) is what command lines depend on.
void WriteMacroDefinitions(const MacroAttributeTable& macros, const CompiledScript& compiled, std::u16string& out,
                           const CSiltaNetwork* network = nullptr);

}  // namespace silta
