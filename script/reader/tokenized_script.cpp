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
// recording each name and argument as a view into the clean text or the pool: most
// statements at once from the masks of their structure characters, the rest a structure
// character at a time. Both take 16-byte vector steps where the processor has them
// (tokenize_steps.h), and plain loops elsewhere.

namespace silta {
namespace script_tokenizing {

constexpr char16_t kMark = 0xFEFF;

constexpr char16_t kQuote = u'"';
constexpr char16_t kBackslash = u'\\';
constexpr size_t kNone = size_t(-1);
// Room behind the clean text for whole-vector stores and a placeholder.
constexpr size_t kSlack = 64;

std::atomic<VectorSteps> widestSteps{VectorSteps::kNarrow};

void LimitVectorSteps(VectorSteps widest) { widestSteps.store(widest, std::memory_order_relaxed); }

#ifdef SILTA_TOKENIZE_X86
// The copies that pack units by a byte shuffle, and count them.
bool HasPackInstructions() {
    static const bool has = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    return has;
}
#endif

VectorSteps CurrentVectorSteps() {
#ifdef SILTA_TOKENIZE_X86
    return widestSteps.load(std::memory_order_relaxed);
#else
    return VectorSteps::kNone;
#endif
}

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
#endif

// Of the backslashes marked in `backslashes` (a bit a unit, the first unit escaped by
// none), those that escape the unit behind them: the first, third, fifth... of each run.
constexpr uint64_t EscapingBackslashes(uint64_t backslashes) {
    constexpr uint64_t kEven = 0x5555'5555'5555'5555;
    const uint64_t starts = backslashes & ~(backslashes << 1);
    // A run's first bit added to it carries through the run: those from even units clear.
    const uint64_t carried = backslashes + (starts & kEven);
    const uint64_t fromEven = backslashes & ~carried, fromOdd = backslashes & carried;
    return (fromEven & kEven) | (fromOdd & ~kEven);
}
static_assert(EscapingBackslashes(0b0111'0110) == 0b0101'0010);
static_assert(EscapingBackslashes(0b1111'0001) == 0b0101'0001);

// The first pass, over the text behind the byte-order mark. A U+0000 ends the text and a
// second mark fails it, wherever they stand (comments and literals included).
class Cleaner {
public:
    using LiteralSpan = TokenizedScript::LiteralSpan;
    using Spans = std::unique_ptr<LiteralSpan[], TokenizedScript::FreeStorage>;

    // `out`, `pool` and `spans` are reused when they hold the text with room to spare.
    Cleaner(std::u16string_view body, std::unique_ptr<char16_t[]> out, size_t outCapacity,
            std::unique_ptr<char16_t[]> pool, size_t poolCapacity, Spans spans, size_t spanCapacity,
            VectorSteps steps)
        : out_(std::move(out)), pool_(std::move(pool)), spans_(std::move(spans)), spanCapacity_(spanCapacity),
          in_(body.data()), n_(body.size()), vectors_(steps != VectorSteps::kNone) {
#ifdef SILTA_TOKENIZE_X86
        packed_ = vectors_ && HasPackInstructions();
#endif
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
        if (spanCapacity_ < n_ / 64 + 4) GrowSpans(n_ / 64 + 4);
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
    std::unique_ptr<char16_t[]> pool_;  // literal contents
    size_t poolSize_ = 0;
    Spans spans_;  // one for each literal, and room for one more behind them
    size_t spanCount_ = 0;
    size_t spanCapacity_;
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

    // A unit's kind for the packed copies: 0x80 blank, 0x40 for Step. The tables hold the
    // units 0x00-0x0F and 0x20-0x2F; an index from any other unit saturates to one with
    // its top bit set, which looks up 0. Units from 0x8000 pack to 0 as U+0000 does: the
    // mark among them stops the run, and Step copies the others.
    static constexpr char kBlankKind = -128, kStepKind = 0x40;
    static constexpr char kControlKinds[16] = {kStepKind, 0, 0, 0, 0, 0, 0, 0, 0, kBlankKind, kBlankKind, 0, 0,
                                               kBlankKind, 0, 0};
    static constexpr char kPunctuationKinds[16] = {kBlankKind, 0, kStepKind, kStepKind, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                   0, 0, kStepKind};
    static constexpr char kKindBias = 0x70;

    // CopyRun sixteen units at a time: classified through two tables, folded, and packed
    // without their blanks. Stops where fewer than sixteen are left, or at a unit for Step.
    __attribute__((target("ssse3,popcnt"))) PackedStop CopyRunPacked() {
        const __m128i controls = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kControlKinds));
        const __m128i punctuation = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kPunctuationKinds));
        const __m128i bias = _mm_set1_epi8(kKindBias);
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
            size_t from = i + 1, end = poolSize_;
            const LiteralRead read = CopyLiteralPacked(from, end);
            if (!FinishLiteral(read, from, end)) return PackedStop::kFailed;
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

    enum class LiteralRead { kOpen, kClosed, kFailed };

    // The literal ends at the first quotation mark behind an even number of backslashes.
    // Unescaped on the way: a backslash before a quotation mark goes, and of a pair of
    // backslashes the first.
    [[nodiscard]] bool Literal() {
        size_t from = i_ + 1;
        size_t end = poolSize_;
        if (CopyLiteral(from, end) == LiteralRead::kFailed) return false;
        EndLiteral(from, end);
        return true;
    }

    // A literal a vector copy `read` up to `from` in the input and `end` in the pool: the
    // rest of it where the vectors left it open, then its end. False where it fails.
    SILTA_INLINE bool FinishLiteral(LiteralRead read, size_t from, size_t end) {
        if (read == LiteralRead::kOpen) read = CopyLiteral(from, end);
        if (read == LiteralRead::kFailed) return false;
        EndLiteral(from, end);
        return true;
    }

    // The literal read up to `from` in the input and `end` in the pool: its span, and its
    // placeholder "str<n>" in the clean text, n counting from 0 in decimal. The members
    // are read before the stores, which may alias them.
    SILTA_INLINE void EndLiteral(size_t from, size_t end) {
        const size_t at = size_, length = placeholderSize_, count = spanCount_, begin = poolSize_;
        // A short literal's placeholder can outgrow it: keep room for the rest of the input.
        if (capacity_ - at < n_ - from + kSlack) [[unlikely]] GrowText();
        // The whole array goes (the slack has room for it); only its used part counts.
        std::memcpy(out_.get() + at, placeholder_.data(), sizeof(placeholder_));
        spans_[count] = {at, at + length, begin, end};
        i_ = from;
        size_ = at + length;
        poolSize_ = end;
        spanCount_ = count + 1;
        if (count + 1 == spanCapacity_) [[unlikely]] GrowSpans(2 * spanCapacity_);
        CountPlaceholder();
    }

    // Copies the literal's content from `from` into the pool at `end`, unescaped, and
    // moves `from` behind the closing mark. No backslash may escape the unit at `from`.
    LiteralRead CopyLiteral(size_t& from, size_t& end) {
        const char16_t* const in = in_;
        const size_t n = n_;
        char16_t* const pool = pool_.get();
        for (;;) {
            const size_t stop = CopyLiteralRun(in, n, from, pool, end);
            if (stop >= n) return LiteralRead::kFailed;
            const char16_t c = in[stop];
            if (c == kQuote) {
                from = stop + 1;
                return LiteralRead::kClosed;
            }
            if (c != kBackslash || stop + 1 >= n) return LiteralRead::kFailed;
            const char16_t next = in[stop + 1];
            if (next == kQuote || next == kBackslash) {
                pool[end++] = next;
                from = stop + 2;
            } else {
                pool[end++] = kBackslash;
                from = stop + 1;
            }
        }
    }

#ifdef SILTA_TOKENIZE_X86
    // CopyLiteral sixteen units at a time while that many are left (kOpen then, with
    // `from` where a unit no backslash escapes stands). The escapes of a window are found
    // from its masks of quotation marks and backslashes.
    __attribute__((target("ssse3,popcnt"), always_inline)) LiteralRead CopyLiteralPacked(size_t& from,
                                                                                        size_t& end) const {
        const __m128i quote = _mm_set1_epi16(short(kQuote)), backslash = _mm_set1_epi16(short(kBackslash));
        const __m128i zero = _mm_setzero_si128(), mark = _mm_set1_epi16(short(kMark));
        char16_t* const pool = pool_.get();
        auto put = [&](__m128i units, unsigned keep) __attribute__((target("ssse3,popcnt"), always_inline)) {
            const __m128i order = _mm_load_si128(reinterpret_cast<const __m128i*>(kPackTable.bytes[keep]));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pool + end), _mm_shuffle_epi8(units, order));
            end += unsigned(__builtin_popcount(keep));
        };
        for (; from + 16 <= n_;) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in_ + from));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in_ + from + 8));
            auto lanes16 = [&](__m128i hitA, __m128i hitB) __attribute__((target("ssse3,popcnt"), always_inline)) {
                return uint64_t(unsigned(_mm_movemask_epi8(_mm_packs_epi16(hitA, hitB))));
            };
            const uint64_t quotes = lanes16(_mm_cmpeq_epi16(a, quote), _mm_cmpeq_epi16(b, quote));
            const uint64_t backslashes = lanes16(_mm_cmpeq_epi16(a, backslash), _mm_cmpeq_epi16(b, backslash));
            const uint64_t ends = lanes16(_mm_or_si128(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(a, mark)),
                                          _mm_or_si128(_mm_cmpeq_epi16(b, zero), _mm_cmpeq_epi16(b, mark)));
            const uint64_t escaping = EscapingBackslashes(backslashes);
            const uint64_t closing = quotes & ~(escaping << 1);
            // Up to the closing mark; else the whole window, less a backslash at its end
            // that escapes a unit of the next window.
            const unsigned lanes = closing ? unsigned(__builtin_ctzll(closing)) : 16 - unsigned(escaping >> 15);
            const uint64_t content = (uint64_t(1) << lanes) - 1;
            // U+0000 ends the text inside the literal; a mark is a second one.
            if (ends & content) return LiteralRead::kFailed;
            // An escaping backslash goes before a quotation mark or a backslash.
            const uint64_t dropped = escaping & ((backslashes | quotes) >> 1);
            const unsigned keep = unsigned(content & ~dropped);
            // The pool never runs ahead of the input: whole stores stay inside it.
            put(a, keep & 0xFF);
            if (keep >> 8) put(b, keep >> 8);
            from += lanes;
            if (closing) {
                ++from;
                return LiteralRead::kClosed;
            }
        }
        return LiteralRead::kOpen;
    }
#endif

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

    [[gnu::noinline, gnu::cold]] void GrowSpans(size_t capacity) {
        Spans spans(static_cast<LiteralSpan*>(::operator new(capacity * sizeof(LiteralSpan))));
        std::copy_n(spans_.get(), spanCount_, spans.get());
        spans_ = std::move(spans);
        spanCapacity_ = capacity;
    }

    [[gnu::noinline, gnu::cold]] void GrowText() {
        capacity_ = 2 * capacity_ + kSlack;
        auto grown = std::make_unique_for_overwrite<char16_t[]>(capacity_);
        std::memcpy(grown.get(), out_.get(), size_ * sizeof(char16_t));
        out_ = std::move(grown);
    }

    // The next literal's placeholder, counted on in place.
    void CountPlaceholder() {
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
        for (LiteralSpan* span = spans_.get() + spanCount_; span != spans_.get() && span[-1].start >= segment_; --span)
            span[-1].start = span[-1].end = 0;
        segment_ = kNone;
        return true;
    }

    const char16_t* in_;
    size_t n_;
    size_t i_ = 0;
    size_t segment_ = kNone;  // where a line that may hold the directive starts in the output
    bool directiveRead_ = false;
    bool vectors_;         // the SSE2 steps
    bool packed_ = false;  // the SSSE3 copies as well
    // The next literal's placeholder, "str" and its number's digits.
    std::array<char16_t, 24> placeholder_ = {u's', u't', u'r', u'0'};
    size_t placeholderSize_ = 4;
};

// The structure characters of the clean text, two words for each 64 units: the commas,
// which are most of them and only end tokens, and the ( ) ; { } that steer the walk.
struct StructureWord {
    uint64_t commas = 0;
    uint64_t others = 0;
};

StructureWord StructureWordPlain(const char16_t* s, size_t count) {
    StructureWord word;
    for (size_t i = 0; i < count; ++i) {
        const char16_t c = s[i];
        if (c == u',') word.commas |= uint64_t(1) << i;
        if (c == u'(' || c == u')' || c == u';' || c == u'{' || c == u'}') word.others |= uint64_t(1) << i;
    }
    return word;
}

#ifdef SILTA_TOKENIZE_X86
void StructureWordsNarrow(const char16_t* s, size_t words, StructureWord* out) {
    const __m128i comma = _mm_set1_epi8(','), close = _mm_set1_epi8(')'), semicolon = _mm_set1_epi8(';');
    const __m128i blockClose = _mm_set1_epi8('}'), one = _mm_set1_epi8(1), noBit6 = _mm_set1_epi8(~0x40);
    // Units from 0x100 saturate to 0xFF, which is none of them.
    auto sixteen = [&](const char16_t* p, unsigned shift, StructureWord& word) {
        const __m128i bytes = _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)));
        // "(" and ")" differ in their lowest bit only, ";" and "{" in bit 6.
        const __m128i hit = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(bytes, one), close),
                         _mm_cmpeq_epi8(_mm_and_si128(bytes, noBit6), semicolon)),
            _mm_cmpeq_epi8(bytes, blockClose));
        word.commas |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, comma)))) << shift;
        word.others |= uint64_t(uint32_t(_mm_movemask_epi8(hit))) << shift;
    };
    for (size_t w = 0; w < words; ++w, s += 64) {
        StructureWord word;
        sixteen(s, 0, word);
        sixteen(s + 16, 16, word);
        sixteen(s + 32, 32, word);
        sixteen(s + 48, 48, word);
        out[w] = word;
    }
}
#endif

// The structure characters among any 56 units of the clean text, from words found a
// chunk at a time with the steps the read takes.
class StructureWords {
public:
    static constexpr size_t kUnits = 64;   // of a word
    static constexpr size_t kWindow = 56;  // units From reads

    StructureWords(const char16_t* s, size_t n, VectorSteps steps) : s_(s), n_(n), steps_(steps) {}

    // Those of the 56 units from `at` (none past the end); `at` only grows from call to
    // call. Bits from 56 on are those of the units there, or 0.
    SILTA_INLINE StructureWord From(size_t at) {
        if (at >= end_) [[unlikely]] Fill(at / kUnits);
        const size_t byte = at / 8 - firstByte_;
        const unsigned shift = unsigned(at % 8);
        return {Window(commas_, byte) >> shift, Window(others_, byte) >> shift};
    }

private:
    // The 64 bits from bit 8 * `byte` of `words` on.
    static uint64_t Window(const uint64_t* words, size_t byte) {
        if constexpr (std::endian::native == std::endian::little) {
            uint64_t bits;
            std::memcpy(&bits, reinterpret_cast<const unsigned char*>(words) + byte, sizeof(bits));
            return bits;
        }
        const unsigned shift = unsigned(byte % 8) * 8;
        const uint64_t low = words[byte / 8] >> shift;
        return shift ? low | words[byte / 8 + 1] << (64 - shift) : low;
    }

    // The chunk from word `first` on, with one word of the next chunk behind it.
    [[gnu::noinline]] void Fill(size_t first) {
        firstByte_ = first * (kUnits / 8);
        end_ = (first + kChunk) * kUnits;
        StructureWord words[kChunk + 1];
        const size_t from = std::min(n_, first * kUnits);
        const size_t whole = std::min(kChunk + 1, (n_ - from) / kUnits);
        switch (steps_) {
#ifdef SILTA_TOKENIZE_X86
            case VectorSteps::kNarrow:
                StructureWordsNarrow(s_ + from, whole, words);
                break;
#endif
            default:
                for (size_t w = 0; w < whole; ++w) words[w] = StructureWordPlain(s_ + from + w * kUnits, kUnits);
        }
        if (whole <= kChunk) words[whole] = StructureWordPlain(s_ + from + whole * kUnits, n_ - from - whole * kUnits);
        for (size_t w = 0; w <= kChunk; ++w) {
            commas_[w] = w <= whole ? words[w].commas : 0;
            others_[w] = w <= whole ? words[w].others : 0;
        }
    }

    static constexpr size_t kChunk = 64;  // words found at once
    const char16_t* s_;
    size_t n_;
    VectorSteps steps_;
    size_t firstByte_ = 0;  // of the first word in the arrays
    size_t end_ = 0;        // the unit where the chunk's words end, but for the one behind them
    uint64_t commas_[kChunk + 1];
    uint64_t others_[kChunk + 1];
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
    Cleaner cleaner(body, std::move(out.text_), out.textCapacity_, std::move(out.literals_), out.literalsCapacity_,
                    std::move(out.literalSpans_), out.literalSpanCapacity_, steps);
    const bool clean = cleaner.Run();
    out.text_ = std::move(cleaner.out_);
    out.textCapacity_ = cleaner.capacity_;
    out.literals_ = std::move(cleaner.pool_);
    out.literalsCapacity_ = cleaner.poolCapacity_;
    out.literalSpans_ = std::move(cleaner.spans_);
    out.literalSpanCapacity_ = cleaner.spanCapacity_;
    if (!clean) return false;
    version = cleaner.version_;
    // The walk finds the placeholders in order up to one behind the text.
    out.literalSpans_[cleaner.spanCount_] = {kNone, kNone, 0, 0};
    ScriptTokenizer tokenizer(out, cleaner.size_, cleaner.spanCount_, steps);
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
