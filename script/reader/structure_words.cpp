// The structure words a chunk at a time: sixteen units a vector step, or a unit at a time.
#include "script/reader/structure_words.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace silta::script_tokenizing {

// `count` is at most 64, as a wider shift is undefined; 0 gives an empty word.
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
        // The pack takes units as signed: those from 0x8000 become 0, which matches no structure
        // character either.
        const __m128i bytes = _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8)));
        // "(" and ")" differ in their lowest bit only, ";" and "{" in bit 6.
        const __m128i hit = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(bytes, one), close),
                         _mm_cmpeq_epi8(_mm_and_si128(bytes, noBit6), semicolon)),
            _mm_cmpeq_epi8(bytes, blockClose));
        word.commas |= uint64_t(uint32_t(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, comma)))) << shift;
        // The shift puts each group of sixteen in its place: unit 3 of the third group is bit 35.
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

// For a unit at 5000, From asks for word 78: firstByte_ becomes 624 and end_ 9088, and the window
// starts at byte 625 - 624 = 1.
void StructureWords::Fill(size_t first) {
    firstByte_ = first * (kUnits / 8);
    end_ = (first + kChunk) * kUnits;
    StructureWord words[kChunk + 1];
    const size_t from = std::min(n_, first * kUnits);
    // The extra word is needed because a window that starts late in the chunk's last word runs on
    // into the next one.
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
    // The tail of under 64 units takes the plain loop, so the vector loads stay inside the text.
    // With 130 units and `first` 0, two words are whole and words[2] covers the last 2 units.
    if (whole <= kChunk) words[whole] = StructureWordPlain(s_ + from + whole * kUnits, n_ - from - whole * kUnits);
    for (size_t w = 0; w <= kChunk; ++w) {
        // Words behind the text are set to 0, so no bits of an earlier chunk remain there.
        commas_[w] = w <= whole ? words[w].commas : 0;
        others_[w] = w <= whole ? words[w].others : 0;
    }
}

}  // namespace silta::script_tokenizing
