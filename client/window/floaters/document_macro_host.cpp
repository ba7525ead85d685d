#include "client/window/floaters/document_macro_host.h"

#include "client/window/frame/application.h"
#include "client/window/floaters/floaters.h"
#include "client/window/floaters/macro_buttons.h"

namespace silta {

CSiltaDocumentMacroHost::CSiltaDocumentMacroHost(CSiltaApp& app, const CSiltaDocumentWindow& document)
    : app_(app), document_(document) {}

ISiltaMacroHost& CSiltaDocumentMacroHost::App() const { return app_; }

void CSiltaDocumentMacroHost::WriteMacroButtonScriptLines(std::u16string& out) const {
    if (const CSiltaMacroButtonWindows* buttons = app_.MacroButtons()) buttons->WriteMacroButtonLines(out, &document_);
}

void CSiltaDocumentMacroHost::CreateMacroButtonFromScript(const MacroButtonFromScript& button) {
    if (CSiltaMacroButtonWindows* buttons = app_.MacroButtons()) buttons->CreateMacroButtonFromScript(button, &document_);
}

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
