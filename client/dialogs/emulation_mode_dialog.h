#pragma once
// "Special mode" and "Software special mode": one form for a device's console emulation
// setup. Online it edits the device on the server's port (Write, Auto setup and Paste
// through the opener's services); offline it edits a planned row and OK stores it.

#include <QDialog>

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "client/core/dialogs/emulation_mode_rules.h"
#include "model/network/network.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace silta {

class CColorComboBox;
class ISiltaPrompt;

struct CSiltaSpecialModeContext {
    CSiltaEmulationModeSetup setup;
    uint8_t deviceId = 255;
    DeviceTypeCode type = kNoDeviceType;
    uint8_t interfaceKind = 255;  // online: 0 COM, 1 USB, 2 Ethernet, 3 Ethernet direct
    std::u16string rowName;       // offline: the row's name
    CSiltaNetwork* configuration = nullptr;  // online: the active document's, for Paste
};

struct CSiltaSpecialModeServices {
    ISiltaPrompt* prompt = nullptr;
    std::function<int(QDialog&)> runDialog;
    // The proposed setup; none when it failed (its message was shown).
    std::function<std::optional<CSiltaEmulationModeSetup>()> autoSetup;
    // Online: sends the setup; true on success.
    std::function<bool(const CSiltaEmulationModeSetup&)> write;
};

class CSiltaSpecialModeDlg : public QDialog {
    Q_OBJECT
public:
    CSiltaSpecialModeDlg(SpecialModeVariant variant, const CSiltaSpecialModeContext& context,
                         CSiltaSpecialModeServices services, QWidget* parent = nullptr);

    // Offline after OK: the row's setup with the edits (the channel as it was).
    const CSiltaEmulationModeSetup& Setup() const { return setup_; }
    bool Changed() const { return changed_; }

    QComboBox& ModeCombo() { return *mode_; }
    QComboBox& ChannelCombo() { return *channel_; }
    QComboBox& ConnectionCombo() { return *connection_; }
    QComboBox& GainCombo() { return *gain_; }
    QCheckBox& ManagePad() { return *pad_; }
    QCheckBox& ManagePhantom() { return *phantom_; }
    QComboBox& DeviceCombo(int row) { return *devices_[size_t(row)]; }
    CColorComboBox& BankCombo(int row) { return *banks_[size_t(row)]; }
    QGroupBox& MappingBox(int k) { return *boxes_[size_t(k)]; }
    QLabel& RowLabel(int row) { return *rowLabels_[size_t(row)]; }
    QPushButton& AutoSetupButton() { return *auto_; }
    QPushButton& PasteButton() { return *paste_; }
    QPushButton& WriteButton() { return *write_; }
    QPushButton& OkButton() { return *write_; }

    void reject() override;

private:
    void Build();
    void ShowSetup(const CSiltaEmulationModeSetup& setup, int mode);
    void ShowPairs(const EmulationPairs& pairs);
    void FillConnectionList();
    void UpdateMappingLabels();
    void ShowMarks();
    EmulationPairs Pairs() const;
    int SelectedMode() const;
    // The controls into a setup: a value no item shows stays as last shown.
    CSiltaEmulationModeSetup Gather() const;
    bool RefuseDuplicate();
    void OnAutoSetup();
    void OnWrite();
    void OnOk();
    void OnPaste();

    CSiltaSpecialModeRules rules_;
    CSiltaSpecialModeContext context_;
    CSiltaSpecialModeServices services_;
    CSiltaEmulationModeSetup setup_;
    bool changed_ = false;
    // Set while the dialog shows a setup in its controls: that is no edit.
    bool updating_ = false;
    int listMode_ = 255;
    // The setup last shown (opened, pasted or proposed): what Write and OK store where the
    // controls show no item; its connection only until the list is filled for another mode.
    CSiltaEmulationModeSetup held_;
    // The mode and connection of the setup last shown, which a pick back to that mode shows again.
    int shownMode_ = -1;
    uint8_t shownConnection_ = 0;
    int labelState_ = -1;
    std::array<bool, 12> marks_{};

    QComboBox* mode_ = nullptr;
    QComboBox* channel_ = nullptr;
    QComboBox* connection_ = nullptr;
    QComboBox* gain_ = nullptr;
    QCheckBox* pad_ = nullptr;
    QCheckBox* phantom_ = nullptr;
    std::array<QComboBox*, 12> devices_{};
    std::array<CColorComboBox*, 12> banks_{};
    std::array<QGroupBox*, 2> boxes_{};
    std::array<QLabel*, 2> heads_{};
    std::array<QLabel*, 12> rowLabels_{};
    QPushButton* auto_ = nullptr;
    QPushButton* paste_ = nullptr;
    QPushButton* write_ = nullptr;
};

}  // namespace silta
