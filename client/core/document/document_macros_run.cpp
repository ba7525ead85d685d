// Running, recording, deleting and editing the document's macros.

#include <memory>

#include "client/core/document/document_macros.h"
#include "client/core/document/document_tqs.h"
#include "client/core/document/macro_host.h"
#include "client/core/app/view_hints.h"
#include "script/macro/macro_list.h"
#include "script/reader/script_file_kind.h"

namespace silta {
namespace {

constexpr uint32_t kRecordImage = 0;
constexpr uint32_t kStopImage = 9;

// The first button without a macro, else the first button.
uint32_t FirstFreeButton(const CSiltaMacroButtons& buttons) {
    for (uint32_t n = 0; n < buttons.size(); ++n)
        if (buttons[n].defined == 0) return n;
    return 0;
}

}  // namespace

void CSiltaDocTqs::ExecuteMacro(uint32_t button, bool log) {
    if (button >= kMacroButtonCount) return;
    ISiltaMacroHost& macros = MacroHost();
    const CSiltaMacroRunState state = macros.GetMacroRunState();
    if ((state.guiEnableFlags & kGuiEnableAltForMacros) != 0 && !macros.IsAltKeyDown()) return;

    ScriptContext context;
    context.network = &network;
    context.autocalibrateSetup = &autocalibrateSetup;
    context.deviceColors = &deviceColors;
    context.guiEnableFlags = state.guiEnableFlags;
    context.forceFlag = macroButtons[button].force;
    context.sessionOnline = state.online;
    context.sessionPrivileges = state.privileges;
    context.windowServices = host_.GetScriptWindowServices();
    bool ran = false;
    {
        CSiltaNetworkLock lock(network);
        ran = RunScriptBlock(context, macroScript, MacroBlockName(button + 1));
    }
    // Reported without the network lock, so that the session's threads go on meanwhile.
    if (!ran) {
        if (log) macros.Log({u"Failed to execute the macro.", std::u16string(kLogError), 1});
        else host_.ShowMessage(u"Failed to execute the macro", DocumentMessageIcon::kWarning);
    }
    if (state.online) macros.WakeOnlineSession();
    host_.SetModifiedFlag(true);
    const CSiltaMacroToolbarPlace place = GetMacroToolbarPlace(button);
    for (uint32_t toolbar = 0; toolbar < kMacroToolbarCount; ++toolbar)
        macros.MarkLastRunButton(toolbar, toolbar == place.toolbar ? place.place : -1);
    host_.UpdateAllViews(kHintEverything, nullptr);
}

void CSiltaDocTqs::OnRecordMacro() {
    if (recording != 0) return StopMacroRecording();
    MacroHost().SetRecordButton(kStopImage, u"  Stop  ");
    TakeMacroSnapshot(recordingSnapshot, network);
    recording = 1;
}

void CSiltaDocTqs::StopMacroRecording() {
    ISiltaMacroHost& macros = MacroHost();
    macros.SetRecordButton(kRecordImage, u"Record");
    recording = 0;
    auto block = std::make_unique<CompiledScriptBlock>();
    switch (CreateRecordedMacroCommands(recordingSnapshot, &network, block.get())) {
    case MacroRecordResult::kRecorded: {
        const auto choice =
            macros.ChooseMacro(macroButtons, FirstFreeButton(macroButtons), *block, CSiltaMacroDialogMode::kNewMacro);
        if (!choice || choice->button >= kMacroButtonCount) return;
        block->name = MacroBlockName(choice->button + 1);
        StoreMacroBlock(macroScript, std::move(block));
        macrosModified = 1;
        CSiltaMacroButton& chosen = macroButtons[choice->button];
        chosen = {1, choice->force ? 1u : 0u, choice->name};
        macros.SetMacroButtonCaption(choice->button, chosen.name);
        return;
    }
    case MacroRecordResult::kStructureChanged:
        host_.ShowMessage(u"Cannot record new macro:\n\nnetwork configuration was modified.",
                          DocumentMessageIcon::kWarning);
        return;
    case MacroRecordResult::kNothingChanged:
        host_.ShowMessage(u"Nothing was recorded.", DocumentMessageIcon::kInformation);
        return;
    case MacroRecordResult::kNotGiven: return;
    }
}

void CSiltaDocTqs::ClearMacroButton(uint32_t button) {
    if (button >= kMacroButtonCount) return;
    if (ClearMacroBlock(macroScript, button + 1)) macrosModified = 1;
    macroButtons[button] = {};
    MacroHost().SetMacroButtonCaption(button, kVoidMacroCaption);
}

void CSiltaDocTqs::EditMacroProperties(uint32_t button) {
    if (button >= kMacroButtonCount) return;
    CompiledScriptBlock* block = FindCompiledBlock(macroScript, MacroBlockName(button + 1));
    if (block == nullptr) return;
    ISiltaMacroHost& macros = MacroHost();
    const auto choice = macros.ChooseMacro(macroButtons, button, *block, CSiltaMacroDialogMode::kProperties);
    if (!choice || choice->button >= kMacroButtonCount) return;
    const uint32_t target = choice->button;
    const CSiltaMacroButton chosen{1, choice->force ? 1u : 0u, choice->name};
    // An OK that changed nothing leaves the macros as they are.
    if (target == button && macroButtons[button] == chosen) return;
    if (target != button) {
        // The macro moves to the chosen button, in place of any macro there.
        (void)ClearMacroBlock(macroScript, target + 1);
        block->name = MacroBlockName(target + 1);
        macroButtons[button] = {};
        macros.SetMacroButtonCaption(button, kVoidMacroCaption);
    }
    macroButtons[target] = chosen;
    macros.SetMacroButtonCaption(target, choice->name);
    macrosModified = 1;
}

}  // namespace silta
