// The first pass of TokenizeScript, over the text behind the byte-order mark: drops
// comments and blanks, folds letter case, moves literal contents (unescaped) into one pool
// and leaves "str<n>" in their place, and reads the version directive. With the 16-byte
// steps, runs of ordinary units are classified, folded and packed without their blanks
// sixteen at a time, and literals unescaped from masks of their quotation marks and
// backslashes. A step keeps the plain loops' result: it stops at the first unit that needs
// a look of its own ("/", a quotation mark, "#", U+0000, the mark, any unit from 0x8000),
// and its whole-vector stores stay in the buffers, since neither the clean text nor the
// pool runs ahead of the input and both have room behind it.
#include "script/reader/script_cleaner.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "script/reader/script_version.h"
#include "script/reader/unit_masks.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace silta::script_tokenizing {

constexpr char16_t kQuote = u'"';
constexpr char16_t kBackslash = u'\\';

#ifdef SILTA_TOKENIZE_X86
// The copies that pack units by a byte shuffle, and count them.
bool HasPackInstructions() {
    static const bool has = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    return has;
}
#endif

inline char16_t FoldCase(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }
inline bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// The first pass, over the text behind the byte-order mark. A U+0000 ends the text and a
// second mark fails it, wherever they stand (comments and literals included).
class Cleaner {
public:
    using LiteralSpan = TokenizedScript::LiteralSpan;
    using Spans = std::unique_ptr<LiteralSpan[], TokenizedScript::FreeStorage>;

    // Takes the buffers of `out`, reused where they hold the text with room to spare.
    Cleaner(std::u16string_view body, TokenizedScript& out, VectorSteps steps)
        : out_(std::move(out.text_)), pool_(std::move(out.literals_)), spans_(std::move(out.literalSpans_)),
          spanCapacity_(out.literalSpanCapacity_), capacity_(out.textCapacity_), poolCapacity_(out.literalsCapacity_),
          in_(body.data()), n_(body.size()), vectors_(steps != VectorSteps::kNone) {
#ifdef SILTA_TOKENIZE_X86
        packed_ = vectors_ && HasPackInstructions();
#endif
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

    // Cleans `body` into the buffers of `out`, kept for its next read; the literals' spans
    // end with one that stands behind the text.
    [[nodiscard]] static bool Clean(std::u16string_view body, VectorSteps steps, TokenizedScript& out,
                                    CleanText& clean) {
        Cleaner cleaner(body, out, steps);
        const bool read = cleaner.Run();
        out.text_ = std::move(cleaner.out_);
        out.textCapacity_ = cleaner.capacity_;
        out.literals_ = std::move(cleaner.pool_);
        out.literalsCapacity_ = cleaner.poolCapacity_;
        out.literalSpans_ = std::move(cleaner.spans_);
        out.literalSpanCapacity_ = cleaner.spanCapacity_;
        if (!read) return false;
        out.literalSpans_[cleaner.spanCount_] = {kNone, kNone, 0, 0};
        clean = {cleaner.size_, cleaner.spanCount_, cleaner.version_};
        return true;
    }

private:
    std::unique_ptr<char16_t[]> out_;  // the clean text
    size_t size_ = 0;
    std::unique_ptr<char16_t[]> pool_;  // literal contents
    size_t poolSize_ = 0;
    Spans spans_;  // one for each literal, and room for one more behind them
    size_t spanCount_ = 0;
    size_t spanCapacity_;
    uint32_t version_ = kDefaultScriptVersion;
    size_t capacity_;
    size_t poolCapacity_;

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
    [[gnu::always_inline]] bool FinishLiteral(LiteralRead read, size_t from, size_t end) {
        if (read == LiteralRead::kOpen) read = CopyLiteral(from, end);
        if (read == LiteralRead::kFailed) return false;
        EndLiteral(from, end);
        return true;
    }

    // The literal read up to `from` in the input and `end` in the pool: its span, and its
    // placeholder "str<n>" in the clean text, n counting from 0 in decimal. The members
    // are read before the stores, which may alias them.
    [[gnu::always_inline]] void EndLiteral(size_t from, size_t end) {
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

bool CleanScript(std::u16string_view body, VectorSteps steps, TokenizedScript& out, CleanText& clean) {
    return Cleaner::Clean(body, steps, out, clean);
}

}  // namespace silta::script_tokenizing
