#include "script/reader/tokenized_script.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <limits>
#include <mutex>

#include "script/reader/script_version.h"
#include "script/reader/tokenize_steps.h"

// The walk's steps are lambdas over its locals: inlined, the locals stay in registers.
#define SILTA_INLINE __attribute__((always_inline))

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

// Where the first pass wrote a literal's placeholder in the clean text.
struct PlaceholderSpan {
    size_t start = 0;
    size_t end = 0;
};
constexpr char16_t kQuote = u'"';
constexpr char16_t kBackslash = u'\\';
constexpr size_t kNone = size_t(-1);
// Room behind the clean text for whole-vector stores and a placeholder.
constexpr size_t kSlack = 64;

std::atomic<bool> vectorStepsAllowed{true};

void AllowVectorSteps(bool allowed) { vectorStepsAllowed.store(allowed, std::memory_order_relaxed); }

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
size_t FindAny(const char16_t* s, size_t from, size_t n, char16_t a, char16_t b, char16_t c, char16_t d,
               bool vectors) {
#ifdef SILTA_TOKENIZE_X86
    if (vectors) {
        const __m128i va = _mm_set1_epi16(short(a)), vb = _mm_set1_epi16(short(b));
        const __m128i vc = _mm_set1_epi16(short(c)), vd = _mm_set1_epi16(short(d));
        for (; from + 8 <= n; from += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from));
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, va), _mm_cmpeq_epi16(v, vb)),
                                             _mm_or_si128(_mm_cmpeq_epi16(v, vc), _mm_cmpeq_epi16(v, vd)));
            if (const int bits = _mm_movemask_epi8(hit)) return from + size_t(__builtin_ctz(unsigned(bits))) / 2;
        }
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
            std::unique_ptr<char16_t[]> pool, size_t poolCapacity, bool vectors, bool packed)
        : out_(std::move(out)), pool_(std::move(pool)), in_(body.data()), n_(body.size()), vectors_(vectors),
          packed_(packed) {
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
        literalBounds_.reserve(n_ / 16 + 4);
        literalBounds_.push_back(0);
        placeholders_.reserve(n_ / 16 + 4);
    }

    [[nodiscard]] bool Run() {
        while (i_ < n_) {
            if (segment_ == kNone) {
                if (!CopyRun()) return false;
                if (i_ >= n_) break;
            }
            if (!Step()) return false;
        }
        return segment_ == kNone || EndSegment();
    }

    std::unique_ptr<char16_t[]> out_;  // the clean text
    size_t size_ = 0;
    std::unique_ptr<char16_t[]> pool_;   // literal contents
    std::vector<size_t> literalBounds_;  // 0, then where each literal ends in the pool
    // One per literal, in order; empty where a directive's line was rewritten after it.
    std::vector<PlaceholderSpan> placeholders_;
    uint32_t version_ = kDefaultScriptVersion;
    size_t capacity_ = 0;
    size_t poolCapacity_ = 0;

private:
    void Put(char16_t c) { out_[size_++] = c; }

    // Copies ordinary characters, folded and without blanks, and the literals among them,
    // up to the next character that needs a look of its own. False where a literal fails.
    [[nodiscard]] bool CopyRun() {
#ifdef SILTA_TOKENIZE_X86
        if (packed_) {
            const PackedStop stop = CopyRunPacked();
            if (stop != PackedStop::kTail) return stop == PackedStop::kStep;
        }
#endif
        while (i_ < n_) {
            const char16_t c = in_[i_];
            if (c == u'/' || c == kQuote || c == u'#' || c == 0 || c == kMark) return true;
            if (!IsBlank(c)) Put(FoldCase(c));
            ++i_;
        }
        return true;
    }

#ifdef SILTA_TOKENIZE_X86
    enum class PackedStop { kTail, kStep, kFailed };

    // CopyRun sixteen units at a time: classified through two tables, folded, and packed
    // without their blanks. Stops where fewer than sixteen are left, or at a unit for Step.
    __attribute__((target("ssse3,popcnt"))) PackedStop CopyRunPacked() {
        // A unit's kind: 0x80 blank, 0x40 for Step. The tables hold the units 0x00-0x0F and
        // 0x20-0x2F; an index from any other unit saturates to one with its top bit set,
        // which looks up 0. Units from 0x8000 pack to 0 as U+0000 does: the mark among them
        // stops the run, and Step copies the others.
        constexpr char kBlank = -128, kStep = 0x40;
        const __m128i controls = _mm_setr_epi8(kStep, 0, 0, 0, 0, 0, 0, 0, 0, kBlank, kBlank, 0, 0, kBlank, 0, 0);
        const __m128i punctuation = _mm_setr_epi8(kBlank, 0, kStep, kStep, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kStep);
        const __m128i bias = _mm_set1_epi8(0x70);
        const __m128i space = _mm_set1_epi8(0x20);
        const __m128i upperBias = _mm_set1_epi16(short(0x8000 - u'A'));
        const __m128i upperLimit = _mm_set1_epi16(short(-0x8000 + 26));
        const __m128i caseBit = _mm_set1_epi16(0x20);
        auto fold = [&](__m128i v) {
            const __m128i upper = _mm_cmplt_epi16(_mm_add_epi16(v, upperBias), upperLimit);
            return _mm_add_epi16(v, _mm_and_si128(upper, caseBit));
        };
        for (;;) {
            // Vector stores may alias anything: the positions stay in registers meanwhile.
            const char16_t* const in = in_;
            char16_t* const out = out_.get();
            const size_t n = n_;
            size_t i = i_, size = size_;
            unsigned specials = 0;
            auto put = [&](__m128i a, __m128i b, unsigned keep) __attribute__((target("ssse3,popcnt"), always_inline)) {
                const unsigned first = keep & 0xFF, second = keep >> 8;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size),
                                 _mm_shuffle_epi8(fold(a), _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                               kPackTable.bytes[first]))));
                size += unsigned(__builtin_popcount(first));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size),
                                 _mm_shuffle_epi8(fold(b), _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                               kPackTable.bytes[second]))));
                size += unsigned(__builtin_popcount(second));
            };
            while (i + 16 <= n) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 8));
                const __m128i bytes = _mm_packus_epi16(a, b);  // 0xFF for 0x100-0x7FFF
                const __m128i kind =
                    _mm_or_si128(_mm_shuffle_epi8(controls, _mm_adds_epu8(bytes, bias)),
                                 _mm_shuffle_epi8(punctuation, _mm_adds_epu8(_mm_sub_epi8(bytes, space), bias)));
                const unsigned blanks = unsigned(_mm_movemask_epi8(kind));
                specials = unsigned(_mm_movemask_epi8(_mm_add_epi8(kind, kind)));
                // A whole step moves on by a constant: the next loads need not wait for
                // this step's classification.
                if (!specials) [[likely]] {
                    put(a, b, ~blanks & 0xFFFF);
                    i += 16;
                    continue;
                }
                const unsigned lanes = unsigned(__builtin_ctz(specials));
                put(a, b, ~blanks & ((1u << lanes) - 1));
                i += lanes;
                break;
            }
            i_ = i;
            size_ = size;
            if (!specials) return PackedStop::kTail;
            // Literals are the common stop: read here, without a way round through Step.
            if (in[i] != kQuote) return PackedStop::kStep;
            if (!Literal()) return PackedStop::kFailed;
        }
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
            const size_t end = FindAny(in_, i_ + 2, n_, u'\n', 0, kMark, u'\n', vectors_);
            if (end < n_ && in_[end] == kMark) return false;
            if (end < n_ && in_[end] == 0) n_ = end;
            i_ = end;
            return true;
        }
        if (next == u'*') {
            for (size_t from = i_ + 1;;) {
                const size_t star = FindAny(in_, from, n_, u'*', 0, kMark, u'*', vectors_);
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
        const char16_t* const in = in_;
        const size_t n = n_;
        char16_t* const pool = pool_.get();
        size_t end = literalBounds_.back();
        for (size_t from = i_ + 1;;) {
            const size_t stop = CopyLiteralRun(in, n, from, pool, end);
            if (stop >= n) return false;
            const char16_t c = in[stop];
            if (c == kQuote) {
                i_ = stop + 1;
                break;
            }
            if (c != kBackslash || stop + 1 >= n) return false;
            const char16_t next = in[stop + 1];
            if (next == kQuote || next == kBackslash) {
                pool[end++] = next;
                from = stop + 2;
            } else {
                pool[end++] = kBackslash;
                from = stop + 1;
            }
        }
        literalBounds_.push_back(end);
        PutPlaceholder();
        return true;
    }

    // Copies literal content from `from` into the pool at `end` up to the next quotation
    // mark, backslash, U+0000 or mark, and returns where that stands (or `n`).
    size_t CopyLiteralRun(const char16_t* in, size_t n, size_t from, char16_t* pool, size_t& end) const {
#ifdef SILTA_TOKENIZE_X86
        if (vectors_) {
            // Whole vectors are stored before they are looked at: the pool never runs
            // ahead of the input, so the store stays inside it.
            const __m128i quote = _mm_set1_epi16(short(kQuote)), backslash = _mm_set1_epi16(short(kBackslash));
            const __m128i zero = _mm_setzero_si128(), mark = _mm_set1_epi16(short(kMark));
            for (; from + 8 <= n; from += 8, end += 8) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + from));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pool + end), v);
                const __m128i hit =
                    _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash)),
                                 _mm_or_si128(_mm_cmpeq_epi16(v, zero), _mm_cmpeq_epi16(v, mark)));
                if (const int bits = _mm_movemask_epi8(hit)) {
                    const size_t lanes = size_t(__builtin_ctz(unsigned(bits))) / 2;
                    end += lanes;
                    return from + lanes;
                }
            }
        }
#endif
        for (; from < n; ++from) {
            const char16_t c = in[from];
            if (c == kQuote || c == kBackslash || c == 0 || c == kMark) return from;
            pool[end++] = c;
        }
        return n;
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
        placeholders_.push_back({size_, size_ + placeholderSize_});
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
        // Placeholders on the line may have moved or gone.
        for (auto span = placeholders_.rbegin(); span != placeholders_.rend() && span->start >= segment_; ++span)
            *span = PlaceholderSpan{};
        segment_ = kNone;
        return true;
    }

    const char16_t* in_;
    size_t n_;
    size_t i_ = 0;
    size_t segment_ = kNone;  // where a line that may hold the directive starts in the output
    bool directiveRead_ = false;
    bool vectors_;  // the SSE2 steps
    bool packed_;   // and the SSSE3 ones
    // The next literal's placeholder, "str" and its number's digits.
    std::array<char16_t, 24> placeholder_ = {u's', u't', u'r', u'0'};
    size_t placeholderSize_ = 4;
};

// Bits for the positions of ( ) , ; { } among 32 units of a text.
template <bool kVectors>
class StructureWindows {
public:
    StructureWindows() {
#ifdef SILTA_TOKENIZE_X86
        // Opaque, the constants stay in registers for the whole walk: as constants they
        // would be loaded again after every structure character.
        for (__m128i& v : structure_) asm("" : "+x"(v));
#endif
    }

    SILTA_INLINE uint32_t At(const char16_t* s, size_t n, size_t at) const {
#ifdef SILTA_TOKENIZE_X86
        if (kVectors && at + 32 <= n) return Sixteen(s + at) | Sixteen(s + at + 16) << 16;
#endif
        uint32_t bits = 0;
        for (size_t i = at; i < n && i < at + 32; ++i) {
            const char16_t c = s[i];
            if (c == u'(' || c == u')' || c == u',' || c == u';' || c == u'{' || c == u'}') bits |= 1u << (i - at);
        }
        return bits;
    }

private:
#ifdef SILTA_TOKENIZE_X86
    SILTA_INLINE uint32_t Sixteen(const char16_t* s) const {
        const __m128i bytes = _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8)));
        const __m128i hit = _mm_or_si128(
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, structure_[0]), _mm_cmpeq_epi8(bytes, structure_[1])),
                         _mm_or_si128(_mm_cmpeq_epi8(bytes, structure_[2]), _mm_cmpeq_epi8(bytes, structure_[3]))),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, structure_[4]), _mm_cmpeq_epi8(bytes, structure_[5])));
        return uint32_t(_mm_movemask_epi8(hit));
    }

    __m128i structure_[6] = {_mm_set1_epi8('('), _mm_set1_epi8(')'), _mm_set1_epi8(','),
                             _mm_set1_epi8(';'), _mm_set1_epi8('{'), _mm_set1_epi8('}')};
#endif
};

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
    ScriptTokenizer(TokenizedScript& out, size_t size, const std::vector<size_t>& literalBounds,
                    const std::vector<PlaceholderSpan>& placeholders, bool vectors)
        : out_(out), s_(out.text_.get()), n_(size), literalBounds_(literalBounds.data()),
          literalCount_(literalBounds.size() - 1), placeholders_(placeholders.data()), vectors_(vectors) {
        if (out_.tokenCapacity_ < n_ / 4 + 64) GrowTokens(n_ / 4 + 64, 0);
        std::fill_n(out_.literalFlags_.get(), out_.flagsSet_, 0);
        out_.flagsSet_ = 0;
        // A statement stops the walk at the end of the text, where no structure
        // character stands (the clean text has slack behind it).
        out_.text_[n_] = 0;
    }

    [[nodiscard]] bool Run() { return vectors_ ? Walk<true>() : Walk<false>(); }

private:
    using Token = std::u16string_view;

    // What a "," touches lives in locals, where stores of tokens cannot reach it; what
    // changes once a statement lives in members. Flags are 0 from `token` on: only a
    // literal's is written, and those of dropped tokens are cleared.
    template <bool kVectors>
    [[nodiscard]] bool Walk() {
        const char16_t* const s = s_;
        const size_t n = n_;
        const StructureWindows<kVectors> windows;
        size_t base = 0;    // of the 32 units `bits` covers
        uint64_t bits = 0;  // structure characters there not yet taken
        Token* token = out_.tokens_.get();  // the next token's place
        size_t argument = 0;                // where the next token starts

        // Each structure character adds at most one token, and each statement takes two:
        // room for a window's worth of tokens is made before the window is looked at.
        auto makeRoom = [&]() SILTA_INLINE {
            if (Index(token) + 32 > out_.tokenCapacity_) [[unlikely]] {
                const size_t count = Index(token);
                GrowTokens(2 * (count + 32), count);
                token = out_.tokens_.get() + count;
            }
        };
        // Position of the next ( ) , ; { }, or `n`.
        auto nextStructure = [&]() SILTA_INLINE -> size_t {
            if (bits == 0) [[unlikely]] {
                do {
                    if (base + 32 >= n) return n;
                    base += 32;
                    bits = windows.At(s, n, base);
                    makeRoom();
                } while (bits == 0);
            }
            const size_t at = base + size_t(__builtin_ctzll(bits));
            bits &= bits - 1;
            return at;
        };
        auto dropTo = [&](Token* kept) SILTA_INLINE {
            if (token > kept) [[unlikely]] ClearFlags(kept, token);
            token = kept;
        };
        auto begin = [&](size_t at) SILTA_INLINE {
            start_ = argument = at;
            open_ = kNone;
            close_ = 0;
            dropTo(next_);
            first_ = token;
        };
        // The token from `argument` to `at`, a "," or the last ")". One before the first
        // "(" is dropped there; one behind the last ")" at the end.
        auto push = [&](size_t at) SILTA_INLINE {
            const char16_t* const p = s + argument;
            const size_t size = at - argument;
            argument = at + 1;
            *token = Token(p, size);
            if (*p == u's') [[unlikely]] {  // a structure character when empty
                if (!Argument(p, size, token)) bad_ = std::min(bad_, Index(token));
            } else if (size == 0) [[unlikely]] {
                bad_ = std::min(bad_, Index(token));
            }
            ++token;
        };
        // The name ends at the first "("; an empty one fails at the end.
        auto openAt = [&](size_t at) SILTA_INLINE {
            if (open_ != kNone) return;
            open_ = at;
            dropTo(first_);
            bad_ = at == start_ ? Index(token) : kNone;
            *token++ = Token(s + start_, at - start_);
            argument = at + 1;
        };
        auto closeAt = [&](size_t at) SILTA_INLINE {
            close_ = at;
            closeToken_ = token;
            closeArgument_ = argument;
        };
        auto end = [&]() SILTA_INLINE -> bool {
            if (close_ <= open_) return false;  // no "(", or no ")" behind it
            dropTo(closeToken_);
            argument = closeArgument_;
            push(close_);
            if (bad_ < Index(token)) return false;
            next_ = token;
            return true;
        };
        auto entry = [&]() SILTA_INLINE {
            return TokenizedScript::Entry{uint32_t(Index(first_)), uint32_t(token - first_ - 1)};
        };

        auto walk = [&]() SILTA_INLINE -> bool {
            next_ = token;
            if (n) bits = windows.At(s, n, 0);
            makeRoom();
            for (size_t pos = 0;;) {
                begin(pos);
                size_t at;
                while (true) {
                    at = nextStructure();
                    if (at >= n) return true;  // text behind the last block is ignored
                    const char16_t c = s[at];
                    if (c == u'{') break;
                    // A "}" before the next "{" would make the header swallow the end of a block.
                    if (c == u'}') return std::u16string_view(s + at, n - at).find(u'{') == std::u16string_view::npos;
                    if (c == u',') {
                        push(at);
                    } else if (c == u'(') {
                        openAt(at);
                    } else if (c == u')') {
                        closeAt(at);
                    }
                }
                if (!end()) return false;
                TokenizedScript::Block block;
                block.header = uint32_t(out_.headers_.size());
                block.firstStatement = uint32_t(out_.statementCount_);
                out_.headers_.push_back(entry());
                begin(at + 1);
                while (true) {
                    at = nextStructure();  // at the end, U+0000 fails the block below
                    const char16_t c = s[at];
                    if (c == u',') {
                        push(at);
                    } else if (c == u')') {
                        closeAt(at);
                    } else if (c == u';') {
                        if (!end()) return false;
                        out_.statements_[out_.statementCount_++] = entry();
                        begin(at + 1);
                    } else if (c == u'(') {
                        openAt(at);
                    } else if (c == u'}') {
                        break;
                    } else {
                        // Blocks are counted by "{": one inside a block leaves a later block short.
                        // Or the text ends inside the block.
                        return false;
                    }
                }
                // Text behind the last ";" is ignored.
                block.statementCount = uint32_t(out_.statementCount_ - block.firstStatement);
                out_.blocks_.push_back(block);
                pos = at + 1;
            }
        };
        const bool read = walk();
        out_.flagsSet_ = Index(token);
        return read;
    }

    size_t Index(const Token* token) const { return size_t(token - out_.tokens_.get()); }

    // A bare "str<digits>" ("str" alone is 0) stands for that literal's content: `token`
    // (from `p`, `size` units) becomes that. False for an empty token and for a number
    // with no literal.
    SILTA_INLINE bool Argument(const char16_t* p, size_t size, Token* token) {
        if (size < 3 || !StartsWithStr(p)) return size != 0;
        // Tokens come mostly in the order of the text: the placeholders the first pass
        // wrote are found by where they stand. Any other token reads its digits.
        const size_t at = size_t(p - s_);
        while (placeholder_ < literalCount_ && placeholders_[placeholder_].start < at) ++placeholder_;
        size_t number = placeholder_;
        if (number == literalCount_ || placeholders_[number].start != at || placeholders_[number].end != at + size) {
            number = 0;
            for (size_t i = 3; i < size; ++i) {
                const unsigned digit = unsigned(p[i]) - u'0';
                if (digit > 9) return true;  // a plain token
                number = std::min(number * 10 + digit, literalCount_);
            }
            if (number >= literalCount_) return false;
        }
        const size_t begin = literalBounds_[number];
        *token = Token(out_.literals_.get() + begin, literalBounds_[number + 1] - begin);
        out_.literalFlags_[Index(token)] = 1;
        return true;
    }

    [[gnu::noinline, gnu::cold]] void ClearFlags(const Token* from, const Token* to) {
        std::fill(out_.literalFlags_.get() + Index(from), out_.literalFlags_.get() + Index(to), 0);
    }

    // Room for `capacity` tokens, the first `kept` (and their flags) moved over; the
    // other flags are 0. The statements have room for one per two tokens.
    [[gnu::noinline, gnu::cold]] void GrowTokens(size_t capacity, size_t kept) {
        Token* const old = out_.tokens_.get();
        std::unique_ptr<Token[], TokenizedScript::FreeStorage> tokens(
            static_cast<Token*>(::operator new(capacity * sizeof(Token))));
        auto flags = std::make_unique<uint8_t[]>(capacity);
        std::copy_n(old, kept, tokens.get());
        std::copy_n(out_.literalFlags_.get(), kept, flags.get());
        out_.tokens_ = std::move(tokens);
        out_.literalFlags_ = std::move(flags);
        out_.tokenCapacity_ = capacity;
        // The walk's places among the tokens move with them.
        auto moved = [&](Token* t) { return t ? out_.tokens_.get() + (t - old) : nullptr; };
        next_ = moved(next_);
        first_ = moved(first_);
        closeToken_ = moved(closeToken_);
        if (out_.statementCapacity_ < capacity / 2 + 1) GrowStatements(capacity / 2 + 1);
    }

    void GrowStatements(size_t capacity) {
        std::unique_ptr<TokenizedScript::Entry[], TokenizedScript::FreeStorage> statements(
            static_cast<TokenizedScript::Entry*>(::operator new(capacity * sizeof(TokenizedScript::Entry))));
        std::copy_n(out_.statements_.get(), out_.statementCount_, statements.get());
        out_.statements_ = std::move(statements);
        out_.statementCapacity_ = capacity;
    }

    TokenizedScript& out_;
    const char16_t* s_;
    size_t n_;
    const size_t* literalBounds_;  // 0, then where each literal ends among the contents
    size_t literalCount_;
    const PlaceholderSpan* placeholders_;
    size_t placeholder_ = 0;  // the first whose place the walk has not passed
    bool vectors_;
    Token* next_ = nullptr;   // behind the entries read whole
    Token* first_ = nullptr;  // the current entry's name
    Token* closeToken_ = nullptr;
    size_t start_ = 0, open_ = kNone, close_ = 0, closeArgument_ = 0;
    size_t bad_ = kNone;  // the current entry's first token that fails, when it is kept
};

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
    const bool vectors = vectorStepsAllowed.load(std::memory_order_relaxed);
#ifdef SILTA_TOKENIZE_X86
    const bool packed = vectors && HasPackInstructions();
#else
    const bool packed = false;
#endif
    out.readUnits_ = body.size();
    Cleaner cleaner(body, std::move(out.text_), out.textCapacity_, std::move(out.literals_), out.literalsCapacity_,
                    vectors, packed);
    const bool clean = cleaner.Run();
    out.text_ = std::move(cleaner.out_);
    out.textCapacity_ = cleaner.capacity_;
    out.literals_ = std::move(cleaner.pool_);
    out.literalsCapacity_ = cleaner.poolCapacity_;
    if (!clean) return false;
    version = cleaner.version_;
    ScriptTokenizer tokenizer(out, cleaner.size_, cleaner.literalBounds_, cleaner.placeholders_, vectors);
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
