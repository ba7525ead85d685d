/*
 * Keeps the enable bits row after row in one block of 32-bit words, each row starting on a word of
 * its own. Resize reuses the block while it is large enough, moving rows in place when their word
 * count changes, and the accessors find a bit from the current words per row. Storage never
 * shrinks, so words beyond the current size can hold old bits until they are filled again.
 */
#include "controls/patchpanel/logic/target_bit_matrix.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace silta::patchpanel {

namespace {

constexpr std::uint32_t kAllOnes = 0xFFFFFFFFu;

void FillOnes(std::uint32_t* words, std::uint64_t count) {
    std::fill(words, words + count, kAllOnes);
}

}  // namespace

namespace {

// Rounds up to whole words: 64 columns take 2 words, 65 take 3.
std::uint64_t WordsPerRowFor(std::int64_t columns) {
    return static_cast<std::uint64_t>(columns) / 32 + (columns % 32 != 0 ? 1 : 0);
}

}  // namespace

bool TargetBitMatrix::Fits(std::int64_t columns, std::int64_t rows) {
    if (columns < 0 || rows < 0 || rows > UINT32_MAX) {
        return false;
    }
    // In 64 bits: rows times words per row passes 32 bits long before memory runs out.
    const std::uint64_t W = WordsPerRowFor(columns);
    // Testing W first keeps the product from overflowing: rows stay below 2^32 and W at or below
    // 2^28, so it stays below 2^60.
    return W <= kMaxWords && static_cast<std::uint64_t>(rows) * W <= kMaxWords;
}

bool TargetBitMatrix::Resize(std::int64_t columns, std::int64_t rows, bool keep) {
    if (!Fits(columns, rows)) {
        return false;
    }
    const std::uint64_t newW = WordsPerRowFor(columns);
    const std::uint64_t needed = static_cast<std::uint64_t>(rows) * newW;
    const std::uint32_t oldRows = rows_;
    const std::uint32_t oldW = wordsPerRow_;
    const std::uint32_t W = static_cast<std::uint32_t>(newW);
    const std::uint32_t R = static_cast<std::uint32_t>(rows);
    const std::uint32_t keptRows = std::min(oldRows, R);
    const std::uint32_t keptW = std::min(oldW, W);

    // No member changes until the allocation has succeeded, which is what leaves the old matrix
    // intact on failure.
    if (needed > capacity_) {
        std::unique_ptr<std::uint32_t[]> fresh(new (std::nothrow) std::uint32_t[needed]);
        if (!fresh) {
            return false;
        }
        FillOnes(fresh.get(), needed);
        if (keep && keptW > 0) {
            for (std::uint32_t r = 0; r < keptRows; ++r) {
                std::memcpy(fresh.get() + std::uint64_t{r} * W, words_.get() + std::uint64_t{r} * oldW,
                            keptW * sizeof(std::uint32_t));
            }
        }
        words_ = std::move(fresh);
        capacity_ = needed;
    } else if (!keep) {
        FillOnes(words_.get(), capacity_);
    } else if (W > 0) {
        std::uint32_t* base = words_.get();
        if (W > oldW) {
            // Row starts move up: go from the last row down so no source is overwritten first.
            for (std::uint32_t r = keptRows; r-- > 0;) {
                // From 1 to 2 words per row, row 1 moves from word 1 to word 2 before row 0's new
                // second word is filled at word 1.
                std::memmove(base + std::uint64_t{r} * W, base + std::uint64_t{r} * oldW, keptW * sizeof(std::uint32_t));
                FillOnes(base + std::uint64_t{r} * W + oldW, W - oldW);
            }
        } else if (W < oldW) {
            // Narrower rows move down, so here the first row has to go first.
            for (std::uint32_t r = 0; r < keptRows; ++r) {
                std::memmove(base + std::uint64_t{r} * W, base + std::uint64_t{r} * oldW, keptW * sizeof(std::uint32_t));
            }
        }
        // These words may still hold cleared bits from an earlier, larger size.
        if (R > keptRows) {
            FillOnes(base + std::uint64_t{keptRows} * W, std::uint64_t{R - keptRows} * W);
        }
    }
    rows_ = R;
    wordsPerRow_ = W;
    SetTailBits(columns);
    return true;
}

// Bits past the last column read as enabled when the columns grow again inside the same
// word: a column that comes back is a new cell, not the one disabled before.
void TargetBitMatrix::SetTailBits(std::int64_t columns) {
    const auto used = static_cast<std::uint32_t>(columns % 32);
    if (used == 0 || wordsPerRow_ == 0) {
        return;
    }
    // With 35 columns, used is 3 and the tail is 0xFFFFFFF8. A shift by 0 would set the whole
    // word, hence the early return for full words.
    const std::uint32_t tail = kAllOnes << used;
    for (std::uint32_t r = 0; r < rows_; ++r) {
        words_[std::uint64_t{r} * wordsPerRow_ + wordsPerRow_ - 1] |= tail;
    }
}

bool TargetBitMatrix::Contains(std::int64_t row, std::int64_t column) const {
    // The sign test on the column is needed because -5 / 32 is 0 and would pass as the first word.
    return row >= 0 && column >= 0 && row < std::int64_t{rows_} && column / 32 < std::int64_t{wordsPerRow_};
}

bool TargetBitMatrix::IsEnabled(std::int64_t row, std::int64_t column) const {
    if (!Contains(row, column)) {
        return true;
    }
    // With 2 words per row, row 1 and column 35 read bit 3 of word 3.
    const std::uint32_t word = words_[static_cast<std::uint64_t>(row) * wordsPerRow_ + static_cast<std::uint64_t>(column / 32)];
    return ((word >> (column % 32)) & 1u) != 0;
}

bool TargetBitMatrix::Disable(std::int64_t row, std::int64_t column) {
    if (!Contains(row, column)) {
        return false;
    }
    words_[static_cast<std::uint64_t>(row) * wordsPerRow_ + static_cast<std::uint64_t>(column / 32)] &=
        ~(1u << (column % 32));
    return true;
}

}  // namespace silta::patchpanel
