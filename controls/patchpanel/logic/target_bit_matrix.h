#pragma once
// The enable matrix: one bit per (row, global column), 1 when the cell can be drawn and
// selected. Cells outside the matrix count as enabled.

#include <cstdint>
#include <memory>

namespace silta::patchpanel {

class TargetBitMatrix {
public:
    // Larger matrices are refused rather than attempted: no panel comes near it.
    static constexpr std::uint64_t kMaxWords = std::uint64_t{1} << 28;

    // Resizes to `rows` rows of `columns` columns. With `keep` the bits stay at their
    // (row, global column); otherwise every bit becomes 1. New cells are always 1. On a
    // size that cannot be allocated the matrix stays as it was and the result is false.
    [[nodiscard]] bool Resize(std::int64_t columns, std::int64_t rows, bool keep);
    // Whether a matrix of that size is taken on at all (checked before anything is built).
    [[nodiscard]] static bool Fits(std::int64_t columns, std::int64_t rows);

    [[nodiscard]] bool IsEnabled(std::int64_t row, std::int64_t column) const;
    [[nodiscard]] bool Contains(std::int64_t row, std::int64_t column) const;
    // Clears one bit; false when the cell lies outside the matrix.
    [[nodiscard]] bool Disable(std::int64_t row, std::int64_t column);

    [[nodiscard]] std::uint32_t Rows() const { return rows_; }
    [[nodiscard]] std::uint32_t WordsPerRow() const { return wordsPerRow_; }
    [[nodiscard]] std::uint64_t Capacity() const { return capacity_; }

private:
    void SetTailBits(std::int64_t columns);

    std::uint64_t capacity_ = 0;
    std::uint32_t rows_ = 0;
    std::uint32_t wordsPerRow_ = 0;
    std::unique_ptr<std::uint32_t[]> words_;
};

}  // namespace silta::patchpanel
