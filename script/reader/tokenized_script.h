#pragma once
// The reader's compact output: every block header and statement as views into two
// buffers the object owns (the preprocessed text and the literals' contents), with no
// allocation per statement. ParsedScript is built from it for callers that want owned
// strings; the compiler reads it directly.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace silta {

// One statement or block header: its name and its arguments, each a bare token (lower
// case, no blanks) or the unescaped content of a string literal.
struct StatementView {
    std::u16string_view name;
    std::span<const std::u16string_view> arguments;
    std::span<const uint8_t> literal;  // one flag per argument: 1 when from a literal

    size_t Size() const { return arguments.size(); }
    bool IsLiteral(size_t n) const { return n < literal.size() && literal[n] != 0; }
};

class TokenizedScript {
public:
    struct Block {
        uint32_t header = 0;          // index of the header among Headers()
        uint32_t firstStatement = 0;  // index of its first statement
        uint32_t statementCount = 0;
    };

    TokenizedScript() = default;
    // Views point into the buffers, which move with the object (never copied).
    TokenizedScript(const TokenizedScript&) = delete;
    TokenizedScript& operator=(const TokenizedScript&) = delete;
    TokenizedScript(TokenizedScript&&) = default;
    TokenizedScript& operator=(TokenizedScript&&) = default;

    size_t BlockCount() const { return blocks_.size(); }
    const Block& BlockAt(size_t n) const { return blocks_[n]; }
    StatementView Header(size_t block) const { return View(headers_[blocks_[block].header]); }
    StatementView Statement(size_t n) const { return View(statements_[n]); }
    size_t StatementCount() const { return statements_.size(); }

    // Building (the reader's own use).
    struct Entry {
        uint32_t first = 0;  // index of the name in the token list; arguments follow it
        uint32_t count = 0;  // arguments
    };
    std::u16string text;      // the preprocessed text
    std::u16string literals;  // literal contents, one after another
    std::vector<std::u16string_view> tokens;
    std::vector<uint8_t> literalFlags;  // parallel to `tokens`
    std::vector<Entry> headers_;
    std::vector<Entry> statements_;
    std::vector<Block> blocks_;

private:
    StatementView View(const Entry& e) const {
        return {tokens[e.first], std::span(tokens).subspan(e.first + 1, e.count),
                std::span(literalFlags).subspan(e.first + 1, e.count)};
    }
};

// Reads `text` (up to its first U+0000) as ParseScript does, into `out` (replaced).
// False where ParseScript fails; `version` as ParseScript writes it.
[[nodiscard]] bool TokenizeScript(std::u16string_view text, TokenizedScript& out, uint32_t& version);

}  // namespace silta
