#pragma once
// The request runner's dialogs and message boxes on screen: message boxes through the
// prompt, the log-in prompts, and the Connecting dialog for the progress run. The five
// choice dialogs come from ISiltaRunnerChoices once it is plugged in; until then every
// choice answers Cancel (the absent-devices question: Keep, nothing remembered).

#include <QPointer>
#include <QWidget>

#include <memory>

#include "client/core/runner/runner_ui.h"
#include "client/dialogs/communication_dialog.h"

class QDialog;

namespace silta {

class ISiltaPrompt;

class CSiltaRunnerUiQt final : public ISiltaRunnerUi {
public:
    // Runs a modal dialog and gives its result; tests answer instead of blocking.
    using DialogRunner = std::function<int(QDialog&)>;

    // `prompt` shows the message boxes; `parent` (may be none) owns the dialogs shown;
    // `clock` none: the steady clock. The prompt and the clock outlive this object.
    CSiltaRunnerUiQt(ISiltaPrompt& prompt, QWidget* parent = nullptr, ISiltaDisplayClock* clock = nullptr);
    ~CSiltaRunnerUiQt() override;
    CSiltaRunnerUiQt(const CSiltaRunnerUiQt&) = delete;
    CSiltaRunnerUiQt& operator=(const CSiltaRunnerUiQt&) = delete;

    void SetChoices(ISiltaRunnerChoices* choices) { choices_ = choices; }
    void SetStatusBar(ISiltaStatusBarText* statusBar);
    // The default runs QDialog::exec.
    void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
    // The one Connecting dialog of the client, made on first use.
    CSiltaCommunicationDlg& CommunicationDialog();

    RunnerAnswer ShowMessage(std::u16string_view text, uint32_t style) override;
    [[nodiscard]] bool LogIn(CSiltaLoginFields& fields, bool denied) override;
    [[nodiscard]] bool ChooseDevice(int mode, const std::vector<CSiltaFoundDevice>& devices,
                                    CSiltaDeviceChoice& choice) override;
    [[nodiscard]] bool ChooseSystemSetup(const std::vector<CSiltaSystemSetupCandidate>& candidates,
                                         size_t& chosen) override;
    [[nodiscard]] bool ChooseAudioInputMap(const std::vector<CSiltaAudioInputMapCandidate>& candidates,
                                           size_t& chosen) override;
    [[nodiscard]] bool ResolveMultiEmulation(const CSiltaMultiEmulationTable& table, uint32_t& answer) override;
    CSiltaAbsentDevicesAnswer AskAbsentDevices(std::u16string_view text) override;
    [[nodiscard]] bool RunWithProgress(const std::function<void()>& work) override;

private:
    ISiltaPrompt& prompt_;
    QPointer<QWidget> parent_;  // none once it is gone
    ISiltaDisplayClock* clock_;
    ISiltaStatusBarText* statusBar_ = nullptr;
    ISiltaRunnerChoices* choices_ = nullptr;
    DialogRunner runDialog_;
    // Owned by the parent when there is one, else here.
    QPointer<CSiltaCommunicationDlg> communication_;
    std::unique_ptr<CSiltaCommunicationDlg> ownedCommunication_;
};

}  // namespace silta
