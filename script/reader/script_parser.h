#pragma once
// The reader of the script language with owned strings: the tokenized form of a text,
// copied into blocks and statements. It knows no command; the compiler gives the
// statements their meaning.

#include <cstdint>
#include <string_view>

#include "script/reader/parsed_script.h"

namespace silta {

class CSiltaScriptParser {
public:
    // Reads `text` (up to its first U+0000) and appends its blocks to `output`. True when
    // the whole text was read; on false `output` may hold the blocks read so far.
    // `version` is written only when the version directive step is reached.
    [[nodiscard]] bool Parse(ParsedScript& output, std::u16string_view text, uint32_t& version);
};

// One-call form of CSiltaScriptParser::Parse.
[[nodiscard]] bool ParseScript(std::u16string_view text, ParsedScript& output, uint32_t& version);

}  // namespace silta
