/*
 * Checks a grid of checkboxes laid over the 24 visibility masks of a network. Each test builds the
 * grid from a network with two devices, toggles boxes through the row, column or default command,
 * and reads them back. Edits reach the masks through Apply, which returns true when it changed
 * something.
 */
#include "client/core/dialogs/matrix_visibility_grid.h"

#include <gtest/gtest.h>

#include "model/network/network.h"

namespace silta {
namespace {

// Devices in slots 0 and 2 only, every mask as a new network has it.
class VisibilityGridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(network.SetDevice(0, 0));
        ASSERT_TRUE(network.SetDevice(0, 2));
        // Each mask starts with its own bit clear: mask 2 is 0xFFFFFB.
        for (int i = 0; i < 24; ++i) network.matrixVisibility[size_t(i)] = 0xFFFFFFu & ~(1u << i);
    }
    CSiltaNetwork network;
};

TEST_F(VisibilityGridFixture, BoxesWorkWhereBothSlotsHoldADevice) {
    const CSiltaVisibilityGrid grid(network);
    EXPECT_TRUE(grid.Enabled(0, 0));
    EXPECT_TRUE(grid.Enabled(0, 2));
    EXPECT_FALSE(grid.Enabled(0, 1));
    EXPECT_FALSE(grid.Enabled(1, 0));
    EXPECT_TRUE(grid.RowAllEnabled(2));
    EXPECT_FALSE(grid.RowAllEnabled(1));
    EXPECT_FALSE(grid.ColumnAllEnabled(5));
}

TEST_F(VisibilityGridFixture, RowAllClearsDisabledBoxesToo) {
    CSiltaVisibilityGrid grid(network);
    // Box (0,0) was the one enabled box of the row still clear. With it set, RowAll finds both
    // checked and so clears.
    grid.SetChecked(0, 0, true);  // both enabled boxes of row 0 checked
    grid.RowAll(0);
    for (int j = 0; j < 24; ++j) EXPECT_FALSE(grid.Checked(0, j)) << j;
    ASSERT_TRUE(grid.Apply(network));
    EXPECT_EQ(network.matrixVisibility[0], 0u);  // the absent slots' bits went too
    grid.RowAll(0);
    for (int j = 0; j < 24; ++j) EXPECT_TRUE(grid.Checked(0, j)) << j;
}

TEST_F(VisibilityGridFixture, ColumnAllChecksWhenOneEnabledBoxIsClear) {
    CSiltaVisibilityGrid grid(network);
    grid.ColumnAll(2);  // (2,2) is clear
    for (int i = 0; i < 24; ++i) EXPECT_TRUE(grid.Checked(i, 2)) << i;
}

TEST_F(VisibilityGridFixture, DefaultOnAFreshNetworkChangesNothing) {
    CSiltaVisibilityGrid grid(network);
    grid.Default();
    EXPECT_FALSE(grid.Apply(network));
    // Row 3 has no device, yet its box is still written.
    grid.SetChecked(3, 3, true);
    EXPECT_TRUE(grid.Apply(network));
    EXPECT_NE(network.matrixVisibility[3] & (1u << 3), 0u);
}

}  // namespace
}  // namespace silta
