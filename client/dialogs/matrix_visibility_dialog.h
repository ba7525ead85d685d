#pragma once
// "Matrix visibilty": which devices each device's routing matrix shows, as a 24 x 24
// grid of boxes with "All" buttons per row and column and "Default".

#include <QDialog>

#include <array>

#include "client/core/dialogs/matrix_visibility_grid.h"

class QCheckBox;
class QPushButton;

namespace silta {

class CSiltaNetwork;

class CSiltaMapConfigDlg : public QDialog {
    Q_OBJECT

public:
    // Reads the network under its lock.
    explicit CSiltaMapConfigDlg(CSiltaNetwork& network, QWidget* parent = nullptr);

    // After OK: the masks changed.
    bool Changed() const { return changed_; }

    QCheckBox& Box(int row, int column) { return *boxes_[size_t(row)][size_t(column)]; }
    QPushButton& RowAll(int row) { return *rowAll_[size_t(row)]; }
    QPushButton& ColumnAll(int column) { return *columnAll_[size_t(column)]; }
    QPushButton& DefaultButton() { return *default_; }

    void accept() override;

private:
    void TakeBoxes();
    void ShowBoxes();

    CSiltaNetwork& network_;
    CSiltaVisibilityGrid grid_;
    bool changed_ = false;
    std::array<std::array<QCheckBox*, CSiltaVisibilityGrid::kSize>, CSiltaVisibilityGrid::kSize> boxes_{};
    std::array<QPushButton*, CSiltaVisibilityGrid::kSize> rowAll_{};
    std::array<QPushButton*, CSiltaVisibilityGrid::kSize> columnAll_{};
    QPushButton* default_ = nullptr;
};

}  // namespace silta
