#pragma once
// "Reset": clears names, gains, PAD, phantom power and routing of chosen devices in the
// offline configuration, one row of boxes per device ID.

#include <QDialog>

#include <array>

#include "client/core/dialogs/reset_rules.h"

class QCheckBox;
class QComboBox;
class QPushButton;

namespace silta {

class CSiltaNetwork;
class ISiltaPrompt;

class CSiltaResetDlg : public QDialog {
    Q_OBJECT

public:
    CSiltaResetDlg(CSiltaNetwork& network, ISiltaPrompt& prompt, QWidget* parent = nullptr);

    QCheckBox& Box(int slot, ResetColumn column) { return *boxes_[size_t(slot)][size_t(column)]; }
    QPushButton& RowAll(int slot) { return *rowAll_[size_t(slot)]; }
    QPushButton& ColumnAll(ResetColumn column) { return *columnAll_[size_t(column)]; }

    // Asks first; No keeps the dialog open.
    void accept() override;

private:
    void TakeBoxes();
    void ShowBoxes();

    CSiltaNetwork& network_;
    ISiltaPrompt& prompt_;
    CSiltaResetChoice choice_;
    std::array<std::array<QCheckBox*, kResetColumnCount>, CSiltaResetChoice::kSlots> boxes_{};
    std::array<QPushButton*, CSiltaResetChoice::kSlots> rowAll_{};
    std::array<QPushButton*, kResetColumnCount> columnAll_{};
};

// "Set size": the graphics size, from the same list as the main toolbar's selector.
class CSiltaSetSizeDlg : public QDialog {
    Q_OBJECT

public:
    // `items` the toolbar list's texts; `current` its selection.
    CSiltaSetSizeDlg(const QStringList& items, int current, QWidget* parent = nullptr);

    int Chosen() const;
    QComboBox& SizeList() { return *list_; }

private:
    QComboBox* list_;
};

}  // namespace silta
