#pragma once
// "Options": the client's own options. The dialog edits CSiltaOptionsDialogFields; the
// caller copies them from and to the options record. "Clear" forgets the active
// document's remembered device, on OK only.

#include <QDialog>

#include <functional>
#include <map>
#include <optional>

#include "client/core/dialogs/options_dialog_fields.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace silta {

class ISiltaPrompt;

class CSiltaOptionsDlg : public QDialog {
    Q_OBJECT
public:
    // `rememberedDevice`: the active document's remembered device as shown ("None" when
    // it has none); none without an active document.
    CSiltaOptionsDlg(const CSiltaOptionsDialogFields& fields, const CSiltaOptionsLocks& locks,
                     std::optional<std::u16string> rememberedDevice, ISiltaPrompt& prompt, QWidget* parent = nullptr);

    const CSiltaOptionsDialogFields& Fields() const { return fields_; }
    // "Clear" was pressed.
    bool ForgetDevice() const { return forgetDevice_; }
    // The box of a GUIEnableFlags bit.
    QCheckBox& FlagBox(uint32_t bit) { return *flagBoxes_.at(bit); }
    QLineEdit& Edit(const char* objectName);
    void accept() override;

private:
    CSiltaOptionsDialogFields fields_;
    ISiltaPrompt& prompt_;
    bool forgetDevice_ = false;
    std::map<uint32_t, QCheckBox*> flagBoxes_;
    std::function<void()> readBack_;
};

}  // namespace silta
