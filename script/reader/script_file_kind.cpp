/*
 * Holds the rules that depend on a script file's kind: which versions it may carry, which block is
 * its entry, and what text reports a failed load. It also reads the macro definitions out of a
 * tokenized script's block headers. The version check yields a verdict and the message lookup
 * takes a load problem, so turning one into the other is left to the caller. Nothing here keeps
 * state between calls.
 */
#include "script/reader/script_file_kind.h"

#include <algorithm>
#include <span>

#include "script/reader/script_version.h"

namespace silta {
namespace {

struct KindTexts {
    std::u16string_view parseFailed;
    std::u16string_view futureVersion;
    std::u16string_view unsupportedVersion;
    std::u16string_view compileFailed;
    std::u16string_view noEntryBlock;
};

constexpr KindTexts kConfigurationTexts = {
    u"Configuration file corrupted or contains syntax error",
    u"Cannot process configuration script.\nConfiguration script of the future version.",
    u"Cannot process configuration script.\nUnsupported script version.",
    u"Failed to compile configuration script",
    u"Failed to process configuration script",
};

constexpr KindTexts kMacroTexts = {
    u"Macro file corrupted or contains syntax error",
    u"Cannot process macro script.\nMacro script of the future version.",
    u"Cannot process macro script.\nUnsupported script version.",
    u"Failed to compile macro script",
    u"",
};

// Every field is an empty view, so a kind without texts of its own reports nothing.
constexpr KindTexts kSilent = {};

bool IsDigits(std::u16string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

}  // namespace

ScriptVersionCheck CheckScriptVersion(ScriptFileKind kind, uint32_t version) {
    // The macro version is accepted for every kind, the configuration version for all but macro
    // files. A macro file carrying the latter falls through to the comparison below.
    const bool accepted = version == kMacroScriptVersion ||
                          (version == kConfigurationScriptVersion && kind != ScriptFileKind::kMacroFile);
    if (accepted) return ScriptVersionCheck::kAccepted;
    return version >= kMacroScriptVersion ? ScriptVersionCheck::kFutureVersion
                                          : ScriptVersionCheck::kUnsupportedVersion;
}

std::u16string_view GetEntryBlockName(ScriptFileKind kind) {
    return kind == ScriptFileKind::kMacroFile ? u"macroconfiguration" : u"defaultconfiguration";
}

// The views point at string literals, so they stay valid after the call. An empty result also
// occurs for a macro file without its entry block.
std::u16string_view GetScriptLoadMessage(ScriptFileKind kind, ScriptLoadProblem problem) {
    const KindTexts& texts = kind == ScriptFileKind::kClientConfiguration ? kConfigurationTexts
                             : kind == ScriptFileKind::kMacroFile         ? kMacroTexts
                                                                          : kSilent;
    switch (problem) {
    case ScriptLoadProblem::kParseFailed: return texts.parseFailed;
    case ScriptLoadProblem::kFutureVersion: return texts.futureVersion;
    case ScriptLoadProblem::kUnsupportedVersion: return texts.unsupportedVersion;
    case ScriptLoadProblem::kCompileFailed: return texts.compileFailed;
    case ScriptLoadProblem::kNoEntryBlock: return texts.noEntryBlock;
    }
    return {};
}

std::u16string MacroBlockName(uint32_t number) {
    std::u16string name = u"macro";
    const std::string digits = std::to_string(number);
    name.append(digits.begin(), digits.end());
    return name;
}

namespace {

// A "macro" block's header arguments as a definition; false when they are malformed.
bool ReadMacroHeader(std::span<const std::u16string_view> args, MacroDefinition& out) {
    // Arguments are name, number and force flag; further ones are ignored.
    if (args.size() < 3 || !IsDigits(args[1])) return false;
    uint32_t number = 0;
    for (char16_t c : args[1]) {
        number = number * 10 + uint32_t(c - u'0');
        // Checked after each digit, so a long number is refused early. Leading zeros pass: "007"
        // gives 7.
        if (number > kMacroCount) return false;
    }
    if (number < 1) return false;
    const std::u16string_view force = args[2];
    const bool on = force == u"true" || force == u"yes" || force == u"on";
    if (!on && force != u"false" && force != u"no" && force != u"off") return false;
    out = {number, std::u16string(args[0]), on};
    return true;
}

}  // namespace

// Appends to `macros` only once all headers have read, so a failure leaves it untouched. Repeated
// numbers are kept.
bool ReadMacroHeaders(const TokenizedScript& script, std::vector<MacroDefinition>& macros) {
    std::vector<MacroDefinition> found;
    for (size_t b = 0; b < script.BlockCount(); ++b) {
        const StatementView header = script.Header(b);
        // The name must match exactly: a block called "macro7", as MacroBlockName(7) builds it, is
        // skipped.
        if (header.name == u"macro" && !ReadMacroHeader(header.arguments, found.emplace_back())) return false;
    }
    macros.insert(macros.end(), found.begin(), found.end());
    return true;
}

}  // namespace silta
