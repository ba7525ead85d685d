// Running, recording, deleting and editing the document's macros.

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/document/document_macros.h"
#include "client/core/document/document_tqs.h"
#include "client/core/document/macro_host.h"
#include "client/core/app/view_hints.h"
#include "client/core/session/edits_in_flight.h"
#include "model/channels/channel_set_interface.h"
#include "model/users/privileges.h"
#include "script/commands/channel_commands.h"
#include "model/traits/enumeration_names.h"
#include "script/commands/device_setup_commands.h"
#include "script/commands/network_setup_commands.h"
#include "script/commands/serial_port_commands.h"
#include "script/commands/write_emulation_mode_command.h"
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
    // With every button taken, the dialog is still given a valid proposal, button 0; the operator
    // may pick another one or cancel.
    return 0;
}

template <class... Command>
bool IsOneOf(const CCmd& command) {
    // The casts are tried in order and stop at the first match. A class derived from a listed
    // command matches too, and an empty list gives false.
    return (... || (dynamic_cast<const Command*>(&command) != nullptr));
}

// Lines that set up the network or a device. The server takes such changes from a Send
// alone: run online they would change only this client's copy.
bool ChangesNetworkSetup(const CCmd& command) {
    // This list is the whole test: a command type that is not named here is executed by
    // RunMacroOnline like an ordinary line. A new set-up command therefore has to be added here as
    // well, or an online macro would change this client's copy with it.
    return IsOneOf<CCmdSetSystemSetup, CCmdSetAudioInputMap, CCmdSetConfigurationName, CCmdSetConnectionPoint,
                   CCmdSetDevice, CCmdSetDeviceName, CCmdSetDeviceCard, CCmdSetDeviceClock, CCmdSetDeviceClockOutput,
                   CCmdSetDeviceEthernet, CCmdSetDeviceSRC, CCmdSetDeviceIDExtension, CCmdSetDevicePort,
                   CCmdSetDeviceVideo, CCmdSetDevicePortMADI, CCmdSetDeviceRS485Input, CCmdSetDeviceParent,
                   CCmdSetDeviceClockSource, CCmdSetDeviceEthernetIP, CCmdSetVideoChannelName, CCmdSetDeviceRS485,
                   CCmdSetDeviceSlot, CCmdSetDeviceRS422>(command);
}

// What an online run left out, for the log.
struct OnlineMacroRun {
    std::vector<std::u16string> refusedLines;  // keywords, each once
    std::vector<uint8_t> unwrittenEmulation;   // slots
    std::vector<uint8_t> namesAway;            // slots off the ring: their names are not set
    std::vector<uint8_t> namesWithoutRight;    // slots the account may not rename
};

void AddSlotOnce(std::vector<uint8_t>& slots, uint8_t slot) {
    // The linear search keeps the slots in the order they were first met, and a list can't grow
    // past the number of slots.
    if (std::ranges::find(slots, slot) == slots.end()) slots.push_back(slot);
}

// Every channel name of the network, per slot.
using NetworkNames = std::array<std::vector<std::u16string>, CSiltaNetwork::kSlotCount>;
// The caller holds the network lock. An empty slot leaves an empty vector, so the comparison in
// SendChangedNames has nothing to walk there.
NetworkNames TakeNames(const CSiltaNetwork& network) {
    NetworkNames names;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        const CSiltaDevice* device = network.GetDevice(slot);
        if (device == nullptr) continue;
        const int count = int(device->GetChannelCount(kAllChannelsKind));
        for (int ch = 0; ch < count; ++ch) names[size_t(slot)].push_back(device->GetName(ch));
    }
    return names;
}

// A SetChannelName run online: each name it changed goes to the server as the page's
// rename does, or, where the server would not take it, goes back with a line.
void SendChangedNames(const ScriptContext& context, const NetworkNames& before, OnlineMacroRun& run) {
    CSiltaNetwork& network = *context.network;
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        CSiltaDevice* device = network.GetDevice(slot);
        if (device == nullptr) continue;
        const std::vector<std::u16string>& held = before[size_t(slot)];
        // The bound is the count taken before the command, so each index read from the earlier
        // names exists.
        for (int ch = 0; ch < int(held.size()); ++ch) {
            if (device->GetName(ch) == held[size_t(ch)]) continue;
            // The ring is tested before the rights, so a device that fails both is reported as
            // away and not a second time for the missing right.
            if (device->onlineFlag == 0) {
                AddSlotOnce(run.namesAway, uint8_t(slot));
            } else if (!CSiltaPrivileges::HasRights(uint32_t(slot), context.sessionPrivileges, kRightLocalSettings)) {
                AddSlotOnce(run.namesWithoutRight, uint8_t(slot));
            } else {
                // The new name stays in the device and is marked as an edit in flight. The
                // continue matters: falling through would put the old name back at the end of the
                // loop.
                Mark(*device, {uint8_t(slot), EditedValue::kName, ch});
                continue;
            }
            // Both refusals end here. Without this the client would show a name that the server
            // was never sent.
            device->SetName(ch, held[size_t(ch)]);
        }
    }
}

// Runs a macro while online, under the network lock. Set-up lines are left out. The
// emulation setups stay as the server holds them: each emulation write queued carries
// the setup as the macro left it then, and the server's echo brings it to the device
// here; a refused write leaves the server's.
OnlineMacroRun RunMacroOnline(const ScriptContext& context, const CompiledScriptBlock& block) {
    OnlineMacroRun run;
    CSiltaNetwork& network = *context.network;
    std::array<std::optional<CSiltaEmulationModeSetup>, CSiltaNetwork::kSlotCount> held;  // before the run
    // Copied while no entry of the first array is filled, so a slot gets a value here once an
    // emulation write for it has been queued, and an empty entry means the macro wrote nothing
    // there.
    auto written = held;  // the last setup queued per slot
    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot)
        if (const CSiltaDevice* device = network.GetDevice(slot)) held[size_t(slot)] = device->emulation;

    for (const std::shared_ptr<CCmd>& command : block.commands) {
        if (!command) continue;
        // Tested before Execute, so a refused line has no effect at all and the rest of the macro
        // still runs.
        if (ChangesNetworkSetup(*command)) {
            std::u16string keyword = command->GetSourceStatement().name;
            // A macro with three SetDevice lines gives one entry, which keeps the log line short.
            if (std::ranges::find(run.refusedLines, keyword) == run.refusedLines.end())
                run.refusedLines.push_back(std::move(keyword));
            continue;
        }
        if (dynamic_cast<const CCmdSetChannelName*>(command.get()) != nullptr) {
            // Taken anew for each SetChannelName and under the lock that is already held, so the
            // differences found afterwards come from this one command. Names refused for an
            // earlier line have been put back by then and are not reported through a later one.
            const NetworkNames before = TakeNames(network);
            (void)command->Execute(context);
            SendChangedNames(context, before, run);
            continue;
        }
        // Execute's result is not used; growth of the queue is what shows that the line queued a
        // command. The size has to be read before the call.
        const size_t queued = network.commandQueue.size();
        (void)command->Execute(context);
        if (network.commandQueue.size() == queued) continue;
        const auto* write = dynamic_cast<const CCmdWriteDeviceEmulationMode*>(network.commandQueue.back().get());
        // The slot count stands for "not an emulation write". It fails the range test on the next
        // line, so other queued commands end with a null device and stay in the queue unchanged.
        const uint8_t slot = write ? write->GetDevice() : CSiltaNetwork::kSlotCount;
        const CSiltaDevice* device = slot < CSiltaNetwork::kSlotCount ? network.GetDevice(slot) : nullptr;
        if (device == nullptr) continue;
        auto hold = std::make_shared<CCmdWriteDeviceEmulationMode>();
        hold->SetDevice(slot);
        // The setup is copied now because the device's own one goes on changing: later lines may
        // alter it, and the end of the run puts the earlier setup back. The command has to carry
        // what was valid at this line.
        hold->HoldSetup(device->emulation);
        network.commandQueue.back() = std::move(hold);
        written[slot] = device->emulation;
    }

    for (int slot = 0; slot < CSiltaNetwork::kSlotCount; ++slot) {
        CSiltaDevice* device = network.GetDevice(slot);
        const auto& before = held[size_t(slot)];
        if (device == nullptr || !before) continue;
        // The reference is the last setup queued, or the one from before the run if none was. Say
        // a macro sets up slot 3, writes it and then alters it again: the queued command carries
        // the first setup, the device holds the second, and slot 3 is reported as unwritten.
        const CSiltaEmulationModeSetup& last = written[size_t(slot)] ? *written[size_t(slot)] : *before;
        if (EmulationModeSetupDiffers(device->emulation, last)) run.unwrittenEmulation.push_back(uint8_t(slot));
        // Has to follow the comparison. Restored earlier, the device would equal the setup from
        // before the run, and changes that were never written would go unreported.
        device->emulation = *before;
    }
    return run;
}

// Each list that has entries gives one warning line. ExecuteMacro also calls this after an offline
// run, where all the lists are empty and nothing is logged.
void LogOnlineMacroRun(ISiltaMacroHost& macros, std::u16string_view macro, const OnlineMacroRun& run) {
    const std::u16string prefix = u"Macro \"" + std::u16string(macro) + u"\": ";
    if (!run.refusedLines.empty()) {
        std::u16string lines;
        for (const std::u16string& keyword : run.refusedLines) lines += (lines.empty() ? u"" : u", ") + keyword;
        macros.Log({prefix + lines + u" not run while online: the network and device set-up is changed offline "
                                     u"and reaches the server with a Send.",
                    std::u16string(kLogWarning), 1});
    }
    const auto devicesOf = [](const std::vector<uint8_t>& slots) {
        std::u16string devices;
        for (uint8_t slot : slots) devices += (devices.empty() ? u"" : u", ") + std::u16string(GetDeviceIdName(slot));
        return devices;
    };
    if (!run.namesAway.empty()) {
        macros.Log({prefix + u"SetChannelName not run for " + devicesOf(run.namesAway) +
                        u": the device is not on the ring.",
                    std::u16string(kLogWarning), 1});
    }
    if (!run.namesWithoutRight.empty()) {
        macros.Log({prefix + u"SetChannelName not run for " + devicesOf(run.namesWithoutRight) +
                        u": the account may not change the local settings there.",
                    std::u16string(kLogWarning), 1});
    }
    if (!run.unwrittenEmulation.empty()) {
        macros.Log({prefix + u"the emulation setup of " + devicesOf(run.unwrittenEmulation) +
                        u" is not changed: while online it changes only by WriteDeviceEmulationMode.",
                    std::u16string(kLogWarning), 1});
    }
}

}  // namespace

void CSiltaDocTqs::ExecuteMacro(uint32_t button, bool log) {
    if (button >= kMacroButtonCount) return;
    ISiltaMacroHost& macros = MacroHost();
    // Asked once, so the Alt test, the choice between online and offline, the rights and the
    // wake-up at the end all work from the same answer, even if the session changes during the
    // run.
    const CSiltaMacroRunState state = macros.GetMacroRunState();
    // With the option set, a press without Alt is ignored silently: nothing runs and no view is
    // updated.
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
    OnlineMacroRun online;
    {
        // The enclosing braces end the lock before the log lines and the message box. A box shown
        // inside them would hold up the session's threads until the operator answered.
        CSiltaNetworkLock lock(network);
        // Buttons count from 0 and blocks from 1, so button 0 runs the block named
        // MacroBlockName(1).
        const std::u16string name = MacroBlockName(button + 1);
        if (!state.online) {
            ran = RunScriptBlock(context, macroScript, name);
        } else if (const CompiledScriptBlock* block = FindCompiledBlock(macroScript, name)) {
            // Finding the block counts as having run, even if lines were left out; those are told
            // by the online report and not as a failure.
            ran = true;
            online = RunMacroOnline(context, *block);
        }
    }
    // Reported without the network lock, so that the session's threads go on meanwhile.
    LogOnlineMacroRun(macros, macroButtons[button].name, online);
    // The log argument picks the place of the failure text: a log line that doesn't stop the
    // caller, or a message box.
    if (!ran) {
        if (log) macros.Log({u"Failed to execute the macro.", std::u16string(kLogError), 1});
        else host_.ShowMessage(u"Failed to execute the macro", DocumentMessageIcon::kWarning);
    }
    // Done after the lock is released, once the macro's commands are in the network's queue.
    if (state.online) macros.WakeOnlineSession();
    host_.SetModifiedFlag(true);
    const CSiltaMacroToolbarPlace place = GetMacroToolbarPlace(button);
    // Every toolbar is told, so that an older mark goes away. If the button sits at place 4 of
    // toolbar 1, that toolbar gets 4 and the others get -1.
    for (uint32_t toolbar = 0; toolbar < kMacroToolbarCount; ++toolbar)
        macros.MarkLastRunButton(toolbar, toolbar == place.toolbar ? place.place : -1);
    host_.UpdateAllViews(kHintEverything, nullptr);
}

void CSiltaDocTqs::OnRecordMacro() {
    // The same button starts and stops, and the flag tells which press this is.
    if (recording != 0) return StopMacroRecording();
    MacroHost().SetRecordButton(kStopImage, u"  Stop  ");
    // Recording keeps no list of actions. It holds the state at the start, and the macro is made
    // at Stop from what differs between this snapshot and the network.
    TakeMacroSnapshot(recordingSnapshot, network);
    recording = 1;
}

void CSiltaDocTqs::AbandonMacroRecording() {
    // Lets the closing path call this whether or not a recording is running.
    if (recording == 0) return;
    ISiltaMacroHost& macros = MacroHost();
    macros.SetRecordButton(kRecordImage, u"Record");
    recording = 0;
    macros.Log({u"Macro recording stopped: the document was closed before Stop, so nothing was recorded.",
                std::u16string(kLogWarning), 1});
}

void CSiltaDocTqs::StopMacroRecording() {
    ISiltaMacroHost& macros = MacroHost();
    macros.SetRecordButton(kRecordImage, u"Record");
    // Cleared before the comparison and the dialog, so that every way out below, a cancelled
    // dialog included, leaves the document ready for a new recording.
    recording = 0;
    auto block = std::make_unique<CompiledScriptBlock>();
    switch (CreateRecordedMacroCommands(recordingSnapshot, &network, block.get())) {
    case MacroRecordResult::kRecorded: {
        const auto choice =
            macros.ChooseMacro(macroButtons, FirstFreeButton(macroButtons), *block, CSiltaMacroDialogMode::kNewMacro);
        // A cancelled dialog, or a button out of range, drops the recorded block here; the buttons
        // and the macro script are still untouched.
        if (!choice || choice->button >= kMacroButtonCount) return;
        // The name ties the block to its button, so it can be set only after the choice and must
        // be set before the block is handed over on the next line.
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
    // The modified flag is raised only when a block was really removed. The button's record and
    // caption are cleared in either case.
    if (ClearMacroBlock(macroScript, button + 1)) macrosModified = 1;
    macroButtons[button] = {};
    MacroHost().ClearMacroButtonCaption(button);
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
        // The rename is what moves the macro, since blocks are found by name. Moving from button 4
        // to 7 turns MacroBlockName(5) into MacroBlockName(8). The target's block is cleared first
        // so that two blocks don't share a name, and that call must leave this block in place,
        // because the pointer is still used.
        block->name = MacroBlockName(target + 1);
        macroButtons[button] = {};
        macros.ClearMacroButtonCaption(button);
    }
    macroButtons[target] = chosen;
    macros.SetMacroButtonCaption(target, choice->name);
    macrosModified = 1;
}

}  // namespace silta
