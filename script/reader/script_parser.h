#pragma once
// The reader of the script language: preprocesses a text and splits it into blocks and
// statements. It knows no command; the compiler gives the statements their meaning.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/reader/parsed_script.h"

namespace silta {

class CSiltaScriptParser {
public:
    // Reads `text` (up to its first U+0000) into `output`. True when the whole text was
    // read; on false `output` may hold the blocks read so far. `version` is written only
    // when the version directive step is reached.
    [[nodiscard]] bool Parse(ParsedScript& output, std::u16string_view text, uint32_t& version);

private:
    [[nodiscard]] bool ParseBlock();
    [[nodiscard]] bool ParseStatement(ScriptBlock& block, size_t end);
    [[nodiscard]] bool ParseName(std::u16string_view part, std::u16string& name) const;
    // `literal`, when given, gets one flag per argument: read from a string literal.
    [[nodiscard]] bool ParseArguments(std::u16string_view part, std::vector<std::u16string>& arguments,
                                      std::vector<bool>* literal = nullptr);
    // `argument` must stay where it is while the output lives: a literal is moved into
    // the first argument that names it, and later ones copy it from there.
    [[nodiscard]] bool ParseArgument(std::u16string_view token, std::u16string& argument, bool& literal);

    std::u16string text_;
    std::vector<std::u16string> literals_;
    std::vector<const std::u16string*> literalHomes_;  // where each literal went, or null
    size_t position_ = 0;
    ParsedScript* output_ = nullptr;
};

// One-call form of CSiltaScriptParser::Parse.
[[nodiscard]] bool ParseScript(std::u16string_view text, ParsedScript& output, uint32_t& version);

}  // namespace silta
