#pragma once
// The application's macro windows as one document sees them. The floating macro buttons
// a document's macro file makes, or that the operator opens while it is active, are that
// document's: its file writes, closes and counts as changed only its own buttons, and its
// captions name only its own. Everything else is the application's, unchanged.

#include <array>
#include <string>

#include "client/core/document/document_macros.h"
#include "client/core/document/kept_window_items.h"
#include "client/core/document/macro_host.h"
#include "client/window/floaters/app_macro_windows.h"

namespace silta {

class CSiltaDocumentMacroHost final : public ISiltaMacroHost, public ISiltaWindowItemSink {
public:
    // `kept` holds the document's items while no window list exists.
    CSiltaDocumentMacroHost(ISiltaAppMacroWindows& app, CSiltaKeptWindowItems& kept);

    // ---- ISiltaMacroHost: the buttons are the document's own.
    void SetMacroButtonCaption(uint32_t button, std::u16string_view caption) override;
    void ClearMacroButtonCaption(uint32_t button) override;
    void ClearMacroButtonCaptions() override;
    bool MacroButtonsChanged() const override;
    void ClearMacroButtonsChanged() override;
    void DestroyAllMacroButtons() override;
    void ShowAllMacroButtons() override;
    void WriteMacroButtonScriptLines(std::u16string& out) const override;

    void MarkLastRunButton(uint32_t toolbar, int32_t place) override { App().MarkLastRunButton(toolbar, place); }
    void SetRecordButton(uint32_t image, std::u16string_view text) override { App().SetRecordButton(image, text); }
    void WriteTriggerScriptLines(const CSiltaTriggerSetup& triggers, std::u16string& out) const override {
        App().WriteTriggerScriptLines(triggers, out);
    }
    void TriggerEntriesChanged(const CSiltaTriggerSetup& triggers) override { App().TriggerEntriesChanged(triggers); }
    void AddRecentMacroFile(const std::filesystem::path& path) override { App().AddRecentMacroFile(path); }
    std::optional<std::filesystem::path> ChooseMacroFileToOpen() override { return App().ChooseMacroFileToOpen(); }
    std::optional<std::filesystem::path> ChooseMacroFileToSave(std::u16string_view name) override {
        return App().ChooseMacroFileToSave(name);
    }
    std::optional<CSiltaNewMacroChoice> ChooseMacro(const CSiltaMacroButtons& buttons, uint32_t current,
                                                    const CompiledScriptBlock& commands,
                                                    CSiltaMacroDialogMode mode) override {
        return App().ChooseMacro(buttons, current, commands, mode);
    }
    [[nodiscard]] bool EditTriggers(CSiltaTriggerSetup& triggers) override { return App().EditTriggers(triggers); }
    bool IsAltKeyDown() const override { return App().IsAltKeyDown(); }
    CSiltaMacroRunState GetMacroRunState() const override { return App().GetMacroRunState(); }
    void WakeOnlineSession() override { App().WakeOnlineSession(); }
    void Log(const CSiltaLogMessage& message) override { App().Log(message); }

    // ---- ISiltaWindowItemSink: the document's files' window items; the buttons made
    // are the document's.
    void CreateFloaterFromScript(const FloatingMeterFromScript& meter) override;
    void LoadFloatersFromArchive(std::span<const CSiltaLegacyFloater> floaters) override;
    void CreateMacroButtonFromScript(const MacroButtonFromScript& button) override;
    void WriteFloaterLines(std::u16string& out) const override;
    void WriteMacroButtonLines(std::u16string& out) const override;
    void ClearMacroButtons() override;

private:
    ISiltaMacroHost& App() const { return app_.AppMacroHost(); }
    // The caption of button n as the window shows it: its name, or "Void" while void.
    void TitleButton(uint32_t button);

    ISiltaAppMacroWindows& app_;
    CSiltaKeptWindowItems& kept_;
    MacroCaptions captions_;  // the document's names, button 1 first
};

}  // namespace silta
