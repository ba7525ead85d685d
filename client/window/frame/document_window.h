#pragma once
// One open document in the console window: the configuration document (a script, or a
// legacy file that saves as a script), its commands, and the child frame that shows it.
// It is the document's window side (modified flag, views, title, questions, saving) and
// the views' host.

#include <QMdiSubWindow>
#include <QPointer>

#include <filesystem>
#include <memory>
#include <string>

#include "client/core/document/document_commands.h"
#include "client/core/document/document_host.h"
#include "client/core/document/kept_window_items.h"
#include "client/core/document/legacy_document.h"
#include "client/window/floaters/document_macro_host.h"
#include "client/window/view.h"

class QMdiArea;

namespace silta {

class CSiltaApp;
class CSiltaChildFrame;

class CSiltaDocumentWindow final : public ISiltaDocumentHost,
                                   public ISiltaViewHost,
                                   public ISiltaLegacyDocumentHost {
public:
    enum class Kind : uint8_t { kScript, kConfiguration };

    CSiltaDocumentWindow(CSiltaApp& app, Kind kind, int untitledNumber);
    ~CSiltaDocumentWindow() override;
    CSiltaDocumentWindow(const CSiltaDocumentWindow&) = delete;
    CSiltaDocumentWindow& operator=(const CSiltaDocumentWindow&) = delete;

    Kind GetKind() const { return kind_; }
    // Reads the file; false when it cannot be opened (nothing is shown then).
    [[nodiscard]] bool Open(const std::filesystem::path& path);
    // Shows the document in a maximised sub-window of `area` and builds its views.
    void Show(QMdiArea& area);

    CSiltaDocumentCommands& Commands() { return *commands_; }
    CSiltaChildFrame* Frame() const { return frame_; }
    QMdiSubWindow* SubWindow() const { return subWindow_; }
    // The path shown and saved to: the script's, or the legacy file's until it is saved
    // as a script.
    std::filesystem::path PathName() const;

    // File > Save and Save As: false when cancelled or failed (after the message).
    [[nodiscard]] bool OnFileSave();
    [[nodiscard]] bool OnFileSaveAs();
    // Whether the document may close (may ask and save); then OnCloseDocument.
    [[nodiscard]] bool SaveModified() { return document_->SaveModified(); }
    void OnCloseDocument();

    // ---- ISiltaDocumentHost.
    void SetModifiedFlag(bool modified) override;
    bool IsModified() const override { return modified_; }
    void UpdateAllViews(uint32_t hint, const CSiltaViewHintInfo* info) override { UpdateAllViews(nullptr, hint, info); }
    void SetShownTitle(std::u16string_view title) override;
    void ShowMessage(std::u16string_view text, DocumentMessageIcon icon) override;
    DocumentAnswer AskYesNoCancel(std::u16string_view text) override;
    [[nodiscard]] bool SaveDocument() override { return OnFileSave(); }
    [[nodiscard]] bool SaveModifiedByFramework() override;
    void StoreAutoload(uint32_t autoload) override;
    ISiltaScriptWindowServices* GetScriptWindowServices() override { return &kept_; }
    void WriteFloaterScriptLines(std::u16string& out) const override { kept_.WriteFloaterLines(out); }
    void RefreshFloaters() override;
    void ShowAllFloaters() override;
    ISiltaMacroHost* GetMacroHost() override;

    // ---- ISiltaViewHost.
    CSiltaDocTqs& Document() override { return *document_; }
    void UpdateAllViews(ISiltaView* sender, uint32_t hint, const CSiltaViewHintInfo* info) override;
    void SetModified() override { SetModifiedFlag(true); }
    void ActivateView(ISiltaView& view) override;
    bool SessionRunning() const override;
    void WakeSession() override;
    CSiltaPrivileges Privileges() const override;
    const CSiltaOptions& Options() const override;
    int GraphicSizeIndex() const override;
    SettingsStore* Profile() override;
    ISiltaPrompt& Prompt() override;
    const CSiltaViewDialogs& Dialogs() const override;
    CSiltaFloaters* Floaters() override;

    // The floating meters and macro buttons the document's files open, kept until their
    // windows are shown.
    CSiltaKeptWindowItems& KeptWindowItems() { return kept_; }
    // The document's side of the macro windows: its floating macro buttons.
    CSiltaDocumentMacroHost& MacroWindows() { return macroHost_; }

    // ---- ISiltaLegacyDocumentHost.
    [[nodiscard]] bool PromptScriptFileName(ScriptSaveTitle title, std::u16string& fileName) override;
    void LoadFloatersFromArchive(std::span<const CSiltaLegacyFloater> floaters) override {
        kept_.LoadFloatersFromArchive(floaters);
    }
    void ShowWaitCursor(bool on) override;

private:
    // The title the framework gives: the file name, or "Siltavox <n>" for a new document.
    void TakeTitleFromPath();
    std::optional<std::filesystem::path> AskScriptPath(const std::filesystem::path& proposed);

    CSiltaApp& app_;
    CSiltaKeptWindowItems kept_;  // before the document, which reads into it
    CSiltaDocumentMacroHost macroHost_;
    const Kind kind_;
    const int untitledNumber_;
    bool modified_ = false;
    std::unique_ptr<CSiltaDocTqs> document_;
    std::unique_ptr<CSiltaDocumentCommands> commands_;
    QPointer<QMdiSubWindow> subWindow_;
    CSiltaChildFrame* frame_ = nullptr;
};

}  // namespace silta
