/*
 * Turns the views of a tokenized script into strings that the caller owns. Parse borrows a pooled
 * TokenizedScript, lets TokenizeScript fill it, then copies block by block into the output. The
 * views point into the borrowed buffers, so copying must finish before `pooled` hands them back on
 * return.
 */
#include "script/reader/script_parser.h"

#include "script/reader/tokenized_script.h"

namespace silta {
namespace {

// Replaces `name` but appends to the other two: `literal` lines up with `arguments` only if both
// start at the same length, as Parse's fresh statements do.
void CopyStatementView(const StatementView& view, std::u16string& name, std::vector<std::u16string>& arguments,
                       std::vector<bool>* literal) {
    name.assign(view.name);
    arguments.reserve(arguments.size() + view.Size());
    for (std::u16string_view argument : view.arguments) arguments.emplace_back(argument);
    if (literal == nullptr) return;
    literal->reserve(literal->size() + view.Size());
    for (size_t n = 0; n < view.Size(); ++n) literal->push_back(view.IsLiteral(n));
}

}  // namespace

bool CSiltaScriptParser::Parse(ParsedScript& output, std::u16string_view text, uint32_t& version) {
    const PooledTokenizedScript pooled = TakeTokenizedScript();
    TokenizedScript& tokens = *pooled;
    const bool read = TokenizeScript(text, tokens, version);
    output.blocks.reserve(output.blocks.size() + tokens.BlockCount());
    for (size_t b = 0; b < tokens.BlockCount(); ++b) {
        ScriptBlock& block = output.blocks.emplace_back();
        CopyStatementView(tokens.Header(b), block.name, block.headerArguments, nullptr);
        const TokenizedScript::Block& at = tokens.BlockAt(b);
        // The statements of all blocks lie in one array: firstStatement 3 with a count of 2 takes
        // entries 3 and 4.
        block.statements.resize(at.statementCount);
        for (uint32_t s = 0; s < at.statementCount; ++s) {
            ScriptStatement& statement = block.statements[s];
            CopyStatementView(tokens.Statement(at.firstStatement + s), statement.name, statement.arguments,
                              &statement.literal);
        }
    }
    return read;
}

bool ParseScript(std::u16string_view text, ParsedScript& output, uint32_t& version) {
    CSiltaScriptParser parser;
    return parser.Parse(output, text, version);
}

}  // namespace silta
