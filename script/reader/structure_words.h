#pragma once
// The structure characters of the clean text as bit masks, for the second pass to find
// its tokens by: two 64-bit words for each 64 units, the commas and the ( ) ; { }. The
// 16-byte steps classify each unit saturated to a byte, where units from 0x100 become
// 0xFF, which is none of them: their words are the plain loop's, bit for bit.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "script/reader/tokenize_steps.h"

namespace silta::script_tokenizing {

// The structure characters of the clean text, two words for each 64 units: the commas,
// which are most of them and only end tokens, and the ( ) ; { } that steer the walk.
struct StructureWord {
    uint64_t commas = 0;
    uint64_t others = 0;
};

// The structure characters among any 56 units of the clean text, from words found a
// chunk at a time with the steps the read takes.
class StructureWords {
public:
    static constexpr size_t kUnits = 64;   // of a word
    static constexpr size_t kWindow = 56;  // units From reads

    StructureWords(const char16_t* s, size_t n, VectorSteps steps) : s_(s), n_(n), steps_(steps) {}

    // Those of the 56 units from `at` (none past the end); `at` only grows from call to
    // call. Bits from 56 on are those of the units there, or 0.
    [[gnu::always_inline]] StructureWord From(size_t at) {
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
    [[gnu::noinline]] void Fill(size_t first);

    static constexpr size_t kChunk = 64;  // words found at once
    const char16_t* s_;
    size_t n_;
    VectorSteps steps_;
    size_t firstByte_ = 0;  // of the first word in the arrays
    size_t end_ = 0;        // the unit where the chunk's words end, but for the one behind them
    uint64_t commas_[kChunk + 1];
    uint64_t others_[kChunk + 1];
};

}  // namespace silta::script_tokenizing
