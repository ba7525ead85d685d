#pragma once
// The reader's compact output: every block header and statement as views into two
// buffers the object owns (the preprocessed text and the literals' contents), with no
// allocation per statement. ParsedScript is built from it for callers that want owned
// strings; the compiler reads it directly.

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

class TokenizedScript;
class ScriptTokenizer;
namespace script_tokenizing {
class Cleaner;
}

// Reads `text` (up to its first U+0000) as ParseScript does, into `out` (replaced; its
// buffers are reused where large enough, so a caller reading many texts can keep one).
// False where ParseScript fails, with `out` holding the blocks read whole before the
// fault; `version` as ParseScript writes it.
[[nodiscard]] bool TokenizeScript(std::u16string_view text, TokenizedScript& out, uint32_t& version);

// Tokenized scripts to read into come from a small process-wide pool and go back to it
// when their owner lets go, buffers and all: a large script takes megabytes, and touching
// fresh pages costs more than reading into kept ones.
struct ReturnTokenizedScript {
    void operator()(TokenizedScript* script) const;
};
using PooledTokenizedScript = std::unique_ptr<TokenizedScript, ReturnTokenizedScript>;
PooledTokenizedScript TakeTokenizedScript();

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
    // The moved-from object is left empty, with no buffers, and can be read into again.
    TokenizedScript(TokenizedScript&& other) noexcept { *this = std::move(other); }
    TokenizedScript& operator=(TokenizedScript&& other) noexcept;

    size_t BlockCount() const { return blocks_.size(); }
    const Block& BlockAt(size_t n) const { return blocks_[n]; }
    StatementView Header(size_t block) const { return View(headers_[blocks_[block].header]); }
    StatementView Statement(size_t n) const { return View(statements_[n]); }
    size_t StatementCount() const { return statementCount_; }
    // Its buffers are at most about twice what the last read needed: whoever keeps it
    // with what it read pins no more than that (buffers only grow, so one that once read
    // a large script and then a small one does not fit). A literal takes two units or more.
    bool FitsLastRead() const {
        const size_t units = 2 * (readUnits_ + 4096);
        return textCapacity_ <= units && literalsCapacity_ <= units && tokenCapacity_ <= units / 2 &&
               literalSpanCapacity_ <= units / 2;
    }

private:
    friend bool TokenizeScript(std::u16string_view text, TokenizedScript& out, uint32_t& version);
    friend class ScriptTokenizer;
    friend class script_tokenizing::Cleaner;

    struct Entry {
        uint32_t first = 0;  // index of the name in `tokens_`; the arguments follow it
        uint32_t count = 0;  // arguments
    };
    StatementView View(const Entry& e) const {
        return {tokens_[e.first], std::span<const std::u16string_view>(tokens_.get() + e.first + 1, e.count),
                std::span<const uint8_t>(literalFlags_.get() + e.first + 1, e.count)};
    }

    // Plain heap arrays, never small strings: a move keeps their addresses, so the views
    // into them stay valid.
    std::unique_ptr<char16_t[]> text_;      // the text without comments, blanks or literals
    std::unique_ptr<char16_t[]> literals_;  // literal contents, one after another
    size_t textCapacity_ = 0;               // kept for the next read into the same object
    size_t literalsCapacity_ = 0;
    size_t readUnits_ = 0;                  // of the last text read
    // Storage taken as it comes: tokens are written before they are read, and clearing
    // megabytes of room first would cost more than the reading.
    struct FreeStorage {
        void operator()(void* p) const { ::operator delete(p); }
    };
    std::unique_ptr<std::u16string_view[], FreeStorage> tokens_;  // names and arguments of the entries
    std::unique_ptr<uint8_t[]> literalFlags_;                     // parallel to `tokens_`
    size_t tokenCapacity_ = 0;                                    // of both
    size_t flagsSet_ = 0;  // flags from here on are 0
    std::unique_ptr<Entry[], FreeStorage> statements_;
    size_t statementCount_ = 0;
    size_t statementCapacity_ = 0;
    std::vector<Entry> headers_;
    std::vector<Block> blocks_;
    // Each literal of the last read: where its placeholder stands in the clean text (none
    // where a directive's line was rewritten after it) and its content among the literals.
    struct LiteralSpan {
        size_t start, end;
        size_t contentBegin, contentEnd;
    };
    std::unique_ptr<LiteralSpan[], FreeStorage> literalSpans_;
    size_t literalSpanCapacity_ = 0;
};

}  // namespace silta
