#pragma once
// "Triggers": the RS232 line and MIDI input that start macros, and per macro its byte
// sequence and MIDI program change.

#include <QDialog>

#include <array>
#include <string>
#include <vector>

#include "client/core/dialogs/trigger_dialog_fields.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace silta {

class ISiltaPrompt;

class CSiltaTriggerDlg : public QDialog {
    Q_OBJECT

public:
    // `midiInputs`: the system's MIDI inputs by stored name; empty: "Not available".
    CSiltaTriggerDlg(CSiltaTriggerSetup& setup, std::vector<std::u16string> midiInputs, ISiltaPrompt& prompt,
                     QWidget* parent = nullptr);

    QLineEdit& Sequence(int macro) { return *sequences_[size_t(macro)]; }
    QComboBox& Program(int macro) { return *programs_[size_t(macro)]; }
    QComboBox& BaudList() { return *baud_; }
    QComboBox& MidiList() { return *midi_; }

    // A sequence that does not parse keeps the dialog open with nothing stored.
    void accept() override;

private:
    CSiltaTriggerSetup& setup_;
    ISiltaPrompt& prompt_;
    bool hasMidi_;
    QComboBox* port_;
    QComboBox* baud_;
    QCheckBox* rs232Enabled_;
    QComboBox* midi_;
    QComboBox* channel_;
    QCheckBox* midiEnabled_;
    std::array<QLineEdit*, kTriggerMacroCount> sequences_{};
    std::array<QComboBox*, kTriggerMacroCount> programs_{};
};

}  // namespace silta
