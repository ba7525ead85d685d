#pragma once
// The first pass's building blocks for its 16-byte steps: a search for any of four units,
// the shuffles that pack kept 16-bit lanes, and which backslashes of a mask escape. The
// search gives the plain loop's answer (the first match); the others only shape masks.

#include <cstddef>
#include <cstdint>

#include "script/reader/tokenize_steps.h"

#ifdef SILTA_TOKENIZE_X86
#include <immintrin.h>
#endif

namespace silta::script_tokenizing {

// Index of the first of a, b, c, d in s[from, n), or n.
inline size_t FindAny(const char16_t* s, size_t from, size_t n, char16_t a, char16_t b, char16_t c, char16_t d,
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

}  // namespace silta::script_tokenizing
