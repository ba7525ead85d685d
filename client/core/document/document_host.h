#pragma once
// What the script document asks of the window layer that shows it: the framework's
// modified flag and views, message boxes, the framework's save commands, the profile, and
// the floating level meters. The console window implements it; CSiltaNullDocumentHost
// serves headless use.

#include <cstdint>
#include <string>
#include <string_view>

namespace silta {

class ISiltaMacroHost;
class ISiltaScriptWindowServices;

// Base of the objects passed with a view hint.
class CSiltaViewHintInfo {
public:
    virtual ~CSiltaViewHintInfo() = default;
};

enum class DocumentMessageIcon { kInformation, kWarning, kError, kQuestion };
enum class DocumentAnswer { kYes, kNo, kCancel };

class ISiltaDocumentHost {
public:
    virtual ~ISiltaDocumentHost() = default;

    // ---- Document and views.
    virtual void SetModifiedFlag(bool modified) = 0;
    virtual bool IsModified() const = 0;
    virtual void UpdateAllViews(uint32_t hint, const CSiltaViewHintInfo* info) = 0;
    // The title the frame shows.
    virtual void SetShownTitle(std::u16string_view title) = 0;

    // ---- Modal questions; never called with the network lock held.
    virtual void ShowMessage(std::u16string_view text, DocumentMessageIcon icon) = 0;
    virtual DocumentAnswer AskYesNoCancel(std::u16string_view text) = 0;
    // The framework's File Save (Save As for a document without a path): false when it
    // failed or the operator cancelled.
    [[nodiscard]] virtual bool SaveDocument() = 0;
    // The framework's own "save changes?" question with its save: false when cancelled.
    [[nodiscard]] virtual bool SaveModifiedByFramework() = 0;
    // The profile entry "Autoload" of section "Settings".
    virtual void StoreAutoload(uint32_t autoload) = 0;

    // ---- Floating level meters.
    // What configuration scripts run against (floating meters, system colours); null
    // where no window exists.
    virtual ISiltaScriptWindowServices* GetScriptWindowServices() = 0;
    // Appends the SetFloatLevelMeter lines of the document's floating meters.
    virtual void WriteFloaterScriptLines(std::u16string& out) const = 0;
    virtual void RefreshFloaters() = 0;
    virtual void ShowAllFloaters() = 0;

    // ---- Macro toolbars, floating macro buttons, triggers and their dialogs; none where
    // no window exists.
    virtual ISiltaMacroHost* GetMacroHost() { return nullptr; }
};

// No window: keeps the modified flag, answers No, saves nothing.
class CSiltaNullDocumentHost : public ISiltaDocumentHost {
public:
    void SetModifiedFlag(bool modified) override { modified_ = modified; }
    bool IsModified() const override { return modified_; }
    void UpdateAllViews(uint32_t, const CSiltaViewHintInfo*) override {}
    void SetShownTitle(std::u16string_view) override {}
    void ShowMessage(std::u16string_view, DocumentMessageIcon) override {}
    DocumentAnswer AskYesNoCancel(std::u16string_view) override { return DocumentAnswer::kNo; }
    [[nodiscard]] bool SaveDocument() override { return false; }
    [[nodiscard]] bool SaveModifiedByFramework() override { return true; }
    void StoreAutoload(uint32_t) override {}
    ISiltaScriptWindowServices* GetScriptWindowServices() override { return nullptr; }
    void WriteFloaterScriptLines(std::u16string&) const override {}
    void RefreshFloaters() override {}
    void ShowAllFloaters() override {}

private:
    bool modified_ = false;
};

}  // namespace silta
