#pragma once
// What the reader makes of a script: named blocks of named statements whose arguments
// are still texts. Commands are built from it by the compiler; the reader knows none.

#include <string>
#include <vector>

namespace silta {

// One statement: the command keyword (lower case, no blanks) and its arguments, each a
// bare token (lower case, no blanks) or the verbatim content of a string literal.
// `literal` tells which were literals, so that a statement can be written back as read;
// an argument without an entry is a bare token.
struct ScriptStatement {
    std::u16string name;
    std::vector<std::u16string> arguments;
    std::vector<bool> literal;

    bool operator==(const ScriptStatement&) const = default;
};

// One block: `name(header arguments) { statements }`.
struct ScriptBlock {
    std::u16string name;
    std::vector<std::u16string> headerArguments;
    std::vector<ScriptStatement> statements;

    bool operator==(const ScriptBlock&) const = default;
};

// The blocks in text order. The caller owns it; a failed read may leave the blocks
// read so far, which the caller discards.
struct ParsedScript {
    std::vector<ScriptBlock> blocks;

    bool operator==(const ParsedScript&) const = default;
};

}  // namespace silta
