// The application's side of the macro windows: the five macro toolbars' captions, marks
// and commands, the floating macro buttons, and their View entries.
#include <QColorDialog>

#include "client/core/app/macro_toolbar_commands.h"
#include "client/core/document/document_macros.h"
#include "client/widgets/prompt.h"
#include "client/window/frame/application.h"
#include "client/window/frame/document_window.h"
#include "client/window/floaters/floaters.h"
#include "client/window/floaters/font_size_dialog.h"
#include "client/window/floaters/macro_buttons.h"
#include "client/window/floaters/macro_toolbars.h"
#include "client/window/frame/main_frame.h"
#include "client/widgets/qt_text.h"

namespace silta {

// Needs frame_ to exist, since it becomes the parent of the floating windows and of the dialogs
// made here. The callbacks capture this and look up documents and dialogs when they are called, so
// documents opened or closed later are taken into account.
void CSiltaApp::MakeMacroButtons() {
    // The one colour dialog: the macro buttons' colours and the info pane's device colours.
    if (!viewDialogs_.chooseColor)
        viewDialogs_.chooseColor = [this](const QColor& initial) -> std::optional<QColor> {
            QColorDialog dialog(initial, frame_.get());
            dialog.setOption(QColorDialog::DontUseNativeDialog, false);
            // Going through RunDialog lets the environment's runner stand in for exec. An empty
            // result means cancelled, which keeps it apart from a chosen colour.
            if (RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
            return dialog.selectedColor();
        };
    macroButtons_ = std::make_unique<CSiltaMacroButtonWindows>(frame_.get());
    macroButtons_->execute = [this](uint32_t index, CSiltaMacroButtonOwner owner) {
        // The button's own document runs it: the active one may hold another macro under
        // that number. A click runs nothing without a document.
        CSiltaDocumentWindow* document = ActiveDocumentWindow();
        // The owner is matched by address against the MacroWindows of each open document. When
        // none matches, the active document chosen above stays.
        for (const auto& window : documents_)
            if (&window->MacroWindows() == owner) document = window.get();
        if (document) document->Document().ExecuteMacro(index, false);
    };
    // Reads the slot again at each call instead of copying the function, so a chooser plugged in
    // later through ViewDialogs() is used here too.
    macroButtons_->chooseColor = [this](const QColor& initial) -> std::optional<QColor> {
        return viewDialogs_.chooseColor ? viewDialogs_.chooseColor(initial) : std::nullopt;
    };
    macroButtons_->chooseFontSize = [this](int initial) -> std::optional<int> {
        CSiltaFontSizeDlg dialog(initial, *prompt_, frame_.get());
        if (RunDialog(dialog) != QDialog::Accepted) return std::nullopt;
        return dialog.FontSize();
    };
}

// ---- ISiltaMacroHost

void CSiltaApp::SetMacroButtonCaption(uint32_t button, std::u16string_view caption) {
    if (button >= macroCaptions_.size()) return;
    // An empty caption still counts as defined, because the optional then holds a value. Only
    // ClearMacroButtonCaption makes the button void again.
    macroCaptions_[button] = std::u16string(caption);
    ShowMacroButtonCaption(button);
}

void CSiltaApp::ClearMacroButtonCaption(uint32_t button) {
    if (button >= macroCaptions_.size()) return;
    macroCaptions_[button].reset();
    ShowMacroButtonCaption(button);
}

// Indexes macroCaptions_ without a check, so callers must test the range first, as the two methods
// above do. The caption is stored before this call, so nothing is lost while the frame or the
// floating buttons do not exist yet.
void CSiltaApp::ShowMacroButtonCaption(uint32_t button) {
    const std::optional<std::u16string>& caption = macroCaptions_[button];
    if (frame_) {
        frame_->SetMacroCaption(button, ToQString(caption ? *caption : kVoidMacroCaption));
        // Whether a macro's command is enabled depends on the macro being defined, so the commands
        // are brought up to date along with the caption.
        frame_->UpdateCommandUi();
    }
    if (macroButtons_)
        macroButtons_->SetMacroButtonTitle(button, caption ? ToQString(*caption) : QStringLiteral("Void"),
                                           caption.has_value());
}

// Puts every button back to void one by one, then passes place -1 to each toolbar, so no mark of
// the last run macro outlives the captions.
void CSiltaApp::ClearMacroButtonCaptions() {
    for (uint32_t n = 0; n < macroCaptions_.size(); ++n) ClearMacroButtonCaption(n);
    MarkLastRunButton(0, -1);
    for (uint32_t bar = 1; bar < kMacroToolbarCount; ++bar) MarkLastRunButton(bar, -1);
}

void CSiltaApp::MarkLastRunButton(uint32_t toolbar, int32_t place) {
    if (frame_ && toolbar < kMacroToolbarCount) frame_->MacroToolBar(toolbar).MarkLastRunButton(place);
}

void CSiltaApp::SetRecordButton(uint32_t image, std::u16string_view text) {
    if (frame_) frame_->SetRecordButton(image, ToQString(text));
}

void CSiltaApp::DestroyAllMacroButtons() {
    // Without the floating windows, the active document's kept items stand in for them.
    // WriteMacroButtonScriptLines makes the same choice; if the two differed, buttons destroyed
    // here could still be written out.
    if (macroButtons_) macroButtons_->DestroyAllMacroButtons();
    else if (CSiltaDocumentWindow* window = ActiveDocumentWindow()) window->KeptWindowItems().ClearMacroButtons();
}

void CSiltaApp::ShowAllMacroButtons() {
    if (!macroButtons_) return;
    macroButtons_->ShowAllMacroButtons();
    // The toolbars name the buttons a file created as "Void".
    for (uint32_t n = 0; n < macroCaptions_.size(); ++n)
        if (macroCaptions_[n]) macroButtons_->SetMacroButtonTitle(n, ToQString(*macroCaptions_[n]), true);
}

bool CSiltaApp::MacroButtonsChanged() const { return macroButtons_ && macroButtons_->Changed(); }
void CSiltaApp::ClearMacroButtonsChanged() {
    if (macroButtons_) macroButtons_->ClearChanged();
}

void CSiltaApp::SetMacroButtonsTopmost(bool topmost) {
    if (macroButtons_) macroButtons_->SetMacroButtonsTopmost(topmost);
}

void CSiltaApp::WriteMacroButtonScriptLines(std::u16string& out) const {
    if (macroButtons_) macroButtons_->WriteMacroButtonLines(out);
    else if (CSiltaDocumentWindow* window = ActiveDocumentWindow()) window->KeptWindowItems().WriteMacroButtonLines(out);
}

// ---- Commands

void CSiltaApp::OnMacroToolbarCommand(uint16_t command, uint32_t macroIndex) {
    CSiltaDocumentWindow* document = ActiveDocumentWindow();
    if (macroIndex >= macroCaptions_.size()) return;
    // Kept apart from the caption text: the text falls back to the void caption, while has_value()
    // still tells whether the macro is defined.
    const std::optional<std::u16string> defined = macroCaptions_[macroIndex];
    const std::u16string caption = defined.value_or(std::u16string(kVoidMacroCaption));
    switch (command) {
    case kCmdShowAsFloatingButton:
        // The document's MacroWindows goes along as owner. It is the address the execute callback
        // later compares to find the document whose macro to run.
        if (macroButtons_)
            macroButtons_->ShowMacroButton(macroIndex, ToQString(caption), defined.has_value(),
                                           document != nullptr ? &document->MacroWindows() : nullptr);
        return;
    case kCmdDeleteMacro:
        if (document == nullptr) return;
        if (prompt_->Message(frame_.get(), ToQString(DeleteMacroQuestion(caption)), kPromptOkCancel | kPromptIconQuestion) ==
            PromptAnswer::kOk)
            document->Document().ClearMacroButton(macroIndex);
        return;
    case kCmdMacroProperties:
        if (document != nullptr) document->Document().EditMacroProperties(macroIndex);
        return;
    default: return;
    }
}

bool CSiltaApp::OnMacroWindowCommand(uint32_t id) {
    if (!frame_) return false;
    // The toolbar toggles and the floating buttons come before the document test, so they work
    // with no document open. Recording and running a macro need one.
    for (size_t bar = 0; bar < kMacroToolbars.size(); ++bar)
        if (id == kMacroToolbars[bar].toggle) {
            QToolBar& toolBar = frame_->MacroToolBar(bar);
            toolBar.setVisible(!toolBar.isVisible());
            return true;
        }
    if (id == kCmdMacroButtons) {
        if (macroButtons_ && macroButtons_->Shown()) macroButtons_->HideAllMacroButtons();
        else ShowAllMacroButtons();
        return true;
    }
    CSiltaDocumentWindow* document = ActiveDocumentWindow();
    if (document == nullptr) return false;
    if (id == kCmdRecordMacro) {
        document->Document().OnRecordMacro();
        return true;
    }
    if (const auto button = MacroButtonOfCommand(id)) {
        document->Document().ExecuteMacro(*button, false);
        return true;
    }
    return false;
}

// Answers with enabled first, then checked. An empty result means the id does not belong here,
// which differs from a disabled command.
std::optional<CSiltaCommandUi> CSiltaApp::OnUpdateMacroWindowCommand(uint32_t id) const {
    for (size_t bar = 0; bar < kMacroToolbars.size(); ++bar)
        if (id == kMacroToolbars[bar].toggle) return CSiltaCommandUi{true, frame_ && frame_->MacroToolBar(bar).isVisible()};
    if (id == kCmdMacroButtons) return CSiltaCommandUi{true, !macroButtons_ || macroButtons_->Shown()};
    const CSiltaDocumentWindow* document = ActiveDocumentWindow();
    // Enabled whenever a document is active, and checked while its recording value is not zero.
    // With no document it is {false, false}.
    if (id == kCmdRecordMacro)
        return CSiltaCommandUi{document != nullptr,
                               document != nullptr && const_cast<CSiltaDocumentWindow*>(document)->Document().recording != 0};
    if (const auto button = MacroButtonOfCommand(id)) {
        // Read from the active document, not from macroCaptions_. A defined macro gives {true,
        // false}; an undefined one, or no document, gives {false, false}.
        const bool defined =
            document != nullptr && const_cast<CSiltaDocumentWindow*>(document)->Document().macroButtons[*button].defined != 0;
        return CSiltaCommandUi{defined, false};
    }
    return std::nullopt;
}

}  // namespace silta
