/*
 * Records a macro by difference: one pass copies the devices' settings, and a later pass compares
 * that copy with the devices as they are now and appends commands carrying the new values.
 * TakeMacroSnapshot must therefore run before the changes and CreateRecordedMacroCommands after
 * them. Entries are matched by position, so the second pass first checks that devices, cards,
 * streams and channel counts still agree, and only then reads the recorded lists by index. Both
 * passes hold the network lock while they read.
 */
#include "script/macro/macro_snapshot.h"

#include "model/channels/channel_set_interface.h"
#include "model/network/network.h"
#include "model/traits/device_type_traits.h"
#include "script/commands/channel_commands.h"
#include "script/commands/emulation_mode_commands.h"
#include "script/commands/write_emulation_mode_command.h"

namespace silta {

namespace {

// A microphone input whose PAD is recorded with its gain.
constexpr int kConnectorMicWithPad = 5;


// An empty slot is marked in either field, so two empty slots count as equal whatever their other
// field holds; a card put in or taken out still counts as a difference.
bool ModuleCodesDiffer(const CSiltaModuleCode& a, const CSiltaModuleCode& b) {
    const auto noCard = [](const CSiltaModuleCode& m) {
        return m.kind == CSiltaModuleCode::kNoCard || m.layout == CSiltaModuleCode::kNoCard;
    };
    if (noCard(a) && noCard(b)) return false;
    return !(a == b);
}

// What a disabled stream still holds does not matter: two disabled entries are equal, and a full
// comparison is made once either is in use.
bool StreamsDiffer(const CSiltaStreamEntry& a, const CSiltaStreamEntry& b) {
    if (a.standard == CSiltaStreamEntry::kDisabled && b.standard == CSiltaStreamEntry::kDisabled) return false;
    return !(a == b);
}

// Keeps a reported count usable as a loop bound over fixed arrays: -1 gives 0, and with a limit of
// 8 a count of 10 gives 8.
int ClampedCount(int count, int limit) { return count < 0 ? 0 : count > limit ? limit : count; }

uint32_t ChannelCount(const CSiltaDevice& device) { return device.GetChannelCount(kAllChannelsKind); }

// True when the record cannot be compared with the device entry by entry. Id and type are tested
// first, so the tests below can take their counts from the current device alone.
bool StructureDiffers(const MacroDeviceSnapshot& r, const CSiltaDevice& d) {
    if (r.id != d.id || r.typeCode != d.typeCode) return true;
    const int ports = ClampedCount(d.GetPortCount(), CSiltaLocalSettings::kModuleCount);
    for (int i = 0; i < ports; ++i)
        if (ModuleCodesDiffer(r.modules[size_t(i)], d.modules[size_t(i)])) return true;
    const int streams = ClampedCount(d.GetMadiStreamCount(), CSiltaStreamTable::kEntryCount);
    for (int i = 0; i < streams; ++i)
        if (StreamsDiffer(r.madiStreams.entries[size_t(i)], d.madiStreams.entries[size_t(i)])) return true;
    const int catStreams = ClampedCount(d.GetMadiCatStreamCount(), CSiltaStreamTable::kEntryCount);
    for (int i = 0; i < catStreams; ++i)
        if (StreamsDiffer(r.madiCatStreams.entries[size_t(i)], d.madiCatStreams.entries[size_t(i)])) return true;
    if (HasConsoleCard(d.typeCode) && !(r.consoleCard == d.consoleCard)) return true;
    // The recorded lists are indexed by the current channels and outputs: a different
    // count is a different configuration, never a read past the snapshot.
    if (r.channels.size() != ChannelCount(d)) return true;
    // The snapshot's list was filled up to the same clamped count, so both places must use the
    // same limit to agree.
    if (r.videoSources.size() != size_t(ClampedCount(d.Video().GetOutputCount(), CSiltaVideoChannelSet::kChannelCount)))
        return true;
    return false;
}

// The returned reference stays good while the block holds the command: growth of the vector moves
// the shared pointers, not the command itself.
template <class T>
T& Append(CompiledScriptBlock& block) {
    auto command = std::make_shared<T>();
    T& ref = *command;
    block.commands.push_back(std::move(command));
    return ref;
}

// Picks at most one analog command per channel, by which values changed. On an ordinary input,
// gain 10 to 12 with phantom unchanged gives SetGainOnly; if phantom changed too, SetGainPhantom.
// On a kConnectorMicWithPad connector the same gain change gives SetGainPad, which carries the pad
// even if that is unchanged. Elsewhere a pad change alone records nothing. Routing is compared
// separately, so an output can get a second command.
void AppendChannelCommands(const MacroDeviceSnapshot& r, const CSiltaDevice& d, CompiledScriptBlock& block) {
    const uint8_t id = d.id;
    for (uint32_t n = 0; n < r.channels.size(); ++n) {
        const int c = int(n);
        const MacroChannelSnapshot& before = r.channels[n];
        const int8_t gain = d.GetGain(c);
        const uint8_t phantom = d.GetPhantom(c);
        const uint8_t pad = d.GetPad(c);
        const bool input = d.IsInput(c);
        const int group = d.GetIndexInGroup(c);
        if (group < 0) continue;  // neither input nor output: no command can name it
        // Commands name a channel by its place among the inputs or the outputs, while the recorded
        // list runs over all channels.
        const uint32_t index = uint32_t(group);
        const bool gainChanged = gain != before.gain;
        const bool phantomChanged = phantom != before.phantom;
        if (d.GetConnectorKind(c) == kConnectorMicWithPad) {
            const bool gainOrPad = gainChanged || pad != before.pad;
            if (!gainOrPad) {
                if (phantomChanged) Append<CCmdSetChannelAnalogSettings>(block).SetPhantomOnly(id, index, phantom);
            } else if (!phantomChanged) {
                Append<CCmdSetChannelAnalogSettingsPAD>(block).SetGainPad(id, index, input, gain, pad);
            } else {
                Append<CCmdSetChannelAnalogSettings>(block).SetGainPhantomPad(id, index, input, gain, phantom, pad);
            }
        } else if (gainChanged && phantomChanged) {
            Append<CCmdSetChannelAnalogSettings>(block).SetGainPhantom(id, index, input, gain, phantom);
        } else if (gainChanged) {
            Append<CCmdSetChannelAnalogSettings>(block).SetGainOnly(id, index, input, gain);
        } else if (phantomChanged && input) {
            Append<CCmdSetChannelAnalogSettings>(block).SetPhantomOnly(id, index, phantom);
        } else if (phantomChanged) {
            // The phantom-only form names an input: an output keeps its own channel
            // through the form that carries its (unchanged) gain.
            Append<CCmdSetChannelAnalogSettings>(block).SetGainPhantom(id, index, input, gain, phantom);
        }

        CSiltaChannelSource source;
        d.GetSource(c, source);
        // Only outputs are routed; a patch line always names an output.
        if (!input && (source.device != before.source.device || source.channel != before.source.channel))
            Append<CCmdSetChannelAudioOutputMap>(block).SetPatch(id, index, source.device, source.channel);
    }
}

void AppendVideoCommands(const MacroDeviceSnapshot& r, const CSiltaDevice& d, CompiledScriptBlock& block) {
    const CSiltaVideoChannelSet& video = d.Video();
    // Here n counts outputs, not channels: the recorded list was filled through FindOutput in the
    // same order, and the command takes the channel found.
    for (size_t n = 0; n < r.videoSources.size(); ++n) {
        const int ch = video.FindOutput(int(n));
        const int32_t source = video.GetSource(ch);
        if (source != r.videoSources[n])
            Append<CCmdSetVideoChannelOutputMap>(block).SetVideoPatch(d.id, uint8_t(ch), source);
    }
}

// The general settings go into one command and each changed map entry into its own. The write
// command comes last, and only if one of these was added, so it follows all of the device's
// emulation changes.
void AppendEmulationCommands(const MacroDeviceSnapshot& r, const CSiltaDevice& d, CompiledScriptBlock& block) {
    const CSiltaEmulationModeSetup& before = r.emulation;
    const CSiltaEmulationModeSetup& now = d.emulation;
    if (!EmulationModeSetupDiffers(before, now)) return;
    bool appended = false;
    if (before.channelGroup != now.channelGroup || before.brand != now.brand || before.connection != now.connection ||
        before.gainOffset != now.gainOffset || before.managePhantom != now.managePhantom ||
        before.managePad != now.managePad) {
        Append<CCmdSetDeviceEmulationMode>(block).SetFromEmulationSetup(d.id, d.typeCode, now);
        appended = true;
    }
    for (int k = 0; k < CSiltaEmulationModeSetup::kMapEntryCount; ++k) {
        if (before.map[size_t(k)] == now.map[size_t(k)]) continue;
        Append<CCmdSetDeviceEmulationModeMap>(block).SetFromMapEntry(d.id, uint8_t(k), now.map[size_t(k)]);
        appended = true;
    }
    if (appended) Append<CCmdWriteDeviceEmulationMode>(block).SetDevice(d.id);
}

}  // namespace

void InitMacroDeviceSnapshot(MacroDeviceSnapshot& record) {
    record = MacroDeviceSnapshot{};
    InitEmulationModeSetup(record.emulation);
}

void TakeMacroSnapshot(MacroSnapshot& snapshot, const CSiltaNetwork& network) {
    snapshot.clear();
    CSiltaNetworkLock lock(network);
    for (uint32_t n = 0; n < network.GetDeviceCount(); ++n) {
        const CSiltaDevice* d = network.GetDeviceAt(n);
        // Stopping here leaves the snapshot shorter than the device count, which the later
        // comparison reports as a changed structure while that count stays the same.
        if (d == nullptr) break;
        MacroDeviceSnapshot r;
        InitMacroDeviceSnapshot(r);
        r.id = d->id;
        r.typeCode = d->typeCode;
        r.modules = d->modules;
        r.madiStreams = d->madiStreams;
        r.madiCatStreams = d->madiCatStreams;
        r.consoleCard = d->consoleCard;
        r.emulation = d->emulation;
        const uint32_t count = ChannelCount(*d);
        r.channels.reserve(count);
        for (uint32_t c = 0; c < count; ++c) {
            MacroChannelSnapshot ch;
            ch.gain = d->GetGain(int(c));
            ch.phantom = d->GetPhantom(int(c));
            ch.pad = d->GetPad(int(c));
            d->GetSource(int(c), ch.source);
            r.channels.push_back(ch);
        }
        const CSiltaVideoChannelSet& video = d->Video();
        const int outputs = ClampedCount(video.GetOutputCount(), CSiltaVideoChannelSet::kChannelCount);
        for (int o = 0; o < outputs; ++o) r.videoSources.push_back(video.GetSource(video.FindOutput(o)));
        snapshot.push_back(std::move(r));
    }
}

MacroRecordResult CreateRecordedMacroCommands(const MacroSnapshot& snapshot, const CSiltaNetwork* network,
                                              CompiledScriptBlock* block) {
    if (network == nullptr || block == nullptr) return MacroRecordResult::kNotGiven;
    CSiltaNetworkLock lock(*network);
    if (network->GetDeviceCount() != snapshot.size()) return MacroRecordResult::kStructureChanged;
    // All devices are checked before the first command is appended, so a changed structure leaves
    // the block as it was.
    for (uint32_t n = 0; n < snapshot.size(); ++n) {
        const CSiltaDevice* d = network->GetDeviceAt(n);
        if (d == nullptr || StructureDiffers(snapshot[n], *d)) return MacroRecordResult::kStructureChanged;
    }
    // The block may already hold commands: with 3 before and 3 after, the result is
    // kNothingChanged.
    const size_t before = block->commands.size();
    for (uint32_t n = 0; n < snapshot.size(); ++n) {
        const CSiltaDevice& d = *network->GetDeviceAt(n);
        AppendChannelCommands(snapshot[n], d, *block);
        AppendVideoCommands(snapshot[n], d, *block);
        AppendEmulationCommands(snapshot[n], d, *block);
    }
    return block->commands.size() > before ? MacroRecordResult::kRecorded : MacroRecordResult::kNothingChanged;
}

}  // namespace silta
