#pragma once
// The editors' host on screen: message boxes through the prompt, Paste's chooser through
// the choose device dialog, writes through the request runner.

#include <functional>

#include "client/localsettings/logic/ls_host.h"

class QDialog;
class QWidget;

namespace silta {

class ISiltaPrompt;

class CSiltaLsQtHost : public ISiltaLsHost {
public:
    struct Services {
        ISiltaPrompt* prompt = nullptr;
        std::function<bool()> online;
        // Runs a dialog modally (tests answer it); empty: exec().
        std::function<int(QDialog&)> runDialog;
        // Empty: the real requests 9 and 19, each after the read that finds what changed
        // meanwhile (which a test's own write leaves out); a test's write is not told whether
        // the emulation-mode setup goes too.
        std::function<bool(const CSiltaLocalSettings&, LsMode, const CSiltaConnectionPoint*)> write;
        // Empty: the real reads (none where `write` is set).
        std::function<ReadAgain(const CSiltaLocalSettings&, LsMode, ReadWhy, LocalSettingsReply&)> read;
    };
    CSiltaLsQtHost(Services services, QWidget* parent) : services_(std::move(services)), parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    RunnerAnswer Message(const std::u16string& text, uint32_t style) override;
    std::optional<uint8_t> ChooseDevice(const std::vector<uint8_t>& candidates, uint8_t preselected) override;
    bool Online() const override;
    [[nodiscard]] bool WriteSettings(const CSiltaLocalSettings& settings, LsMode mode,
                                     const CSiltaConnectionPoint* point, bool withEmulation) override;
    bool ServerPortIsCom() override;
    ReadAgain ReadSettingsAgain(const CSiltaLocalSettings& read, LsMode mode, ReadWhy why,
                                LocalSettingsReply& reply) override;

private:
    Services services_;
    QWidget* parent_;
};

}  // namespace silta
