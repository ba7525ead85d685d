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
class CSiltaMacroButtonWindows;
// The document a button belongs to, as its macro windows see it (none: no document's).
class CSiltaDocumentMacroHost;
using CSiltaMacroButtonOwner = const CSiltaDocumentMacroHost*;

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
    // The document whose macro file holds the button.
    CSiltaMacroButtonOwner Owner() const { return owner_; }
    void SetOwner(CSiltaMacroButtonOwner owner) { owner_ = owner; }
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
    CSiltaMacroButtonOwner owner_ = nullptr;
};

class CSiltaMacroButtonWindows final {
public:
    explicit CSiltaMacroButtonWindows(QWidget* owner) : owner_(owner) {}
    ~CSiltaMacroButtonWindows();
    CSiltaMacroButtonWindows(const CSiltaMacroButtonWindows&) = delete;
    CSiltaMacroButtonWindows& operator=(const CSiltaMacroButtonWindows&) = delete;

    // What the windows ask of the client: running a macro of the current document (none:
    // no document), the colour dialog and the font size dialog (none when cancelled).
    // Runs a button's macro in the document that owns the button.
    std::function<void(uint32_t macroIndex, CSiltaMacroButtonOwner owner)> execute;
    std::function<std::optional<QColor>(const QColor& initial)> chooseColor;
    std::function<std::optional<int>(int initial)> chooseFontSize;
    std::function<std::vector<WindowRect>()> workAreas;  // none: the screens'

    const std::vector<CSiltaMacroDlg*>& List() const { return list_; }
    bool Shown() const { return shown_; }

    // Each button belongs to one document (`owner`): finding, titling, destroying and the
    // changed flag go by the owner, so that two documents' macro files may both have a
    // button for the same macro and one's file never touches the other's.
    // Set when one of the owner's buttons was shown, moved, resized, recoloured or refonted.
    bool Changed(CSiltaMacroButtonOwner owner = nullptr) const;
    void SetChanged(CSiltaMacroButtonOwner owner = nullptr);
    void ClearChanged(CSiltaMacroButtonOwner owner = nullptr);

    CSiltaMacroDlg* CreateMacroButton(uint32_t index, const QString& name, bool enabled, bool show,
                                      CSiltaMacroButtonOwner owner = nullptr);
    // "Show As Floating Button" of a macro toolbar button.
    void ShowMacroButton(uint32_t index, const QString& name, bool enabled, CSiltaMacroButtonOwner owner = nullptr);
    void SetMacroButtonTitle(uint32_t index, const QString& name, bool enabled, CSiltaMacroButtonOwner owner = nullptr);
    CSiltaMacroDlg* FindMacroButton(uint32_t index, CSiltaMacroButtonOwner owner = nullptr) const;
    // F7 shows and hides every document's buttons.
    void ShowAllMacroButtons();
    void HideAllMacroButtons();
    void DestroyAllMacroButtons();
    // Closing a macro file or its document: that document's buttons go.
    void DestroyMacroButtons(CSiltaMacroButtonOwner owner);
    void SetMacroButtonsTopmost(bool on);

    // ---- A macro file's button lines: read into the owner's buttons (a second line for
    // one macro replaces the owner's first window); written from the owner's buttons only.
    void CreateMacroButtonFromScript(const MacroButtonFromScript& button, CSiltaMacroButtonOwner owner = nullptr);
    void WriteMacroButtonLines(std::u16string& out, CSiltaMacroButtonOwner owner = nullptr) const;

    void OnClosed(CSiltaMacroDlg& window);

private:
    std::vector<WindowRect> WorkAreas() const;

    QWidget* owner_;
    std::vector<CSiltaMacroDlg*> list_;
    bool shown_ = true;
    bool topmost_ = false;
    std::vector<CSiltaMacroButtonOwner> changed_;  // owners with changed buttons
};

}  // namespace silta
