#pragma once
// The request runner's choice dialogs: "Found devices", "Absent devices", "System setup
// conflict", "Audio input map conflict" and "Allocate channels". They only show what the
// runner gives them and return a choice; the rules are in client/core/dialogs.

#include <QDialog>

#include <array>
#include <optional>
#include <vector>

#include "client/core/dialogs/runner_choice_rows.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace silta {

class CSiltaListCtrl;
class ISiltaPrompt;

// Found devices (status 15): OK refuses a device the runner may not use and stays open.
class CSiltaSeveralDevicesDlg : public QDialog {
    Q_OBJECT
public:
    CSiltaSeveralDevicesDlg(int runnerMode, const std::vector<CSiltaFoundDevice>& devices, bool hasDocument,
                            ISiltaPrompt& prompt, QWidget* parent = nullptr);
    CSiltaListCtrl& List() { return *list_; }
    QCheckBox& RememberBox() { return *remember_; }
    // The row chosen on OK (an index into the runner's list); none without a choice.
    std::optional<CSiltaDeviceChoice> Choice() const { return choice_; }
    void accept() override;

private:
    int mode_;
    const std::vector<CSiltaFoundDevice>& devices_;
    ISiltaPrompt& prompt_;
    CSiltaListCtrl* list_;
    QCheckBox* remember_;
    std::optional<CSiltaDeviceChoice> choice_;
};

// Absent devices (status 33): "Discard" is OK, "Keep" (and any other close) Cancel; the
// remember box counts for both.
class CSiltaAbsentDevicesDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSiltaAbsentDevicesDlg(const QString& question, QWidget* parent = nullptr);
    QCheckBox& RememberBox() { return *remember_; }
    // The box as it was left, for either button and for a close by the window itself.
    CSiltaAbsentDevicesAnswer Answer(int result) const;

private:
    QCheckBox* remember_;
};

// The system-setup and audio-input-map conflicts: a list with a row always chosen.
class CSiltaConflictListDlg : public QDialog {
    Q_OBJECT
public:
    enum class Kind { kSystemSetup, kAudioInputMap };
    CSiltaConflictListDlg(Kind kind, const std::vector<CSiltaConflictRow>& rows, size_t preselected,
                          QWidget* parent = nullptr);
    CSiltaListCtrl& List() { return *list_; }
    size_t Chosen() const;

private:
    CSiltaListCtrl* list_;
};

// Allocate channels: one device per console channel; a device given twice asks first.
class CSiltaMultiEmulationModeConflictDlg : public QDialog {
    Q_OBJECT
public:
    CSiltaMultiEmulationModeConflictDlg(const CSiltaMultiEmulationTable& table, ISiltaPrompt& prompt,
                                        QWidget* parent = nullptr);
    QComboBox& ChannelCombo(int channel) { return *combos_.at(size_t(channel)); }
    uint32_t Answer() const { return answer_; }
    void accept() override;

private:
    ISiltaPrompt& prompt_;
    std::array<QComboBox*, CSiltaMultiEmulationTable::kChannelGroupCount> combos_{};
    uint32_t answer_ = 0xFFFFFFFF;
};

}  // namespace silta
