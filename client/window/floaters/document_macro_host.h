#pragma once
// The application's macro windows as one document sees them. The floating macro buttons
// are the application's, but each belongs to the document whose macro file made it (or
// that was active when the operator opened it), and a document's macro file writes only
// its own. Everything else is the application's, unchanged.

#include <string>

#include "client/core/document/kept_window_items.h"
#include "client/core/document/macro_host.h"

namespace silta {

class CSiltaApp;
class CSiltaDocumentWindow;

class CSiltaDocumentMacroHost final : public ISiltaMacroHost, public ISiltaWindowItemSink {
public:
    CSiltaDocumentMacroHost(CSiltaApp& app, const CSiltaDocumentWindow& document);

    // ---- ISiltaMacroHost: the buttons' lines are the document's own.
    void WriteMacroButtonScriptLines(std::u16string& out) const override;
    void SetMacroButtonCaption(uint32_t button, std::u16string_view caption) override {
        App().SetMacroButtonCaption(button, caption);
    }
    void ClearMacroButtonCaptions() override { App().ClearMacroButtonCaptions(); }
    void MarkLastRunButton(uint32_t toolbar, int32_t place) override { App().MarkLastRunButton(toolbar, place); }
    void SetRecordButton(uint32_t image, std::u16string_view text) override { App().SetRecordButton(image, text); }
    bool MacroButtonsChanged() const override { return App().MacroButtonsChanged(); }
    void ClearMacroButtonsChanged() override { App().ClearMacroButtonsChanged(); }
    void DestroyAllMacroButtons() override { App().DestroyAllMacroButtons(); }
    void ShowAllMacroButtons() override { App().ShowAllMacroButtons(); }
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
                                                    const CompiledScriptBlock* commands) override {
        return App().ChooseMacro(buttons, current, commands);
    }
    [[nodiscard]] bool EditTriggers(CSiltaTriggerSetup& triggers) override { return App().EditTriggers(triggers); }
    bool IsAltKeyDown() const override { return App().IsAltKeyDown(); }
    CSiltaMacroRunState GetMacroRunState() const override { return App().GetMacroRunState(); }
    void WakeOnlineSession() override { App().WakeOnlineSession(); }
    void Log(const CSiltaLogMessage& message) override { App().Log(message); }

    // ---- ISiltaWindowItemSink: the document's files' window items; the buttons made
    // carry the document.
    void CreateFloaterFromScript(const FloatingMeterFromScript& meter) override;
    void LoadFloatersFromArchive(std::span<const CSiltaLegacyFloater> floaters) override;
    void CreateMacroButtonFromScript(const MacroButtonFromScript& button) override;
    void WriteFloaterLines(std::u16string& out) const override;
    void WriteMacroButtonLines(std::u16string& out) const override { WriteMacroButtonScriptLines(out); }
    void ClearMacroButtons() override { DestroyAllMacroButtons(); }

private:
    ISiltaMacroHost& App() const;

    CSiltaApp& app_;
    const CSiltaDocumentWindow& document_;
};

}  // namespace silta
