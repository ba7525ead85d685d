#pragma once
// The floating macro buttons: one small window per macro holding one big colour button
// with the macro's name; a click runs the macro. The open macro file creates them and
// writes them back; their colours, font size and placement are the operator's.

#include <QWidget>

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "client/core/document/kept_window_items.h"
#include "client/core/pages/floater_placement.h"

namespace silta {

class CSiltaColorButton;
class CSiltaDocumentWindow;
class CSiltaMacroButtonWindows;

class CSiltaMacroDlg final : public QWidget {
    Q_OBJECT
public:
    CSiltaMacroDlg(CSiltaMacroButtonWindows& list, uint32_t macroIndex, QWidget* owner);

    uint32_t MacroIndex() const { return index_; }
    CSiltaColorButton& Button() const { return *button_; }
    bool HiddenByList() const { return hidden_; }
    void SetHiddenByList(bool hidden) { hidden_ = hidden; }
    bool PlacementPending() const { return pending_; }
    void SetPlacementPending(bool pending) { pending_ = pending; }
    int32_t StoredShowCommand() const { return showCommand_; }
    void SetStoredShowCommand(int32_t command) { showCommand_ = command; }
    WindowPoint MinimizedPosition() const { return minimized_; }
    void SetMinimizedPosition(WindowPoint point) { minimized_ = point; }
    // The document whose macro file holds the button (none: no document's).
    const CSiltaDocumentWindow* Document() const { return document_; }
    void SetDocument(const CSiltaDocumentWindow* document) { document_ = document; }
    // "Macro n name", the button's text and whether it can be pressed.
    void SetTitle(const QString& name, bool enabled);
    // A show command (0 hides).
    void ApplyShowCommand(int32_t command);
    // The button's lines as a macro file keeps them.
    MacroButtonFromScript ScriptLine() const;
    // A command of the button's menu.
    void OnMenuCommand(int command);

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CSiltaMacroButtonWindows& list_;
    const uint32_t index_;
    CSiltaColorButton* button_;
    bool hidden_ = true;
    bool pending_ = true;
    int32_t showCommand_ = 0;
    WindowPoint minimized_{-1, -1};
    const CSiltaDocumentWindow* document_ = nullptr;
};

class CSiltaMacroButtonWindows final {
public:
    explicit CSiltaMacroButtonWindows(QWidget* owner) : owner_(owner) {}
    ~CSiltaMacroButtonWindows();
    CSiltaMacroButtonWindows(const CSiltaMacroButtonWindows&) = delete;
    CSiltaMacroButtonWindows& operator=(const CSiltaMacroButtonWindows&) = delete;

    // What the windows ask of the client: running a macro of the current document (none:
    // no document), the colour dialog and the font size dialog (none when cancelled).
    std::function<void(uint32_t macroIndex)> execute;
    std::function<std::optional<QColor>(const QColor& initial)> chooseColor;
    std::function<std::optional<int>(int initial)> chooseFontSize;
    std::function<std::vector<WindowRect>()> workAreas;  // none: the screens'

    const std::vector<CSiltaMacroDlg*>& List() const { return list_; }
    bool Shown() const { return shown_; }
    // Set when a button was shown, moved, resized, recoloured or refonted.
    bool Changed() const { return changed_; }
    void SetChanged() { changed_ = true; }
    void ClearChanged() { changed_ = false; }

    CSiltaMacroDlg* CreateMacroButton(uint32_t index, const QString& name, bool enabled, bool show);
    // "Show As Floating Button" of a macro toolbar button; a new one is `document`'s.
    void ShowMacroButton(uint32_t index, const QString& name, bool enabled,
                         const CSiltaDocumentWindow* document = nullptr);
    void SetMacroButtonTitle(uint32_t index, const QString& name, bool enabled);
    CSiltaMacroDlg* FindMacroButton(uint32_t index) const;
    void ShowAllMacroButtons();
    void HideAllMacroButtons();
    void DestroyAllMacroButtons();
    void SetMacroButtonsTopmost(bool on);

    // ---- A macro file's button lines: read into `document`'s buttons; written from the
    // buttons of `document` only, so that one document's save keeps another's out.
    void CreateMacroButtonFromScript(const MacroButtonFromScript& button,
                                     const CSiltaDocumentWindow* document = nullptr);
    void WriteMacroButtonLines(std::u16string& out, const CSiltaDocumentWindow* document = nullptr) const;

    void OnClosed(CSiltaMacroDlg& window);

private:
    std::vector<WindowRect> WorkAreas() const;

    QWidget* owner_;
    std::vector<CSiltaMacroDlg*> list_;
    bool shown_ = true;
    bool topmost_ = false;
    bool changed_ = false;
};

}  // namespace silta
