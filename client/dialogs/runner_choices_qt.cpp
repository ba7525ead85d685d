/*
 * Runs one dialog per question of the runner and hands back the pick. Each method builds its
 * dialog on the stack, passes it to run_, and reads the result before the dialog is destroyed. The
 * methods returning bool write their output argument only when they return true.
 */
#include "client/dialogs/runner_choices_qt.h"

#include "client/dialogs/dialog_parts.h"
#include "client/dialogs/runner_choice_dialogs.h"

namespace silta {

CSiltaRunnerChoicesQt::CSiltaRunnerChoicesQt(ISiltaPrompt& prompt, DialogRunner run, std::function<QWidget*()> parent,
                                             std::function<bool()> hasDocument)
    : prompt_(prompt), run_(std::move(run)), parent_(std::move(parent)), hasDocument_(std::move(hasDocument)) {}

bool CSiltaRunnerChoicesQt::ChooseDevice(int mode, const std::vector<CSiltaFoundDevice>& devices,
                                         CSiltaDeviceChoice& choice) {
    // An empty hasDocument_ counts as no document, while parent_ and run_ are called unchecked and
    // must be set.
    CSiltaSeveralDevicesDlg dialog(mode, devices, hasDocument_ && hasDocument_(), prompt_, parent_());
    if (run_(dialog) != QDialog::Accepted || !dialog.Choice()) return false;
    choice = *dialog.Choice();
    return true;
}

bool CSiltaRunnerChoicesQt::ChooseSystemSetup(const std::vector<CSiltaSystemSetupCandidate>& candidates,
                                              size_t& chosen) {
    CSiltaConflictListDlg dialog(CSiltaConflictListDlg::Kind::kSystemSetup, GetSystemSetupRows(candidates), 0,
                                 parent_());
    // Chosen() gives 0 for an empty list too, so without the second test an OK there would return
    // an index to a candidate that doesn't exist.
    if (run_(dialog) != QDialog::Accepted || candidates.empty()) return false;
    chosen = dialog.Chosen();
    return true;
}

bool CSiltaRunnerChoicesQt::ChooseAudioInputMap(const std::vector<CSiltaAudioInputMapCandidate>& candidates,
                                                size_t& chosen) {
    // Unlike the system setup list, which starts on row 0, this one starts on the row worked out
    // from the candidates.
    CSiltaConflictListDlg dialog(CSiltaConflictListDlg::Kind::kAudioInputMap, GetInputMapRows(candidates),
                                 GetPreselectedInputMap(candidates), parent_());
    if (run_(dialog) != QDialog::Accepted || candidates.empty()) return false;
    chosen = dialog.Chosen();
    return true;
}

bool CSiltaRunnerChoicesQt::ResolveMultiEmulation(const CSiltaMultiEmulationTable& table, uint32_t& answer) {
    CSiltaMultiEmulationModeConflictDlg dialog(table, prompt_, parent_());
    if (run_(dialog) != QDialog::Accepted) return false;
    answer = dialog.Answer();
    return true;
}

CSiltaAbsentDevicesAnswer CSiltaRunnerChoicesQt::AskAbsentDevices(std::u16string_view text) {
    CSiltaAbsentDevicesDlg dialog(DialogText(text), parent_());
    // The argument is evaluated first, so the dialog has finished running before Answer() reads
    // the box.
    return dialog.Answer(run_(dialog));
}

}  // namespace silta
