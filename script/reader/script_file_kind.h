#pragma once
// The three kinds of script file: which versions each accepts, which block it runs
// first, what its reader tells the user, and how a macro file names its macro blocks.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/reader/tokenized_script.h"

namespace silta {

enum class ScriptFileKind { kClientConfiguration, kMacroFile, kServerConfiguration };

enum class ScriptVersionCheck { kAccepted, kFutureVersion, kUnsupportedVersion };

// Configurations accept 101000 and 101001, macro files 101000 only; any other version
// at or above 101000 is of the future, below it unsupported.
ScriptVersionCheck CheckScriptVersion(ScriptFileKind kind, uint32_t version);

// "defaultconfiguration" or "macroconfiguration".
std::u16string_view GetEntryBlockName(ScriptFileKind kind);

enum class ScriptLoadProblem { kParseFailed, kFutureVersion, kUnsupportedVersion, kCompileFailed, kNoEntryBlock };

// The warning shown for a problem, or the empty text when that kind shows nothing
// (the server never shows one).
std::u16string_view GetScriptLoadMessage(ScriptFileKind kind, ScriptLoadProblem problem);

// Macros of a macro file: numbers 1 to 40; macro N runs the block "macro" N.
inline constexpr uint32_t kMacroCount = 40;
std::u16string MacroBlockName(uint32_t number);

// What a `Macro("display name", N, force)` header says.
struct MacroDefinition {
    uint32_t number = 0;
    std::u16string displayName;
    bool force = false;

    bool operator==(const MacroDefinition&) const = default;
};

// Checks the header of every block named exactly "macro" (at least three header
// arguments, N of digits from 1 to 40, force one of true/false/yes/no/on/off) and
// appends their definitions to `macros` in block order. False, with `macros` unchanged,
// when any header fails: the whole file is refused. The loader names each such block
// MacroBlockName(N).
[[nodiscard]] bool ReadMacroHeaders(const TokenizedScript& script, std::vector<MacroDefinition>& macros);

}  // namespace silta
