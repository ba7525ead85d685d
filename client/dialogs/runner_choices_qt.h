#pragma once
// The request runner's choices on screen: each one builds its dialog, runs it modally
// and gives back what was chosen. The window plugs it into the runner's UI.

#include <QPointer>

#include <functional>

#include "client/core/runner/runner_ui.h"

class QDialog;
class QWidget;

namespace silta {

class ISiltaPrompt;

class CSiltaRunnerChoicesQt final : public ISiltaRunnerChoices {
public:
    using DialogRunner = std::function<int(QDialog&)>;
    // `parent` gives the main window (none before it exists); `hasDocument` whether a
    // document is active. The prompt outlives this object.
    CSiltaRunnerChoicesQt(ISiltaPrompt& prompt, DialogRunner run, std::function<QWidget*()> parent,
                          std::function<bool()> hasDocument);

    [[nodiscard]] bool ChooseDevice(int mode, const std::vector<CSiltaFoundDevice>& devices,
                                    CSiltaDeviceChoice& choice) override;
    [[nodiscard]] bool ChooseSystemSetup(const std::vector<CSiltaSystemSetupCandidate>& candidates,
                                         size_t& chosen) override;
    [[nodiscard]] bool ChooseAudioInputMap(const std::vector<CSiltaAudioInputMapCandidate>& candidates,
                                           size_t& chosen) override;
    [[nodiscard]] bool ResolveMultiEmulation(const CSiltaMultiEmulationTable& table, uint32_t& answer) override;
    CSiltaAbsentDevicesAnswer AskAbsentDevices(std::u16string_view text) override;

private:
    ISiltaPrompt& prompt_;
    DialogRunner run_;
    std::function<QWidget*()> parent_;
    std::function<bool()> hasDocument_;
};

}  // namespace silta
