#include "script/reader/tokenized_script.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <mutex>

#include "script/reader/script_version.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define SILTA_TOKENIZE_X86 1
#endif

// Two forward passes. The first drops the byte-order mark, comments and blanks, folds
// letter case, moves literal contents (unescaped) into one pool and leaves "str<n>" in
// their place, and reads the version directive. The second walks the clean text once,
// recording each name and argument as a view into the clean text or the pool.

namespace silta {
namespace script_tokenizing {

constexpr char16_t kMark = 0xFEFF;
constexpr char16_t kQuote = u'"';
constexpr char16_t kBackslash = u'\\';
constexpr size_t kNone = size_t(-1);
// Room behind the clean text for whole-vector stores and a placeholder.
constexpr size_t kSlack = 64;

inline char16_t FoldCase(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }
inline bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// Next token of `line` from `pos`: leading delimiters skipped, ends before the next
// delimiter; `pos` moves past that delimiter (as the C library's tokenizer does).
std::u16string_view NextToken(std::u16string_view line, size_t& pos, std::u16string_view delimiters) {
    while (pos < line.size() && delimiters.find(line[pos]) != std::u16string_view::npos) ++pos;
    const size_t start = pos;
    while (pos < line.size() && delimiters.find(line[pos]) == std::u16string_view::npos) ++pos;
    const std::u16string_view token = line.substr(start, pos - start);
    if (pos < line.size()) ++pos;
    return token;
}

uint64_t ReadDigits(std::u16string_view digits) {
    constexpr uint64_t kLimit = std::numeric_limits<uint32_t>::max();
    uint64_t value = 0;
    for (char16_t c : digits) value = std::min(kLimit, value * 10 + uint64_t(c - u'0'));
    return value;
}

// "#define scriptversion a.b.c[...]" up to its line feed; `version` is written only when
// it reads. The result saturates at the largest 32-bit number.
bool ReadVersionLine(std::u16string_view line, uint32_t& version) {
    size_t pos = 0;
    if (NextToken(line, pos, u" #\t") != u"define") return false;
    if (NextToken(line, pos, u" \t") != u"scriptversion") return false;
    std::u16string number(NextToken(line, pos, u" \t"));
    std::erase_if(number, [](char16_t c) { return c == u'\r' || c == u' ' || c == u'\t'; });
    if (!std::all_of(number.begin(), number.end(), [](char16_t c) { return (c >= u'0' && c <= u'9') || c == u'.'; }))
        return false;

    uint64_t fields[3] = {};
    size_t found = 0;
    for (size_t p = 0; p < number.size() && found < 3;) {
        size_t dot = number.find(u'.', p);
        if (dot == std::u16string::npos) dot = number.size();
        if (dot > p) fields[found++] = ReadDigits(std::u16string_view(number).substr(p, dot - p));
        p = dot + 1;
    }
    if (found < 3) return false;
    const uint64_t value = fields[0] * 100000 + fields[1] * 1000 + fields[2];
    version = uint32_t(std::min<uint64_t>(value, std::numeric_limits<uint32_t>::max()));
    return true;
}

// Index of the first of a, b, c, d in s[from, n), or n.
size_t FindAny(const char16_t* s, size_t from, size_t n, char16_t a, char16_t b, char16_t c, char16_t d) {
#ifdef SILTA_TOKENIZE_X86
    const __m128i va = _mm_set1_epi16(short(a)), vb = _mm_set1_epi16(short(b));
    const __m128i vc = _mm_set1_epi16(short(c)), vd = _mm_set1_epi16(short(d));
    for (; from + 8 <= n; from += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from));
        const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)),
                                         _mm_or_si128(_mm_cmpeq_epi16(v, vc), _mm_cmpeq_epi16(v, vd)));
        if (const int bits = _mm_movemask_epi8(hit)) return from + size_t(__builtin_ctz(unsigned(bits))) / 2;
    }
#endif
    for (; from < n; ++from) {
        const char16_t x = s[from];
        if (x == a || x == b || x == c || x == d) return from;
    }
    return n;
}

#ifdef SILTA_TOKENIZE_X86
// For each mask of kept lanes of eight 16-bit lanes, the byte shuffle that packs them.
struct PackTable {
    alignas(16) uint8_t bytes[256][16];
};
constexpr PackTable MakePackTable() {
    PackTable table{};
    for (int mask = 0; mask < 256; ++mask) {
        int out = 0;
        for (int lane = 0; lane < 8; ++lane) {
            if (!(mask >> lane & 1)) continue;
            table.bytes[mask][out++] = uint8_t(2 * lane);
            table.bytes[mask][out++] = uint8_t(2 * lane + 1);
        }
        while (out < 16) table.bytes[mask][out++] = 0x80;
    }
    return table;
}
constexpr PackTable kPackTable = MakePackTable();

bool HasPackInstructions() {
    static const bool has = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    return has;
}
#endif

// The first pass, over the text behind the byte-order mark. A U+0000 ends the text and a
// second mark fails it, wherever they stand (comments and literals included).
class Cleaner {
public:
    // `out` and `pool` are reused when they hold the text with room to spare.
    Cleaner(std::u16string_view body, std::unique_ptr<char16_t[]> out, size_t outCapacity,
            std::unique_ptr<char16_t[]> pool, size_t poolCapacity)
        : out_(std::move(out)), pool_(std::move(pool)), in_(body.data()), n_(body.size()) {
        capacity_ = outCapacity;
        poolCapacity_ = poolCapacity;
        if (capacity_ < n_ + kSlack) {
            capacity_ = n_ + kSlack;
            out_ = std::make_unique_for_overwrite<char16_t[]>(capacity_);
        }
        if (poolCapacity_ < n_ + kSlack) {
            poolCapacity_ = n_ + kSlack;
            pool_ = std::make_unique_for_overwrite<char16_t[]>(poolCapacity_);
        }
        literalEnds_.reserve(n_ / 16 + 4);
    }

    [[nodiscard]] bool Run() {
        while (i_ < n_) {
            if (segment_ == kNone) {
                CopyRun();
                if (i_ >= n_) break;
            }
            if (!Step()) return false;
        }
        return segment_ == kNone || EndSegment();
    }

    std::unique_ptr<char16_t[]> out_;  // the clean text
    size_t size_ = 0;
    std::unique_ptr<char16_t[]> pool_;  // literal contents
    std::vector<size_t> literalEnds_;   // where each literal ends in the pool
    uint32_t version_ = kDefaultScriptVersion;
    size_t capacity_ = 0;
    size_t poolCapacity_ = 0;

private:
    void Put(char16_t c) { out_[size_++] = c; }

    // Copies ordinary characters, folded and without blanks, up to the next one that
    // needs a look of its own.
    void CopyRun() {
#ifdef SILTA_TOKENIZE_X86
        if (HasPackInstructions()) CopyRunPacked();
#endif
        while (i_ < n_) {
            const char16_t c = in_[i_];
            if (c == u'/' || c == kQuote || c == u'#' || c == 0 || c == kMark) return;
            if (!IsBlank(c)) Put(FoldCase(c));
            ++i_;
        }
    }

#ifdef SILTA_TOKENIZE_X86
    // CopyRun sixteen units at a time: classified through two nibble tables, folded, and
    // packed without their blanks.
    __attribute__((target("ssse3,popcnt"))) void CopyRunPacked() {
        // Bits: 1 blank below 0x10, 2 special below 0x10, 4 blank 0x2_, 8 special 0x2_.
        const __m128i high = _mm_setr_epi8(3, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        const __m128i low = _mm_setr_epi8(6, 0, 8, 8, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0, 8);
        const __m128i nibble = _mm_set1_epi8(0x0F);
        const __m128i blankBits = _mm_set1_epi8(5);
        const __m128i specialBits = _mm_set1_epi8(10);
        const __m128i zero = _mm_setzero_si128();
        const __m128i mark = _mm_set1_epi16(short(kMark));
        const __m128i upperBias = _mm_set1_epi16(short(0x8000 - u'A'));
        const __m128i upperLimit = _mm_set1_epi16(short(-0x8000 + 26));
        const __m128i caseBit = _mm_set1_epi16(0x20);
        auto fold = [&](__m128i v) {
            const __m128i upper = _mm_cmplt_epi16(_mm_add_epi16(v, upperBias), upperLimit);
            return _mm_add_epi16(v, _mm_and_si128(upper, caseBit));
        };
        // Vector stores may alias anything: the positions stay in registers until the end.
        const char16_t* const in = in_;
        char16_t* const out = out_.get();
        size_t i = i_, size = size_;
        while (i + 16 <= n_) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
            const __m128i bytes = _mm_packus_epi16(a, b);  // 0xFF for every unit above it
            const __m128i kind =
                _mm_and_si128(_mm_shuffle_epi8(high, _mm_and_si128(_mm_srli_epi16(bytes, 4), nibble)),
                              _mm_shuffle_epi8(low, _mm_and_si128(bytes, nibble)));
            const unsigned blanks =
                ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(kind, blankBits), zero))) & 0xFFFF;
            const __m128i marks = _mm_packs_epi16(_mm_cmpeq_epi16(a, mark), _mm_cmpeq_epi16(b, mark));
            const unsigned specials =
                (~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(kind, specialBits), zero))) & 0xFFFF) |
                unsigned(_mm_movemask_epi8(marks));
            const unsigned lanes = specials ? unsigned(__builtin_ctz(specials)) : 16;
            const unsigned keep = ~blanks & ((1u << lanes) - 1);
            const unsigned first = keep & 0xFF, second = keep >> 8;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size),
                             _mm_shuffle_epi8(fold(a), _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                           kPackTable.bytes[first]))));
            size += unsigned(__builtin_popcount(first));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size),
                             _mm_shuffle_epi8(fold(b), _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                           kPackTable.bytes[second]))));
            size += unsigned(__builtin_popcount(second));
            i += lanes;
            if (specials) break;
        }
        i_ = i;
        size_ = size;
    }
#endif

    // One character CopyRun stopped at, or any one inside a directive's line.
    [[nodiscard]] bool Step() {
        const char16_t c = in_[i_];
        switch (c) {
            case u'\n':
                ++i_;
                if (segment_ == kNone) return true;
                Put(c);
                return EndSegment();
            case u' ':
            case u'\t':
            case u'\r':
                ++i_;
                if (segment_ != kNone) Put(c);
                return true;
            case 0:
                n_ = i_;
                return true;
            case kMark:
                return false;
            case u'/':
                return Slash();
            case kQuote:
                return Literal();
            case u'#':
                // A possible directive: its line is kept with its blanks until the line feed.
                if (!directiveRead_ && segment_ == kNone) segment_ = size_;
                break;
            default:
                break;
        }
        Put(FoldCase(c));
        ++i_;
        return true;
    }

    // "//" runs to the line feed, which stays; the search for "*/" starts at the "/*"
    // itself, so "/*/" is a whole comment.
    [[nodiscard]] bool Slash() {
        const char16_t next = i_ + 1 < n_ ? in_[i_ + 1] : 0;
        if (next == u'/') {
            const size_t end = FindAny(in_, i_ + 2, n_, u'\n', 0, kMark, u'\n');
            if (end < n_ && in_[end] == kMark) return false;
            if (end < n_ && in_[end] == 0) n_ = end;
            i_ = end;
            return true;
        }
        if (next == u'*') {
            for (size_t from = i_ + 1;;) {
                const size_t star = FindAny(in_, from, n_, u'*', 0, kMark, u'*');
                if (star >= n_ || in_[star] != u'*') return false;
                if (star + 1 < n_ && in_[star + 1] == u'/') {
                    i_ = star + 2;
                    return true;
                }
                from = star + 1;
            }
        }
        Put(u'/');
        ++i_;
        return true;
    }

    // The literal ends at the first quotation mark behind an even number of backslashes.
    // Unescaped on the way: a backslash before a quotation mark goes, and of a pair of
    // backslashes the first.
    [[nodiscard]] bool Literal() {
        size_t pool = literalEnds_.empty() ? 0 : literalEnds_.back();
        for (size_t from = i_ + 1;;) {
            const size_t stop = CopyLiteralRun(from, pool);
            if (stop >= n_) return false;
            const char16_t c = in_[stop];
            if (c == kQuote) {
                i_ = stop + 1;
                break;
            }
            if (c != kBackslash || stop + 1 >= n_) return false;
            const char16_t next = in_[stop + 1];
            if (next == kQuote || next == kBackslash) {
                pool_[pool++] = next;
                from = stop + 2;
            } else {
                pool_[pool++] = kBackslash;
                from = stop + 1;
            }
        }
        literalEnds_.push_back(pool);
        PutPlaceholder();
        return true;
    }

    // Copies literal content from `from` into the pool up to the next quotation mark,
    // backslash, U+0000 or mark, and returns where that stands (or the end).
    size_t CopyLiteralRun(size_t from, size_t& pool) {
#ifdef SILTA_TOKENIZE_X86
        // Whole vectors are stored before they are looked at: the pool never runs ahead
        // of the input, so the store stays inside it.
        const __m128i quote = _mm_set1_epi16(short(kQuote)), backslash = _mm_set1_epi16(short(kBackslash));
        const __m128i zero = _mm_setzero_si128(), mark = _mm_set1_epi16(short(kMark));
        for (; from + 8 <= n_; from += 8, pool += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in_ + from));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pool_.get() + pool), v);
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash)),
                                             _mm_or_si128(_mm_cmpeq_epi16(v, zero), _mm_cmpeq_epi16(v, mark)));
            if (const int bits = _mm_movemask_epi8(hit)) {
                const size_t lanes = size_t(__builtin_ctz(unsigned(bits))) / 2;
                pool += lanes;
                return from + lanes;
            }
        }
#endif
        for (; from < n_; ++from) {
            const char16_t c = in_[from];
            if (c == kQuote || c == kBackslash || c == 0 || c == kMark) return from;
            pool_[pool++] = c;
        }
        return n_;
    }

    // Writes "str<n>" for the literal just read, n counting from 0 in decimal.
    void PutPlaceholder() {
        // A short literal's placeholder can outgrow it: keep room for the rest of the input.
        if (capacity_ - size_ < n_ - i_ + kSlack) {
            capacity_ = 2 * capacity_ + kSlack;
            auto grown = std::make_unique_for_overwrite<char16_t[]>(capacity_);
            std::memcpy(grown.get(), out_.get(), size_ * sizeof(char16_t));
            out_ = std::move(grown);
        }
        // The whole array goes (the slack has room for it); only its used part counts.
        std::memcpy(out_.get() + size_, placeholder_.data(), sizeof(placeholder_));
        size_ += placeholderSize_;
        // Count on in place for the next literal.
        size_t digit = placeholderSize_;
        while (digit > 3 && placeholder_[digit - 1] == u'9') placeholder_[--digit] = u'0';
        if (digit > 3) {
            ++placeholder_[digit - 1];
        } else {
            placeholder_[3] = u'1';
            placeholder_[placeholderSize_++] = u'0';
        }
    }

    // The line from a "#" to its line feed (or the end) was kept as it stands: read the
    // first "#define" in it as the directive and drop its line; then the blanks go.
    [[nodiscard]] bool EndSegment() {
        char16_t* start = out_.get() + segment_;
        const std::u16string_view line(start, size_ - segment_);
        const size_t directive = line.find(u"#define");
        size_t keep = line.size();
        if (directive != std::u16string_view::npos) {
            std::u16string_view rest = line.substr(directive);
            if (rest.back() == u'\n') rest.remove_suffix(1);
            if (!ReadVersionLine(rest, version_)) return false;
            directiveRead_ = true;
            keep = directive;
        }
        size_t kept = 0;
        for (size_t r = 0; r < keep; ++r)
            if (!IsBlank(start[r])) start[kept++] = start[r];
        size_ = segment_ + kept;
        segment_ = kNone;
        return true;
    }

    const char16_t* in_;
    size_t n_;
    size_t i_ = 0;
    size_t segment_ = kNone;  // where a line that may hold the directive starts in the output
    bool directiveRead_ = false;
    // The next literal's placeholder, "str" and its number's digits.
    std::array<char16_t, 24> placeholder_ = {u's', u't', u'r', u'0'};
    size_t placeholderSize_ = 4;
};

// Positions of ( ) , ; { } in the clean text, in order; the text's length after the last.
class StructureScanner {
public:
    StructureScanner(const char16_t* s, size_t n) : s_(s), n_(n) { bits_ = n_ ? Window(0) : 0; }

    size_t Next() {
        while (bits_ == 0) {
            if (base_ + 16 >= n_) return n_;
            base_ += 16;
            bits_ = Window(base_);
        }
        const size_t at = base_ + size_t(__builtin_ctz(bits_));
        bits_ &= bits_ - 1;
        return at;
    }

private:
    static bool IsStructure(char16_t c) {
        return c == u'(' || c == u')' || c == u',' || c == u';' || c == u'{' || c == u'}';
    }

    uint32_t Window(size_t at) const {
#ifdef SILTA_TOKENIZE_X86
        if (at + 16 <= n_) {
            const __m128i bytes = _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s_ + at)),
                                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(s_ + at + 8)));
            const __m128i hit = _mm_or_si128(
                _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('(')),
                                          _mm_cmpeq_epi8(bytes, _mm_set1_epi8(')'))),
                             _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')),
                                          _mm_cmpeq_epi8(bytes, _mm_set1_epi8(';')))),
                _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('{')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('}'))));
            return uint32_t(_mm_movemask_epi8(hit));
        }
#endif
        uint32_t bits = 0;
        for (size_t i = at; i < n_ && i < at + 16; ++i)
            if (IsStructure(s_[i])) bits |= 1u << (i - at);
        return bits;
    }

    const char16_t* s_;
    size_t n_;
    size_t base_ = 0;
    uint32_t bits_ = 0;
};

}  // namespace script_tokenizing

using namespace script_tokenizing;

// The second pass: blocks `header{statement;...}`, each header and statement
// `name(argument,...)`, with the arguments between the first "(" and the last ")".
class ScriptTokenizer {
public:
    ScriptTokenizer(TokenizedScript& out, size_t size, const std::vector<size_t>& literalEnds)
        : out_(out), s_(out.text_.get()), n_(size), literalEnds_(literalEnds), scanner_(s_, n_) {
        if (out_.tokenCapacity_ < n_ / 4 + 16) Grow(n_ / 4 + 16);
        tokens_ = out_.tokens_.get();
        flags_ = out_.literalFlags_.get();
        out_.statements_.reserve(n_ / 8 + 4);
        out_.headers_.reserve(n_ / 16 + 4);
        out_.blocks_.reserve(n_ / 16 + 4);
    }

    [[nodiscard]] bool Run() {
        for (size_t pos = 0;;) {
            Begin(pos);
            size_t at;
            while (true) {
                at = scanner_.Next();
                if (at >= n_) return true;  // text behind the last block is ignored
                const char16_t c = s_[at];
                if (c == u'{') break;
                // A "}" before the next "{" would make the header swallow the end of a block.
                if (c == u'}') return std::u16string_view(s_ + at, n_ - at).find(u'{') == std::u16string_view::npos;
                if (c != u';') Mark(c, at);
            }
            if (!End()) return false;
            TokenizedScript::Block block;
            block.header = uint32_t(out_.headers_.size());
            block.firstStatement = uint32_t(out_.statements_.size());
            out_.headers_.push_back(entry_);
            Begin(at + 1);
            while (true) {
                at = scanner_.Next();
                if (at >= n_) return false;
                const char16_t c = s_[at];
                if (c == u',') {
                    if (open_ != kNone) Push(at);
                } else if (c == u';') {
                    if (!End()) return false;
                    out_.statements_.push_back(entry_);
                    Begin(at + 1);
                } else if (c == u'}') {
                    break;
                } else if (c == u'{') {
                    // Blocks are counted by "{": one inside a block leaves a later block short.
                    return false;
                } else {
                    Mark(c, at);
                }
            }
            // Text behind the last ";" is ignored.
            block.statementCount = uint32_t(out_.statements_.size() - block.firstStatement);
            out_.blocks_.push_back(block);
            pos = at + 1;
        }
    }

private:
    void Begin(size_t start) {
        start_ = start;
        open_ = close_ = kNone;
        first_ = count_ = next_;
    }

    // The token from `argument_` to `at`, a "(" or ",".
    void Push(size_t at) {
        if (count_ == out_.tokenCapacity_) Grow(2 * count_);
        tokens_[count_++] = std::u16string_view(s_ + argument_, at - argument_);
        argument_ = at + 1;
    }

    // The name ends at the first "("; each "," behind it ends an argument. Those behind
    // the last ")" are dropped at the end: the count at that ")" is kept.
    void Mark(char16_t c, size_t at) {
        if (c == u'(') {
            if (open_ != kNone) return;
            open_ = at;
            argument_ = start_;
            Push(at);
        } else if (c == u')') {
            close_ = at;
            closeCount_ = count_;
            closeArgument_ = argument_;
        } else if (open_ != kNone) {
            Push(at);
        }
    }

    [[nodiscard]] bool End() {
        if (open_ == kNone || open_ == start_ || close_ == kNone || close_ < open_) return false;
        count_ = closeCount_;
        argument_ = closeArgument_;
        Push(close_);
        for (size_t t = first_ + 1; t < count_; ++t)
            if (!Argument(tokens_[t], flags_[t])) return false;
        entry_.first = uint32_t(first_);
        entry_.count = uint32_t(count_ - first_ - 1);
        next_ = count_;
        return true;
    }

    // A bare "str<digits>" ("str" alone is 0) stands for that literal's content.
    [[nodiscard]] bool Argument(std::u16string_view& token, uint8_t& literal) const {
        literal = 0;
        if (token.size() < 3 || token[0] != u's' || token[1] != u't' || token[2] != u'r') return !token.empty();
        for (size_t i = 3; i < token.size(); ++i)
            if (token[i] < u'0' || token[i] > u'9') return true;
        size_t number = 0;
        for (size_t i = 3; i < token.size(); ++i) {
            number = number * 10 + size_t(token[i] - u'0');
            if (number >= literalEnds_.size()) return false;
        }
        if (number >= literalEnds_.size()) return false;
        const size_t begin = number == 0 ? 0 : literalEnds_[number - 1];
        token = std::u16string_view(out_.literals_.get() + begin, literalEnds_[number] - begin);
        literal = 1;
        return true;
    }

    // Room for at least `capacity` tokens, the kept ones moved over.
    void Grow(size_t capacity) {
        capacity = std::max(capacity, out_.tokenCapacity_ + 16);
        std::unique_ptr<std::u16string_view[], TokenizedScript::FreeStorage> tokens(
            static_cast<std::u16string_view*>(::operator new(capacity * sizeof(std::u16string_view))));
        auto flags = std::make_unique_for_overwrite<uint8_t[]>(capacity);
        std::copy_n(out_.tokens_.get(), count_, tokens.get());
        std::copy_n(out_.literalFlags_.get(), next_, flags.get());
        out_.tokens_ = std::move(tokens);
        out_.literalFlags_ = std::move(flags);
        out_.tokenCapacity_ = capacity;
        tokens_ = out_.tokens_.get();
        flags_ = out_.literalFlags_.get();
    }

    TokenizedScript& out_;
    const char16_t* s_;
    size_t n_;
    const std::vector<size_t>& literalEnds_;
    StructureScanner scanner_;
    std::u16string_view* tokens_ = nullptr;
    uint8_t* flags_ = nullptr;
    size_t next_ = 0;   // tokens of the entries read whole
    size_t first_ = 0;  // the current entry's name
    size_t count_ = 0;  // tokens so far, the current entry's included
    size_t start_ = 0, open_ = kNone, close_ = kNone, argument_ = 0, closeCount_ = 0, closeArgument_ = 0;
    TokenizedScript::Entry entry_;
};

bool TokenizeScript(std::u16string_view text, TokenizedScript& out, uint32_t& version) {
    out.headers_.clear();
    out.statements_.clear();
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
    out.readUnits_ = body.size();
    Cleaner cleaner(body, std::move(out.text_), out.textCapacity_, std::move(out.literals_), out.literalsCapacity_);
    const bool clean = cleaner.Run();
    out.text_ = std::move(cleaner.out_);
    out.textCapacity_ = cleaner.capacity_;
    out.literals_ = std::move(cleaner.pool_);
    out.literalsCapacity_ = cleaner.poolCapacity_;
    if (!clean) return false;
    version = cleaner.version_;
    ScriptTokenizer tokenizer(out, cleaner.size_, cleaner.literalEnds_);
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
