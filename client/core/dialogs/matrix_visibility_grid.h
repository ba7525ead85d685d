#pragma once
// The matrix visibility dialog's 24 x 24 boxes without the window: row i, column j shows
// slot j in slot i's routing matrix.

#include <array>
#include <cstddef>
#include <cstdint>

namespace silta {

class CSiltaNetwork;

class CSiltaVisibilityGrid {
public:
    static constexpr int kSize = 24;

    // Reads the masks and which slots hold a device; the caller holds the lock.
    explicit CSiltaVisibilityGrid(const CSiltaNetwork& network);

    bool Checked(int row, int column) const { return (boxes_[size_t(row)] >> column & 1u) != 0; }
    void SetChecked(int row, int column, bool on);
    // A box works when both slots hold a device; so does an "All" button with such a box.
    bool Enabled(int row, int column) const { return present_[size_t(row)] && present_[size_t(column)]; }
    bool RowAllEnabled(int row) const;
    bool ColumnAllEnabled(int column) const;

    // Every enabled box checked: all 24 cleared, else all 24 checked; disabled ones too.
    void RowAll(int row);
    void ColumnAll(int column);
    // Everything but the diagonal.
    void Default();
    // Writes the differing bits into the network's masks; true when any changed. The
    // caller holds the lock.
    bool Apply(CSiltaNetwork& network) const;

private:
    std::array<uint32_t, kSize> boxes_{};
    std::array<bool, kSize> present_{};
};

}  // namespace silta
