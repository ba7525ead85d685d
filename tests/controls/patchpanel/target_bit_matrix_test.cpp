// The enable matrix against a reference map of (row, global column) under random changes of
// the dimensions and column counts, and its refusal of sizes it cannot hold.
#include "controls/patchpanel/logic/patch_panel_model.h"
#include "controls/patchpanel/logic/target_bit_matrix.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <utility>

namespace silta::patchpanel {
namespace {

// The disabled cells by (row, global column); every other cell is enabled.
using Reference = std::set<std::pair<std::int64_t, std::int64_t>>;

void ExpectSame(const PatchPanelModel& m, const Reference& disabled) {
    for (std::int32_t r = 0; r < m.RowCount(); ++r)
        for (std::int32_t f = 0; f < m.FieldCount(); ++f)
            for (std::int32_t c = 0; c < m.Fields()[f].columns; ++c)
                ASSERT_EQ(m.CellEnabled(r, f, c), !disabled.count({r, m.GetGlobalColumn(f, c)}))
                    << "row " << r << " field " << f << " column " << c;
}

TEST(TargetBitMatrix, FollowsAReferenceMapUnderRandomChanges) {
    std::mt19937 random(20261214);
    for (int run = 0; run < 40; ++run) {
        PatchPanelModel m;
        Reference disabled;
        for (int step = 0; step < 60; ++step) {
            const int action = static_cast<int>(random() % 10);
            if (action == 0) {
                const auto rows = static_cast<std::int32_t>(random() % 40);
                const auto fields = static_cast<std::int32_t>(random() % 5);
                ASSERT_TRUE(m.SetDimensions(rows, fields));
                disabled.clear();
            } else if (action < 4 && m.FieldCount() > 0) {
                // Shrinking and growing a field shifts the global columns after it.
                const auto f = static_cast<std::int32_t>(random() % m.FieldCount());
                const auto columns = static_cast<std::int32_t>(random() % 80);
                const std::int64_t shift = columns - m.Fields()[f].columns;
                const std::int64_t oldTotal = m.ColumnCount();
                ASSERT_TRUE(m.SetFieldColumns(f, columns));
                // Bits stay at their global column: those past the new total are gone.
                Reference kept;
                for (const auto& [r, g] : disabled)
                    if (g < oldTotal + shift) kept.insert({r, g});
                disabled.swap(kept);
            } else if (m.ColumnCount() > 0 && m.RowCount() > 0) {
                const auto r = static_cast<std::int32_t>(random() % m.RowCount());
                const std::int64_t g = random() % m.ColumnCount();
                const std::int32_t f = m.FieldOfGlobalColumn(g);
                ASSERT_TRUE(m.SetTargetDisabled(r, f, static_cast<std::int32_t>(g - m.GetGlobalColumn(f, 0))));
                disabled.insert({r, g});
            }
            ASSERT_NO_FATAL_FAILURE(ExpectSame(m, disabled)) << "run " << run << " step " << step;
        }
    }
}

TEST(TargetBitMatrix, WideningInPlaceKeepsOldBitsAndEnablesNewOnes) {
    TargetBitMatrix matrix;
    // A large configuration first leaves the capacity for the rest.
    ASSERT_TRUE(matrix.Resize(200, 20, false));
    const std::uint64_t capacity = matrix.Capacity();
    ASSERT_TRUE(matrix.Resize(40, 6, false));
    ASSERT_TRUE(matrix.Disable(0, 0));
    ASSERT_TRUE(matrix.Disable(5, 39));
    ASSERT_TRUE(matrix.Disable(3, 33));
    ASSERT_TRUE(matrix.Resize(35, 6, true));  // drops columns 35 to 39
    ASSERT_TRUE(matrix.Resize(100, 9, true));
    EXPECT_EQ(matrix.Capacity(), capacity);
    for (std::int64_t r = 0; r < 9; ++r) {
        for (std::int64_t g = 0; g < 100; ++g) {
            const bool off = (r == 0 && g == 0) || (r == 3 && g == 33);
            EXPECT_EQ(matrix.IsEnabled(r, g), !off) << r << "," << g;
        }
    }
    // Narrowing in place moves the kept rows down to their new starts.
    ASSERT_TRUE(matrix.Resize(34, 9, true));
    EXPECT_FALSE(matrix.IsEnabled(0, 0));
    EXPECT_FALSE(matrix.IsEnabled(3, 33));
    EXPECT_TRUE(matrix.IsEnabled(4, 0));
}

TEST(TargetBitMatrix, CellsOutsideCountAsEnabledAndCannotBeDisabled) {
    TargetBitMatrix matrix;
    ASSERT_TRUE(matrix.Resize(32, 2, false));
    EXPECT_TRUE(matrix.IsEnabled(2, 0));
    EXPECT_TRUE(matrix.IsEnabled(0, 32));
    EXPECT_FALSE(matrix.Disable(2, 0));
    EXPECT_FALSE(matrix.Disable(0, 32));
    EXPECT_FALSE(matrix.Disable(-1, 0));
}

TEST(TargetBitMatrix, SizesPast32BitsAreRefusedAndLeaveTheMatrixAsItWas) {
    TargetBitMatrix matrix;
    ASSERT_TRUE(matrix.Resize(64, 4, false));
    ASSERT_TRUE(matrix.Disable(1, 40));
    // 2^27 rows of 32 words: 2^32 words, which a 32-bit product wraps to 0.
    EXPECT_FALSE(matrix.Resize(1024, std::int64_t{1} << 27, true));
    EXPECT_FALSE(matrix.Resize(std::int64_t{1} << 31, std::int64_t{1} << 31, false));
    EXPECT_EQ(matrix.Rows(), 4u);
    EXPECT_EQ(matrix.WordsPerRow(), 2u);
    EXPECT_FALSE(matrix.IsEnabled(1, 40));
}

}  // namespace
}  // namespace silta::patchpanel
