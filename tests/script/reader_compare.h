#pragma once
// The fast reader against the reference: ParseScript and TokenizeScript must give the
// reference's result and version on every text, its blocks when it reads the text, and
// on a failure the blocks read whole before the fault (a prefix of the reference's).
// TokenizeScript must read alike with each narrower width of vector steps as well.

#include <string>
#include <string_view>
#include <utility>

#include "script/reader/script_parser.h"
#include "script/reader/tokenize_steps.h"
#include "script/reader/tokenized_script.h"
#include "tests/script/reference_reader.h"

namespace silta::reader_compare {

// The tokenized form as owned blocks, literal flags included.
inline ParsedScript ToParsed(const TokenizedScript& moved) {
    ParsedScript out;
    for (size_t b = 0; b < moved.BlockCount(); ++b) {
        ScriptBlock& block = out.blocks.emplace_back();
        const StatementView header = moved.Header(b);
        block.name = header.name;
        for (std::u16string_view a : header.arguments) block.headerArguments.emplace_back(a);
        const TokenizedScript::Block& at = moved.BlockAt(b);
        for (uint32_t s = 0; s < at.statementCount; ++s) {
            const StatementView view = moved.Statement(at.firstStatement + s);
            ScriptStatement& statement = block.statements.emplace_back();
            statement.name = view.name;
            for (size_t n = 0; n < view.Size(); ++n) {
                statement.arguments.emplace_back(view.arguments[n]);
                statement.literal.push_back(view.IsLiteral(n));
            }
        }
    }
    return out;
}

// The same after two moves, so that views which do not survive a move show.
inline ParsedScript FromTokens(TokenizedScript tokens) {
    TokenizedScript moved;
    moved = std::move(tokens);
    return ToParsed(moved);
}

inline bool IsWholeBlockPrefix(const ParsedScript& part, const ParsedScript& whole) {
    if (part.blocks.size() > whole.blocks.size()) return false;
    for (size_t b = 0; b < part.blocks.size(); ++b)
        if (!(part.blocks[b] == whole.blocks[b])) return false;
    return true;
}

// Empty when both readers agree with the reference on `text`, else what differs.
// `reused`, when given, is read into as well, with whatever an earlier read left in it.
inline std::string ReaderDifference(std::u16string_view text, TokenizedScript* reused = nullptr) {
    ParsedScript expected;
    uint32_t expectedVersion = 7;
    reference_reader::CReferenceParser reference;
    const bool expectedOk = reference.Parse(expected, text, expectedVersion);

    ParsedScript parsed;
    uint32_t parsedVersion = 7;
    const bool parsedOk = ParseScript(text, parsed, parsedVersion);
    TokenizedScript tokens;
    uint32_t tokensVersion = 7;
    const bool tokensOk = TokenizeScript(text, tokens, tokensVersion);
    const ParsedScript fromTokens = FromTokens(std::move(tokens));
    if (reused != nullptr) {
        uint32_t reusedVersion = 7;
        if (TokenizeScript(text, *reused, reusedVersion) != tokensOk || reusedVersion != tokensVersion ||
            !(ToParsed(*reused) == fromTokens))
            return "TokenizeScript into a used object";
    }

    using script_tokenizing::VectorSteps;
    const VectorSteps widest = script_tokenizing::CurrentVectorSteps();
    for (int steps = int(widest) - 1; steps >= int(VectorSteps::kNone); --steps) {
        script_tokenizing::LimitVectorSteps(VectorSteps(steps));
        TokenizedScript narrower;
        uint32_t narrowerVersion = 7;
        const bool narrowerOk = TokenizeScript(text, narrower, narrowerVersion);
        script_tokenizing::LimitVectorSteps(widest);
        if (narrowerOk != tokensOk || narrowerVersion != tokensVersion || !(ToParsed(narrower) == fromTokens))
            return "TokenizeScript with narrower steps";
    }

    if (parsedOk != expectedOk) return "ParseScript result";
    if (tokensOk != expectedOk) return "TokenizeScript result";
    if (parsedVersion != expectedVersion) return "ParseScript version";
    if (tokensVersion != expectedVersion) return "TokenizeScript version";
    if (expectedOk) {
        if (!(parsed == expected)) return "ParseScript blocks";
        if (!(fromTokens == expected)) return "TokenizeScript blocks";
    } else {
        if (!IsWholeBlockPrefix(parsed, expected)) return "ParseScript blocks before the fault";
        if (!IsWholeBlockPrefix(fromTokens, expected)) return "TokenizeScript blocks before the fault";
    }
    return {};
}

}  // namespace silta::reader_compare
