/*
 * Puts questions to the operator through Qt dialogs and turns the results into plain answers.
 * Message boxes go through the prompt and logins through a dialog run by `runDialog_`, while
 * device, setup and emulation choices are forwarded to `choices_`. Progress work runs inside one
 * communication dialog, created on first use and then reused.
 */
#include "client/window/frame/runner_ui_qt.h"

#include <QDialog>

#include "client/widgets/prompt.h"
#include "client/dialogs/login_dialog.h"

namespace silta {
namespace {

// Any answer other than OK, Yes or No counts as Cancel, so a caller needs no further case.
RunnerAnswer ToRunnerAnswer(PromptAnswer answer) {
    switch (answer) {
    case PromptAnswer::kOk: return RunnerAnswer::kOk;
    case PromptAnswer::kYes: return RunnerAnswer::kYes;
    case PromptAnswer::kNo: return RunnerAnswer::kNo;
    default: return RunnerAnswer::kCancel;
    }
}

}  // namespace

CSiltaRunnerUiQt::CSiltaRunnerUiQt(ISiltaPrompt& prompt, QWidget* parent, ISiltaDisplayClock* clock)
    : prompt_(prompt), parent_(parent), clock_(clock), runDialog_([](QDialog& dialog) { return dialog.exec(); }) {}

CSiltaRunnerUiQt::~CSiltaRunnerUiQt() = default;

// The pointer is kept for a dialog created later; one that already exists is switched over at
// once.
void CSiltaRunnerUiQt::SetStatusBar(ISiltaStatusBarText* statusBar) {
    statusBar_ = statusBar;
    if (communication_) communication_->SetStatusBar(statusBar);
}

// With a parent, Qt's object tree owns the dialog; without one, `ownedCommunication_` must keep it
// alive.
CSiltaCommunicationDlg& CSiltaRunnerUiQt::CommunicationDialog() {
    if (communication_) return *communication_;
    if (parent_) {
        communication_ = new CSiltaCommunicationDlg(parent_, clock_, statusBar_);
    } else {
        ownedCommunication_ = std::make_unique<CSiltaCommunicationDlg>(nullptr, clock_, statusBar_);
        communication_ = ownedCommunication_.get();
    }
    return *communication_;
}

RunnerAnswer CSiltaRunnerUiQt::ShowMessage(std::u16string_view text, uint32_t style) {
    return ToRunnerAnswer(prompt_.Message(parent_.data(), QString::fromStdU16String(std::u16string(text)), style));
}

bool CSiltaRunnerUiQt::LogIn(CSiltaLoginFields& fields, bool denied) {
    std::unique_ptr<CSiltaLoginDlg> dialog =
        denied ? std::make_unique<CSiltaLoginDeniedDlg>(parent_.data()) : std::make_unique<CSiltaLoginDlg>(parent_.data());
    dialog->SetFields(fields);
    // Unless the dialog is accepted, `fields` keeps the values the caller passed in.
    if (runDialog_(*dialog) != QDialog::Accepted) return false;
    fields = dialog->Fields();
    return true;
}

bool CSiltaRunnerUiQt::ChooseDevice(int mode, const std::vector<CSiltaFoundDevice>& devices,
                                    CSiltaDeviceChoice& choice) {
    // Without `choices_` this returns false and leaves `choice` untouched, as if nothing was
    // chosen.
    return choices_ && choices_->ChooseDevice(mode, devices, choice);
}

bool CSiltaRunnerUiQt::ChooseSystemSetup(const std::vector<CSiltaSystemSetupCandidate>& candidates, size_t& chosen) {
    return choices_ && choices_->ChooseSystemSetup(candidates, chosen);
}

bool CSiltaRunnerUiQt::ChooseAudioInputMap(const std::vector<CSiltaAudioInputMapCandidate>& candidates,
                                           size_t& chosen) {
    return choices_ && choices_->ChooseAudioInputMap(candidates, chosen);
}

bool CSiltaRunnerUiQt::ResolveMultiEmulation(const CSiltaMultiEmulationTable& table, uint32_t& answer) {
    return choices_ && choices_->ResolveMultiEmulation(table, answer);
}

CSiltaAbsentDevicesAnswer CSiltaRunnerUiQt::AskAbsentDevices(std::u16string_view text) {
    // With nobody to ask, the answer is a value-initialized one.
    if (!choices_) return {};
    return choices_->AskAbsentDevices(text);
}

bool CSiltaRunnerUiQt::RunWithProgress(const std::function<void()>& work) {
    return CommunicationDialog()
        .Run([&work] {
            // `work` returns nothing, so this constant gives `Run` a value whose presence marks
            // success.
            work();
            return true;
        })
        .has_value();
}

}  // namespace silta
