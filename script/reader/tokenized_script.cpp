// TokenizeScript: the first pass (script_cleaner.cpp) leaves the text without comments,
// blanks or literals; this second pass walks it once, recording each block header and
// statement, name and arguments, as views into the clean text or the literal pool. Most
// statements, `name(arguments);` within 56 units, are read at once from the masks of their
// structure characters (structure_words.h); any other a structure character at a time.
// The quick path keeps the walk's result: it takes a statement only where its first three
// structure characters but commas are "(", ")" and ";" and its name is not empty, which
// the walk reads alike, and leaves everything else to the walk.
#include "script/reader/tokenized_script.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <mutex>

#include "script/reader/script_cleaner.h"
#include "script/reader/structure_words.h"
#include "script/reader/tokenize_steps.h"

// The walk's steps are lambdas over its locals: inlined, the locals stay in registers.
#define SILTA_INLINE __attribute__((always_inline))

namespace silta {
namespace script_tokenizing {

std::atomic<VectorSteps> widestSteps{VectorSteps::kNarrow};

void LimitVectorSteps(VectorSteps widest) { widestSteps.store(widest, std::memory_order_relaxed); }

VectorSteps CurrentVectorSteps() {
#ifdef SILTA_TOKENIZE_X86
    return widestSteps.load(std::memory_order_relaxed);
#else
    return VectorSteps::kNone;
#endif
}

// Whether a token of at least three units starts with "str".
inline bool StartsWithStr(const char16_t* p) {
    if constexpr (std::endian::native == std::endian::little) {
        // Four units are read: the clean text has slack behind its end.
        uint64_t units;
        std::memcpy(&units, p, sizeof(units));
        constexpr uint64_t kStr = uint64_t(u's') | uint64_t(u't') << 16 | uint64_t(u'r') << 32;
        return (units & 0xFFFF'FFFF'FFFFu) == kStr;
    }
    return p[0] == u's' && p[1] == u't' && p[2] == u'r';
}

}  // namespace script_tokenizing

using namespace script_tokenizing;

// The second pass: blocks `header{statement;...}`, each header and statement
// `name(argument,...)`, with the arguments between the first "(" and the last ")".
class ScriptTokenizer {
public:
    // The literals' spans end with one that stands behind the text.
    ScriptTokenizer(TokenizedScript& out, size_t size, size_t literalCount, VectorSteps steps)
        : out_(out), s_(out.text_.get()), n_(size), literalCount_(literalCount), literals_(out.literalSpans_.get()),
          words_(s_, n_, steps) {
        if (out_.tokenCapacity_ < n_ / 4 + 2 * kRoom) GrowTokens(n_ / 4 + 2 * kRoom, 0);
        std::fill_n(out_.literalFlags_.get(), out_.flagsSet_, 0);
        out_.flagsSet_ = 0;
        // A statement stops the walk at the end of the text, where no structure
        // character stands (the clean text has slack behind it).
        out_.text_[n_] = 0;
    }

    [[nodiscard]] bool Run();

private:
    using Token = std::u16string_view;
    using Entry = TokenizedScript::Entry;
    using LiteralSpan = TokenizedScript::LiteralSpan;
    // Each structure character adds at most one token: room for two windows' worth is
    // made before one is looked at.
    static constexpr size_t kRoom = 2 * StructureWords::kUnits;
    static constexpr size_t kPlainToken = size_t(-1), kNoLiteral = size_t(-2);

    // The literal a bare "str<digits>" ("str" alone is 0) names by its digits: its
    // number, kNoLiteral where there is none of that number, or kPlainToken for a token
    // with anything else behind "str".
    size_t ReadLiteralNumber(const char16_t* p, size_t size) const {
        size_t number = 0;
        for (size_t i = 3; i < size; ++i) {
            const unsigned digit = unsigned(p[i]) - u'0';
            if (digit > 9) return kPlainToken;
            number = std::min(number * 10 + digit, literalCount_);
        }
        return number < literalCount_ ? number : kNoLiteral;
    }

    // Writes the token of `size` units at `p`, or the content of the literal a bare
    // "str<digits>" names: false where it fails, empty or naming no literal.
    SILTA_INLINE bool SetToken(Token* token, const char16_t* p, size_t size, const LiteralSpan*& placeholder) {
        *token = Token(p, size);
        if (*p != u's') [[likely]]  // a structure character when empty
            return size != 0;
        return SetLiteral(token, p, size, placeholder);
    }

    // Tokens come mostly in the order of the text: the placeholders the first pass wrote
    // are found by where they stand, `placeholder` the first the walk has not passed (the
    // last one stands behind the text). Any other token reads its digits.
    SILTA_INLINE bool SetLiteral(Token* token, const char16_t* p, size_t size, const LiteralSpan*& placeholder) {
        const size_t where = size_t(p - s_);
        while (placeholder->start < where) ++placeholder;
        const LiteralSpan* literal = placeholder;
        if (literal->start != where || literal->end != where + size) [[unlikely]] {
            if (size < 3 || !StartsWithStr(p)) return true;
            const size_t number = ReadLiteralNumber(p, size);
            if (number == kPlainToken) return true;
            if (number == kNoLiteral) return false;
            literal = literals_ + number;
        }
        *token = Token(out_.literals_.get() + literal->contentBegin, literal->contentEnd - literal->contentBegin);
        out_.literalFlags_[size_t(token - out_.tokens_.get())] = 1;
        return true;
    }

    // Where the walk stands between statements.
    struct Place {
        Token* token;      // the next token's place
        Entry* statement;  // the next statement's place
        const LiteralSpan* placeholder;
        size_t start;  // of the next statement
    };

    // Most statements are `name(arguments)` and ";" within 56 units: then their three
    // structure characters other than commas are "(", ")" and ";", and the statement is
    // read from its masks at once. Reads such statements from `place` on while they come
    // and the tokens have room; false where one fails.
    [[gnu::noinline]] bool QuickStatements(Place& place) {
        const char16_t* const s = s_;
        Token* const tokens = out_.tokens_.get();
        Token* const roomEnd = tokens + out_.tokenCapacity_ - kRoom;
        Token* token = place.token;
        Entry* statement = place.statement;
        const LiteralSpan* placeholder = place.placeholder;
        size_t start = place.start;
        auto leave = [&](bool read) SILTA_INLINE {
            place = {token, statement, placeholder, start};
            return read;
        };
        while (token <= roomEnd) {
            const StructureWord word = words_.From(start);
            const uint64_t second = word.others & (word.others - 1), third = second & (second - 1);
            if (third == 0) break;
            const unsigned open = unsigned(__builtin_ctzll(word.others)), close = unsigned(__builtin_ctzll(second));
            const unsigned end = unsigned(__builtin_ctzll(third));
            const char16_t* const p = s + start;
            if (p[open] != u'(' || p[close] != u')' || p[end] != u';' || open == 0) break;
            Token* const name = token;
            *token++ = Token(p, open);
            // Commas before the "(" are name, and those behind the ")" are dropped.
            unsigned argument = open + 1;
            for (uint64_t ends = word.commas & ((uint64_t(1) << close) - 1) & (uint64_t(0) - (uint64_t(2) << open));
                 ends != 0; ends &= ends - 1) {
                const unsigned comma = unsigned(__builtin_ctzll(ends));
                if (!SetToken(token++, p + argument, comma - argument, placeholder)) [[unlikely]]
                    return leave(false);
                argument = comma + 1;
            }
            if (!SetToken(token++, p + argument, close - argument, placeholder)) [[unlikely]]
                return leave(false);
            *statement++ = Entry{uint32_t(name - tokens), uint32_t(token - name - 1)};
            start += end + 1;
        }
        return leave(true);
    }

    [[gnu::noinline, gnu::cold]] static void ClearFlags(uint8_t* from, uint8_t* to) { std::fill(from, to, 0); }

    // Room for `capacity` tokens, the first `kept` (and their flags) moved over; the
    // other flags are 0. The statements have room for one per two tokens.
    [[gnu::noinline, gnu::cold]] void GrowTokens(size_t capacity, size_t kept) {
        std::unique_ptr<Token[], TokenizedScript::FreeStorage> tokens(
            static_cast<Token*>(::operator new(capacity * sizeof(Token))));
        auto flags = std::make_unique<uint8_t[]>(capacity);
        std::copy_n(out_.tokens_.get(), kept, tokens.get());
        std::copy_n(out_.literalFlags_.get(), kept, flags.get());
        out_.tokens_ = std::move(tokens);
        out_.literalFlags_ = std::move(flags);
        out_.tokenCapacity_ = capacity;
        if (out_.statementCapacity_ < capacity / 2 + 1) GrowStatements(capacity / 2 + 1);
    }

    void GrowStatements(size_t capacity) {
        std::unique_ptr<Entry[], TokenizedScript::FreeStorage> statements(
            static_cast<Entry*>(::operator new(capacity * sizeof(Entry))));
        std::copy_n(out_.statements_.get(), out_.statementCount_, statements.get());
        out_.statements_ = std::move(statements);
        out_.statementCapacity_ = capacity;
    }

    TokenizedScript& out_;
    const char16_t* s_;
    size_t n_;
    size_t literalCount_;
    const LiteralSpan* literals_;
    StructureWords words_;
};

// The walk keeps its places in locals, where stores of tokens cannot reach them. Flags
// are 0 from `token` on: only a literal's is written, and those of dropped tokens are
// cleared.
bool ScriptTokenizer::Run() {
    const char16_t* const s = s_;
    const size_t n = n_;
    Token* tokens = out_.tokens_.get();
    uint8_t* flags = out_.literalFlags_.get();
    Token* roomEnd = tokens + out_.tokenCapacity_ - kRoom;
    Entry* statement = out_.statements_.get();  // the next statement's place
    const LiteralSpan* placeholder = literals_;
    Token* token = tokens;  // the next token's place
    Token* first = token;   // the current entry's name
    Token* closeToken = token;
    Token* bad = nullptr;  // the current entry's first token that fails
    size_t start = 0;      // where the current entry starts
    size_t argument = 0;   // where the next token starts
    size_t at = 0;         // the structure character last taken

    auto index = [&](const Token* t) SILTA_INLINE { return size_t(t - tokens); };
    auto makeRoom = [&]() SILTA_INLINE {
        if (token <= roomEnd) [[likely]]
            return;
        const size_t kept = index(token), name = index(first), close = index(closeToken);
        const size_t failed = bad ? index(bad) : kNone;
        out_.statementCount_ = size_t(statement - out_.statements_.get());
        GrowTokens(2 * (kept + kRoom), kept);
        tokens = out_.tokens_.get();
        flags = out_.literalFlags_.get();
        roomEnd = tokens + out_.tokenCapacity_ - kRoom;
        statement = out_.statements_.get() + out_.statementCount_;
        token = tokens + kept;
        first = tokens + name;
        closeToken = tokens + close;
        bad = failed == kNone ? nullptr : tokens + failed;
    };
    auto fail = [&]() SILTA_INLINE {
        if (!bad || token < bad) bad = token;
    };
    auto dropTo = [&](Token* kept) SILTA_INLINE {
        if (token > kept) [[unlikely]] ClearFlags(flags + index(kept), flags + index(token));
        token = kept;
    };
    // The token from `argument` to `end`, a "," or the last ")".
    auto push = [&](size_t end) SILTA_INLINE {
        if (!SetToken(token, s + argument, end - argument, placeholder)) fail();
        argument = end + 1;
        ++token;
    };
    // The commas marked in `ends`, counted from `from`.
    auto pushEach = [&](uint64_t ends, size_t from) SILTA_INLINE {
        for (; ends != 0; ends &= ends - 1) push(from + size_t(__builtin_ctzll(ends)));
    };
    auto entryRead = [&]() SILTA_INLINE -> Entry {
        return Entry{uint32_t(index(first)), uint32_t(token - first - 1)};
    };

    // Any header or statement, a structure character at a time: commas push tokens as
    // they come; those before the first "(" go at the "(", and those behind the last ")"
    // at the end.
    size_t pos = 0;  // where the next structure character is looked for
    // The next ( ) ; { } from `pos`, the commas before it pushed, or U+0000 at `n`.
    auto next = [&]() SILTA_INLINE -> char16_t {
        for (;;) {
            makeRoom();
            const StructureWord word = words_.From(pos);
            if (word.others != 0) {
                pushEach(word.commas & ((word.others & (0 - word.others)) - 1), pos);
                at = pos + size_t(__builtin_ctzll(word.others));
                pos = at + 1;
                return s[at];
            }
            pushEach(word.commas & ((uint64_t(1) << StructureWords::kWindow) - 1), pos);
            pos += StructureWords::kWindow;
            if (pos >= n) {
                at = n;
                return 0;
            }
        }
    };
    enum class EntryEnd { kRead, kBlockEnd, kTextEnd, kFailed };
    // From `start` to its "{" (a header) or ";" (a statement). A header passes over ";".
    auto entry = [&](bool header) SILTA_INLINE -> EntryEnd {
        size_t open = kNone, close = 0, closeArgument = 0;
        pos = argument = start;
        first = token;
        for (;;) {
            const char16_t c = next();
            if (c == u'(') {
                // The name ends at the first "(".
                if (open != kNone) continue;
                open = at;
                dropTo(first);
                bad = at == start ? token : nullptr;  // an empty name
                *token++ = Token(s + start, at - start);
                argument = at + 1;
            } else if (c == u')') {
                close = at;
                closeToken = token;
                closeArgument = argument;
            } else if (c == (header ? u'{' : u';')) {
                // The arguments end at the last ")".
                if (close <= open) return EntryEnd::kFailed;  // no "(", or no ")" behind it
                dropTo(closeToken);
                argument = closeArgument;
                push(close);
                return bad && bad < token ? EntryEnd::kFailed : EntryEnd::kRead;
            } else if (c == u'}') {
                return EntryEnd::kBlockEnd;
            } else if (!(header && c == u';')) {
                // Blocks are counted by "{": one inside a block leaves a later block short.
                // Or the text ends, where a header is ignored.
                return header && c == 0 ? EntryEnd::kTextEnd : EntryEnd::kFailed;
            }
        }
    };

    auto walk = [&]() SILTA_INLINE -> bool {
        for (;;) {
            switch (entry(true)) {
                case EntryEnd::kRead:
                    break;
                case EntryEnd::kTextEnd:
                    return true;  // text behind the last block is ignored
                case EntryEnd::kBlockEnd:
                    // A "}" before the next "{" would make the header swallow the end of a block.
                    return std::u16string_view(s + at, n - at).find(u'{') == std::u16string_view::npos;
                case EntryEnd::kFailed:
                    return false;
            }
            TokenizedScript::Block block;
            block.header = uint32_t(out_.headers_.size());
            block.firstStatement = uint32_t(statement - out_.statements_.get());
            out_.headers_.push_back(entryRead());
            start = at + 1;
            for (;;) {
                makeRoom();
                Place place{token, statement, placeholder, start};
                const bool read = QuickStatements(place);
                token = place.token;
                statement = place.statement;
                placeholder = place.placeholder;
                start = place.start;
                if (!read) return false;
                if (token > roomEnd) continue;  // more room first
                const EntryEnd end = entry(false);
                if (end == EntryEnd::kRead) {
                    *statement++ = entryRead();
                    start = at + 1;
                    continue;
                }
                if (end != EntryEnd::kBlockEnd) return false;
                break;
            }
            // Text behind the last ";" is ignored.
            dropTo(first);
            block.statementCount = uint32_t(statement - out_.statements_.get()) - block.firstStatement;
            out_.blocks_.push_back(block);
            start = at + 1;
        }
    };
    const bool read = walk();
    out_.statementCount_ = size_t(statement - out_.statements_.get());
    out_.flagsSet_ = index(token);
    return read;
}

TokenizedScript& TokenizedScript::operator=(TokenizedScript&& other) noexcept {
    if (this == &other) return *this;
    text_ = std::move(other.text_);
    literals_ = std::move(other.literals_);
    textCapacity_ = std::exchange(other.textCapacity_, 0);
    literalsCapacity_ = std::exchange(other.literalsCapacity_, 0);
    readUnits_ = std::exchange(other.readUnits_, 0);
    tokens_ = std::move(other.tokens_);
    literalFlags_ = std::move(other.literalFlags_);
    tokenCapacity_ = std::exchange(other.tokenCapacity_, 0);
    flagsSet_ = std::exchange(other.flagsSet_, 0);
    statements_ = std::move(other.statements_);
    statementCount_ = std::exchange(other.statementCount_, 0);
    statementCapacity_ = std::exchange(other.statementCapacity_, 0);
    headers_ = std::move(other.headers_);
    other.headers_.clear();
    blocks_ = std::move(other.blocks_);
    other.blocks_.clear();
    literalSpans_ = std::move(other.literalSpans_);
    literalSpanCapacity_ = std::exchange(other.literalSpanCapacity_, 0);
    return *this;
}

bool TokenizeScript(std::u16string_view text, TokenizedScript& out, uint32_t& version) {
    out.headers_.clear();
    out.statementCount_ = 0;
    out.blocks_.clear();
    // The mark normally opens the text: then the rest is read where it lies, and the
    // first pass checks that no second mark comes before the end.
    std::u16string joined;
    std::u16string_view body;
    if (!text.empty() && text[0] == kMark) {
        body = text.substr(1);
    } else {
        text = text.substr(0, text.find(u'\0'));
        const size_t mark = text.find(kMark);
        if (mark == std::u16string_view::npos || text.find(kMark, mark + 1) != std::u16string_view::npos)
            return false;
        joined.reserve(text.size() - 1);
        joined.append(text.substr(0, mark)).append(text.substr(mark + 1));
        body = joined;
    }
    const VectorSteps steps = CurrentVectorSteps();
    out.readUnits_ = body.size();
    CleanText clean;
    if (!CleanScript(body, steps, out, clean)) return false;
    version = clean.version;
    // The walk finds the placeholders in order up to the one behind the text.
    ScriptTokenizer tokenizer(out, clean.size, clean.literalCount, steps);
    return tokenizer.Run();
}

namespace {

struct TokenizedScriptPool {
    static constexpr size_t kKept = 2;  // a reader on each of two threads at once keeps warm buffers
    std::mutex mutex;
    std::vector<std::unique_ptr<TokenizedScript>> kept;
};

// Never destroyed: a compiled script that outlives static destruction still gives its
// tokens back.
TokenizedScriptPool& GetTokenizedScriptPool() {
    static TokenizedScriptPool& pool = *std::make_unique<TokenizedScriptPool>().release();
    return pool;
}

}  // namespace

void ReturnTokenizedScript::operator()(TokenizedScript* script) const {
    std::unique_ptr<TokenizedScript> owned(script);
    TokenizedScriptPool& pool = GetTokenizedScriptPool();
    const std::lock_guard lock(pool.mutex);
    if (pool.kept.size() < TokenizedScriptPool::kKept) pool.kept.push_back(std::move(owned));
}

PooledTokenizedScript TakeTokenizedScript() {
    TokenizedScriptPool& pool = GetTokenizedScriptPool();
    {
        const std::lock_guard lock(pool.mutex);
        if (!pool.kept.empty()) {
            PooledTokenizedScript script(pool.kept.back().release());
            pool.kept.pop_back();
            return script;
        }
    }
    return PooledTokenizedScript(std::make_unique<TokenizedScript>().release());
}

}  // namespace silta

