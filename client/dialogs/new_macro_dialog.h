#pragma once
// "New Macro" / "Macro properties": the button, name and force option of a recorded macro,
// with its commands as a summary list. Resizable; placement and column widths in
// "MacroPropertiesDialog".

#include <QDialog>

#include <memory>
#include <vector>

#include "client/core/dialogs/new_macro_rules.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace silta {

class CCmd;
class CSiltaListCtrl;
class CSiltaNetwork;
class ISiltaPrompt;
class SettingsStore;

class CSiltaNewMacroDlg : public QDialog {
    Q_OBJECT

public:
    // `commands` and `context` may be none; `profile` may be none.
    CSiltaNewMacroDlg(const NewMacroSlots& macroSlots, uint32_t initial, bool propertiesMode,
                      const std::vector<std::shared_ptr<CCmd>>* commands, const CSiltaNetwork* context,
                      ISiltaPrompt& prompt, SettingsStore* profile, QWidget* parent = nullptr);

    uint32_t SelectedButton() const;
    std::u16string Name() const;
    bool Force() const;

    QComboBox& ButtonList() { return *button_; }
    QLineEdit& NameEdit() { return *name_; }
    QCheckBox& ForceBox() { return *force_; }
    CSiltaListCtrl& Summary() { return *summary_; }

    void accept() override;
    void done(int result) override;

private:
    void ShowSlot(uint32_t button);

    NewMacroSlots slots_;
    uint32_t initial_;
    bool propertiesMode_;
    bool nameEdited_ = false;
    // Set while a slot's name is shown: that is no edit of the name.
    bool updating_ = false;
    ISiltaPrompt& prompt_;
    SettingsStore* profile_;
    QComboBox* button_;
    QLineEdit* name_;
    QCheckBox* force_;
    CSiltaListCtrl* summary_;
};

}  // namespace silta
