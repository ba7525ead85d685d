/*
 * Gives one document its own view of the macro buttons on top of the application's macro host and
 * window lists. A caption call goes to the application first, then into captions_, and TitleButton
 * carries it to the button windows. Calls to those windows pass `this` as the owner, which limits
 * them to the document's buttons. The window lists are fetched anew on each call because they can
 * be absent; the kept items then stand in where the document's buttons are cleared or written.
 */
#include "client/window/floaters/document_macro_host.h"

#include "client/core/document/document_macros.h"
#include "client/widgets/qt_text.h"
#include "client/window/floaters/floaters.h"
#include "client/window/floaters/macro_buttons.h"

namespace silta {

// Both references are kept, so the application and the kept items must outlive this object.
CSiltaDocumentMacroHost::CSiltaDocumentMacroHost(ISiltaAppMacroWindows& app, CSiltaKeptWindowItems& kept)
    : app_(app), kept_(kept) {}

// Callers check the index beforehand; here it goes straight into captions_. The flag after the
// text tells a button really named "Void" from one without a caption.
void CSiltaDocumentMacroHost::TitleButton(uint32_t button) {
    CSiltaMacroButtonWindows* buttons = app_.MacroButtons();
    if (buttons == nullptr) return;
    const std::optional<std::u16string>& caption = captions_[button];
    buttons->SetMacroButtonTitle(button, caption ? ToQString(*caption) : QStringLiteral("Void"), caption.has_value(),
                                 this);
}

// The application is told even when the number lies beyond captions_; only the document's copy and
// the window title are skipped then.
void CSiltaDocumentMacroHost::SetMacroButtonCaption(uint32_t button, std::u16string_view caption) {
    App().SetMacroButtonCaption(button, caption);
    if (button >= captions_.size()) return;
    captions_[button] = std::u16string(caption);
    TitleButton(button);
}

void CSiltaDocumentMacroHost::ClearMacroButtonCaption(uint32_t button) {
    App().ClearMacroButtonCaption(button);
    if (button >= captions_.size()) return;
    captions_[button].reset();
    TitleButton(button);
}

// Each button is retitled one by one, so open windows fall back to "Void" at once.
void CSiltaDocumentMacroHost::ClearMacroButtonCaptions() {
    App().ClearMacroButtonCaptions();
    for (uint32_t n = 0; n < captions_.size(); ++n) {
        captions_[n].reset();
        TitleButton(n);
    }
}

// Without button windows nothing counts as changed.
bool CSiltaDocumentMacroHost::MacroButtonsChanged() const {
    const CSiltaMacroButtonWindows* buttons = app_.MacroButtons();
    return buttons != nullptr && buttons->Changed(this);
}

void CSiltaDocumentMacroHost::ClearMacroButtonsChanged() {
    if (CSiltaMacroButtonWindows* buttons = app_.MacroButtons()) buttons->ClearChanged(this);
}

// The buttons are either in the windows or among the kept items, and the window list decides which
// is cleared. WriteMacroButtonScriptLines makes the same choice, so writing and clearing act on
// the same set.
void CSiltaDocumentMacroHost::DestroyAllMacroButtons() {
    if (app_.MacroButtons() != nullptr) ClearMacroButtons();
    else kept_.ClearMacroButtons();
}

// No owner is passed, so this is not limited to the document's buttons.
void CSiltaDocumentMacroHost::ShowAllMacroButtons() {
    if (CSiltaMacroButtonWindows* buttons = app_.MacroButtons()) buttons->ShowAllMacroButtons();
}

void CSiltaDocumentMacroHost::WriteMacroButtonScriptLines(std::u16string& out) const {
    if (app_.MacroButtons() != nullptr) WriteMacroButtonLines(out);
    else kept_.WriteMacroButtonLines(out);
}

// ---- ISiltaWindowItemSink: the windows only (the kept items call here while they are set).

void CSiltaDocumentMacroHost::CreateMacroButtonFromScript(const MacroButtonFromScript& button) {
    if (CSiltaMacroButtonWindows* buttons = app_.MacroButtons()) buttons->CreateMacroButtonFromScript(button, this);
}

void CSiltaDocumentMacroHost::WriteMacroButtonLines(std::u16string& out) const {
    if (const CSiltaMacroButtonWindows* buttons = app_.MacroButtons()) buttons->WriteMacroButtonLines(out, this);
}

void CSiltaDocumentMacroHost::ClearMacroButtons() {
    if (CSiltaMacroButtonWindows* buttons = app_.MacroButtons()) buttons->DestroyMacroButtons(this);
}

// Floaters, unlike buttons, are created, loaded and written without an owner. With no floater list
// the call does nothing.
void CSiltaDocumentMacroHost::CreateFloaterFromScript(const FloatingMeterFromScript& meter) {
    if (CSiltaFloaters* floaters = app_.Floaters()) floaters->CreateFloaterFromScript(meter);
}

void CSiltaDocumentMacroHost::LoadFloatersFromArchive(std::span<const CSiltaLegacyFloater> floaters) {
    if (CSiltaFloaters* list = app_.Floaters()) list->LoadFloatersFromArchive(floaters);
}

void CSiltaDocumentMacroHost::WriteFloaterLines(std::u16string& out) const {
    if (const CSiltaFloaters* floaters = app_.Floaters()) floaters->WriteFloaterLines(out);
}

}  // namespace silta
