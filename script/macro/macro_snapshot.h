#pragma once
// Macro recording: a snapshot of the network when recording starts, and the commands
// that take the network from that snapshot to its state when recording stops. Only
// what an operator changes on a live network is recorded: gain, phantom, PAD, audio and
// video routing and the emulation-mode setup. Client only.

#include <cstdint>
#include <vector>

#include "model/records/channel_source.h"
#include "model/records/module_code.h"
#include "model/settings/device_setup_records.h"
#include "model/settings/emulation_mode_setup.h"
#include "model/settings/local_settings.h"
#include "model/traits/device_type_code.h"
#include "script/framework/compiled_script.h"

namespace silta {

class CSiltaNetwork;

struct MacroChannelSnapshot {
    int8_t gain = 0;
    uint8_t phantom = 0;
    uint8_t pad = 0;
    CSiltaChannelSource source;  // none until read
};

struct MacroDeviceSnapshot {
    uint8_t id = 255;
    DeviceTypeCode typeCode = kNoDeviceType;
    std::array<CSiltaModuleCode, CSiltaLocalSettings::kModuleCount> modules{};
    CSiltaStreamTable madiStreams;
    CSiltaStreamTable madiCatStreams;
    CSiltaConsoleCard consoleCard;
    CSiltaEmulationModeSetup emulation;
    std::vector<MacroChannelSnapshot> channels;  // in channel order
    std::vector<int32_t> videoSources;           // of each video output, in order
};

// One record per present device, in ring-slot order.
using MacroSnapshot = std::vector<MacroDeviceSnapshot>;

enum class MacroRecordResult : uint32_t {
    kNotGiven = 0,          // no network or no block: nothing done
    kStructureChanged = 1,  // devices or their configuration changed: nothing appended
    kNothingChanged = 2,
    kRecorded = 3,          // commands appended to the block
};

void InitMacroDeviceSnapshot(MacroDeviceSnapshot& record);

// Replaces the snapshot with the network's current state, under the network lock.
void TakeMacroSnapshot(MacroSnapshot& snapshot, const CSiltaNetwork& network);

// Appends to `block` the commands that change the snapshot's state into the network's,
// device by device in slot order (channels, then video routing, then emulation), under
// the network lock. A device added, removed, moved or retyped, a card-port, MADI or
// console-card change, or a different number of channels or video outputs, is a
// structure change: a macro only replays on the network it was recorded on.
MacroRecordResult CreateRecordedMacroCommands(const MacroSnapshot& snapshot, const CSiltaNetwork* network,
                                              CompiledScriptBlock* block);

}  // namespace silta
