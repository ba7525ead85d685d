#pragma once
// "Font size": an editable list of the usual sizes; the size typed or chosen must lie in
// 1..256, otherwise OK keeps the dialog open.

#include <QDialog>

#include <optional>

class QComboBox;

namespace silta {

class CSiltaFontSizeDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CSiltaFontSizeDlg(int size, QWidget* parent = nullptr);
    // The size in the box; none while it is not a number in 1..256.
    std::optional<int> FontSize() const;
    QComboBox& Combo() const { return *combo_; }

    void accept() override;

private:
    QComboBox* combo_;
};

}  // namespace silta
