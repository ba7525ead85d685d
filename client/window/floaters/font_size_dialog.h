#pragma once
// "Font size": an editable list of the usual sizes; the size typed or chosen must lie in
// 1..256, otherwise OK says so and keeps the dialog open.

#include <QDialog>

#include <optional>

class QComboBox;

namespace silta {

class ISiltaPrompt;

inline constexpr char16_t kFontSizeRangeMessage[] = u"Please enter an integer between 1 and 256.";

class CSiltaFontSizeDlg final : public QDialog {
    Q_OBJECT
public:
    CSiltaFontSizeDlg(int size, ISiltaPrompt& prompt, QWidget* parent = nullptr);
    // The size in the box; none while it is not a number in 1..256.
    std::optional<int> FontSize() const;
    QComboBox& Combo() const { return *combo_; }

    void accept() override;

private:
    ISiltaPrompt& prompt_;
    QComboBox* combo_;
};

}  // namespace silta
