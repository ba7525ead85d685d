#pragma once
// "Server options": the server's options as request 25 read them; OK sends them back
// (request 26) and closes only when the server accepted.

#include <QDialog>

#include <array>
#include <functional>

#include "client/core/dialogs/options_dialog_fields.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace silta {

class ISiltaPrompt;

class CSiltaServerOptionsDlg : public QDialog {
    Q_OBJECT
public:
    using Writer = std::function<bool(const CSiltaOptionsServer&)>;
    // `write` sends the options and tells whether the server accepted (the runner has
    // shown any refusal).
    CSiltaServerOptionsDlg(const CSiltaOptionsServer& options, bool serverOnline, bool workstation, Writer write,
                           ISiltaPrompt& prompt, QWidget* parent = nullptr);

    QRadioButton& InterfaceRadio(InterfaceKind kind) { return *interfaces_[size_t(kind)]; }
    QComboBox& ComNames() { return *comNames_; }
    QComboBox& UpdatePeriods() { return *update_; }
    QComboBox& ReconnectionPeriods() { return *reconnection_; }
    QLineEdit& PortEdit() { return *port_; }
    QRadioButton& InternalRadio(int value) { return *internal_[size_t(value)]; }
    QRadioButton& AbsentRadio(int value) { return *absent_[size_t(value)]; }
    QRadioButton& RunAsRadio(int value) { return *runAs_[size_t(value)]; }
    void accept() override;

private:
    CSiltaServerOptionsFields ReadControls() const;
    void UpdatePortControls();

    CSiltaOptionsServer read_;
    bool online_;
    Writer write_;
    ISiltaPrompt& prompt_;
    std::array<QRadioButton*, 4> interfaces_{};
    std::array<QRadioButton*, 2> runAs_{};
    std::array<QRadioButton*, 2> internal_{};
    std::array<QRadioButton*, 3> absent_{};
    QComboBox* comNames_;
    QLabel* comLabel_;
    QComboBox* update_;
    QComboBox* reconnection_;
    QLineEdit* port_;
};

}  // namespace silta
