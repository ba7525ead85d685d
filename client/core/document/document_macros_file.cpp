// The document's macro files (.tqm): loading, saving, closing and the macro menu's file
// commands.

#include <cerrno>
#include <vector>

#include "client/core/app/save_failure_text.h"
#include "client/core/document/bounded_file.h"
#include "client/core/document/document_macros.h"
#include "client/core/document/document_tqs.h"
#include "client/core/document/macro_host.h"
#include "model/text/script_format.h"
#include "script/framework/script_loader.h"
#include "script/reader/script_text_file.h"
#include "script/writers/macro_definitions.h"
#include "script/writers/script_file_frames.h"

namespace silta {
namespace {

// Moves the document's macros between a file and memory: compiled blocks in macroScript, names and
// flags in macroButtons, triggers in triggerSetup. The menu handlers choose a path and then go
// through LoadMacroFile or SaveMacroFile, while OnCloseMacroFile offers to save before it empties
// everything. The flags macroFileOpen and macrosModified tell these steps whether macros are
// present, so a close has to clear both before another file can load.
constexpr ScriptFileKind kKind = ScriptFileKind::kMacroFile;
constexpr std::u16string_view kDefaultMacroFileName = u"Siltavox 1";
constexpr std::u16string_view kSaveFailed = u"Failed to save macro file.";

}  // namespace

void FreeCompiledScript(CompiledScript& script) { script.clear(); }

// Returns one shared null host when no window exists, so callers need no null check.
ISiltaMacroHost& CSiltaDocTqs::MacroHost() const {
    static CSiltaNullMacroHost none;
    ISiltaMacroHost* macros = host_.GetMacroHost();
    return macros ? *macros : none;
}

// Refuses without a message while macros are open or modified; the caller closes them first. With
// setName false the file name and title are left to the caller, as OnOpenMacroFile does.
bool CSiltaDocTqs::LoadMacroFile(const std::filesystem::path& path, bool setName) {
    if (macroFileOpen != 0 || macrosModified != 0) return false;
    const auto warn = [&](std::u16string_view text) {
        host_.ShowMessage(text, DocumentMessageIcon::kWarning);
        return false;
    };
    std::vector<uint8_t> bytes;
    switch (ReadBoundedFile(path, kMaxScriptFileBytes, bytes)) {
    case BoundedFileRead::kRead: break;
    case BoundedFileRead::kCannotOpen: return warn(u"Failed to open macro file");
    case BoundedFileRead::kCannotRead: return warn(u"Failed to read macro file");
    case BoundedFileRead::kTooLarge: return warn(GetScriptLoadMessage(kKind, ScriptLoadProblem::kParseFailed));
    }
    // Everything is checked and compiled aside; the document changes only after that.
    std::u16string text;
    LoadedScript loaded;
    // Starts as a parse failure, so bytes that cannot be decoded are reported like a script that
    // does not parse.
    std::optional<ScriptLoadProblem> problem = ScriptLoadProblem::kParseFailed;
    if (DecodeScriptText(bytes, text)) problem = LoadScriptText(kKind, text, loaded);
    if (problem) return warn(GetScriptLoadMessage(kKind, *problem));

    macroScript = std::move(loaded.compiled);
    for (const MacroDefinition& macro : loaded.macros) {
        // Macro numbers start at 1 and the array at 0: macro 1 fills macroButtons[0].
        CSiltaMacroButton& button = macroButtons[macro.number - 1];
        button.defined = 1;
        button.force = macro.force ? 1 : 0;
        button.name = macro.displayName;
    }
    // Running the entry block applies the file's configuration to triggerSetup and the window
    // services. It follows the move because it runs from macroScript.
    ScriptContext context;
    context.triggerSetup = &triggerSetup;
    context.windowServices = host_.GetScriptWindowServices();
    (void)RunScriptBlock(context, macroScript, GetEntryBlockName(kKind));

    ISiltaMacroHost& macros = MacroHost();
    macros.TriggerEntriesChanged(triggerSetup);
    for (uint32_t n = 0; n < kMacroButtonCount; ++n)
        if (macroButtons[n].defined != 0) macros.SetMacroButtonCaption(n, macroButtons[n].name);
    // Cleared after the entry block and the captions, so that loading does not itself count as an
    // edit to be saved.
    macros.ClearMacroButtonsChanged();
    triggerSetup.changed = 0;
    macroFileOpen = 1;
    macroFilePath = path.u16string();
    macros.AddRecentMacroFile(path);
    if (setName) {
        macroFileName = path.filename().u16string();
        UpdateTitle();
    }
    macros.ShowAllMacroButtons();
    return true;
}

// Appends the configuration part first, then the macro definitions with each button's force flag
// and name. It changes nothing in the document.
void CSiltaDocTqs::StoreMacroFile(std::u16string& out) const {
    const ISiltaMacroHost& macros = MacroHost();
    BeginMacroFile(out);
    macros.WriteMacroButtonScriptLines(out);
    macros.WriteTriggerScriptLines(triggerSetup, out);
    EndMacroConfiguration(out);
    MacroAttributeTable attributes;
    for (uint32_t n = 0; n < kMacroButtonCount; ++n)
        attributes[n] = {macroButtons[n].force, macroButtons[n].name};
    // Only the definitions are given the network, so the lock is taken after the macro host's
    // calls.
    CSiltaNetworkLock lock(network);
    WriteMacroDefinitions(attributes, macroScript, out, &network);
}

bool CSiltaDocTqs::SaveMacroFile(const std::filesystem::path& path) {
    std::u16string text;
    StoreMacroFile(text);
    // A failed write returns before any state changes, so the macros stay modified and can be
    // saved again. On success the name and title are still the caller's to update.
    if (!WriteScriptTextFile(path, text)) return false;
    ISiltaMacroHost& macros = MacroHost();
    macrosModified = 0;
    macroFilePath = path.u16string();
    macroFileOpen = 1;
    macros.ClearMacroButtonsChanged();
    triggerSetup.changed = 0;
    macros.AddRecentMacroFile(path);
    return true;
}

// Returns nothing: callers read macroFileOpen and macrosModified afterwards to learn whether the
// macros were closed.
void CSiltaDocTqs::OnCloseMacroFile() {
    ISiltaMacroHost& macros = MacroHost();
    if (macroFileOpen == 0 && macrosModified == 0 && triggerSetup.changed == 0) {
        autoload = 0;
        return;
    }
    // Set before the question, so a cancelled close leaves autoload at 1.
    autoload = 1;
    const bool changed = macrosModified != 0 || macros.MacroButtonsChanged();
    const bool something = macroFileOpen != 0 || !macroScript.empty();
    // Changed buttons alone raise no question when no file is open and no macro is compiled; a
    // changed trigger setup does so by itself.
    if ((changed && something) || triggerSetup.changed != 0) {
        std::u16string question;
        if (macroFileOpen != 0) AppendFormat(question, u"Save changes to %s macro file?", {Arg(macroFileName)});
        else question = u"Save recorded macros?";
        switch (host_.AskYesNoCancel(question)) {
        case DocumentAnswer::kCancel: return;
        case DocumentAnswer::kYes: {
            std::optional<std::filesystem::path> path;
            // An open file is written back to its own path; recorded macros need one chosen.
            // Cancelling that choice, like a failed save, abandons the close with the macros kept.
            if (macroFileOpen != 0) path = std::filesystem::path(macroFilePath);
            else path = macros.ChooseMacroFileToSave(kDefaultMacroFileName);
            if (!path) return;
            if (!SaveMacroFile(*path)) {
                host_.ShowMessage(SaveFailureText(kSaveFailed, *path, errno), DocumentMessageIcon::kError);
                return;
            }
            break;
        }
        case DocumentAnswer::kNo:
            // Recorded macros that were never saved are not loaded at the next start.
            if (macroFileOpen == 0 && macrosModified != 0 && !macroScript.empty()) autoload = 0;
            break;
        }
    }
    // Reached when nothing needed saving, after a successful save, or after No; from here the
    // macros are discarded.
    macroButtons.fill(CSiltaMacroButton{});
    macros.DestroyAllMacroButtons();
    // Entries are reset before the host is told, so it sees the emptied setup.
    for (CSiltaTriggerEntry& entry : triggerSetup.entries) {
        entry.count = 0;
        entry.program = -1;
    }
    macros.TriggerEntriesChanged(triggerSetup);
    macros.ClearMacroButtonCaptions();
    FreeCompiledScript(macroScript);
    macroFileOpen = 0;
    macrosModified = 0;
    triggerSetup.changed = 0;
    macros.ClearMacroButtonsChanged();
    macroFileName.clear();
    macroFilePath.clear();
    UpdateTitle();
}

bool CSiltaDocTqs::QueryCloseMacros() {
    // While the document is going online or receiving, the macros stay open and the answer is yes
    // without a question.
    if (synchronizing != 0) return true;
    OnCloseMacroFile();
    return macroFileOpen == 0 && macrosModified == 0;
}

void CSiltaDocTqs::OnOpenMacroFile() {
    // The file is chosen before the current one is closed, so cancelling the choice leaves the
    // current macros untouched.
    const std::optional<std::filesystem::path> path = MacroHost().ChooseMacroFileToOpen();
    if (!path) return;
    OnCloseMacroFile();
    // The close was cancelled or its save failed; the old macros stay and nothing is loaded.
    if (macroFileOpen != 0 || macrosModified != 0) return;
    // The previous macros are already gone here, so a failed load leaves the document without a
    // macro file.
    if (!LoadMacroFile(*path, false)) return;
    macroFileName = path->filename().u16string();
    UpdateTitle();
}

void CSiltaDocTqs::SaveMacroFileAsChosen(std::u16string_view name) {
    const std::optional<std::filesystem::path> path = MacroHost().ChooseMacroFileToSave(name);
    if (!path) return;
    // The name and title follow only after a successful save, so a failure keeps the old ones.
    if (!SaveMacroFile(*path)) {
        host_.ShowMessage(SaveFailureText(kSaveFailed, *path, errno), DocumentMessageIcon::kError);
        return;
    }
    macroFileName = path->filename().u16string();
    UpdateTitle();
}

void CSiltaDocTqs::OnSaveMacroFile() {
    // There is something to save when a file is open, or when modified macros exist with at least
    // one compiled block.
    if (macroFileOpen == 0 && (macrosModified == 0 || macroScript.empty())) return;
    if (macroFileOpen == 0) return SaveMacroFileAsChosen(kDefaultMacroFileName);
    const std::filesystem::path path(macroFilePath);
    if (!SaveMacroFile(path))
        host_.ShowMessage(SaveFailureText(u"Failed to save macor file.", path, errno), DocumentMessageIcon::kError);
}

void CSiltaDocTqs::OnSaveMacroFileAs() {
    if (macroFileOpen == 0 && (macrosModified == 0 || macroScript.empty())) return;
    // Suggests the open file's name; recorded macros, or an open file without a name, get the
    // default.
    SaveMacroFileAsChosen(macroFileOpen != 0 && !macroFileName.empty() ? std::u16string_view(macroFileName)
                                                                        : kDefaultMacroFileName);
}

void CSiltaDocTqs::OnMacroTriggers() {
    // A true answer marks the macros modified, so closing later asks about saving them.
    if (MacroHost().EditTriggers(triggerSetup)) macrosModified = 1;
}

bool CSiltaDocTqs::CanEditMacroTriggers() const {
    // Triggers can be edited only offline, and only while a macro file is open or macros are
    // modified.
    return !MacroHost().GetMacroRunState().online && (macroFileOpen != 0 || macrosModified != 0);
}

}  // namespace silta
