/*
 * Carries a network plan into the live network and reports whether anything changed. Under one
 * lock it moves the name, the shared system setup and the audio input map, then walks the rows by
 * device ID. A row without a device removes the one in the network, an empty slot gets a device
 * filled from the whole row, and a device already there, or one whose type was just replaced, is
 * compared field by field. Predicates on the type code decide which fields a row may set.
 */
#include "client/offline/logic/apply_plan.h"

#include <algorithm>

#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

// Both ranges include their ends: 109 and 114 count, 110 to 113 do not. For other types the row's
// srcMask is not copied.
bool IsLastByteType(DeviceTypeCode t) { return (t >= 106 && t <= 109) || (t >= 114 && t <= 117); }
bool HasParent(DeviceTypeCode t) { return IsCardSatelliteType(t) || t == 66 || t == 67; }
bool HasCard(DeviceTypeCode t) { return t == 15 || t == 16 || t == 66; }
bool KeepsEmulation(DeviceTypeCode t) { return SupportsEmulationMode(t) || HasMadiPorts(t); }
// True when each code holds `v` in its kind or its layout, not necessarily in the same one: {v, 1}
// and {0, v} match. UpdateDevice uses it to treat two codes for an empty port as equal although
// their other bytes differ.
bool BothHold(const CSiltaModuleCode& a, const CSiltaModuleCode& b, uint8_t v) {
    return (a.kind == v || a.layout == v) && (b.kind == v || b.layout == v);
}

// A new card in a port starts its channels over: inputs at 0 dB with PAD on, outputs at 0 dB.
void ResetPortGains(CSiltaDevice& device, int port) {
    // A negative channel means this input has none, so it is skipped before it can be used as an
    // index.
    for (int n = 0; n < device.GetPortInputCount(port); ++n) {
        const int ch = device.PortInputToChannel(n, port);
        if (ch < 0) continue;
        device.SetGain(ch, 0);
        device.SetPad(ch, 1);
    }
    for (int n = 0; n < device.GetPortOutputCount(port); ++n) {
        const int ch = device.PortOutputToChannel(n, port);
        if (ch >= 0) device.SetGain(ch, 0);
    }
}

// Only ever raises `changed`, so one flag can gather the result of a whole run of calls; the
// caller sets it to false once at the start.
template <typename T>
void Update(T& target, const T& value, bool& changed) {
    if (target == value) return;
    target = value;
    changed = true;
}

// A device just made: every field the row plans.
void FillNewDevice(CSiltaDevice& device, const CSiltaDeviceDescriptor& row) {
    const DeviceTypeCode t = row.typeCode;
    device.SetName(row.name);
    CSiltaLocalSettings& s = device.Settings();
    if (HasParent(t)) s.parentId = row.parentId;
    if (!IsAnalogSatelliteType(t)) s.masterPriority = row.masterPriority;
    s.globalSetup.system = row.globalSetup.system;
    if (HasDeviceEthernetSwitch(t)) s.ethernet = row.ethernet;
    if (HasCard(t)) device.SetConsoleCard(row.consoleCard);
    if (KeepsEmulation(t)) s.emulation = row.emulation;
    s.rs485.input = row.rs485.input;
    // The cap of 4 bounds the index into the port arrays whatever count the type reports. The
    // module and stream loops below are capped in the same way.
    for (int i = 0; i < std::min(GetRs485PortCount(t), 4); ++i) s.rs485.ports[size_t(i)] = row.rs485.ports[size_t(i)];
    if (HasClockSourceSetup(t)) {
        s.clockSource = row.clockSource;
        s.masterPriority = row.masterPriority;
        s.termination = row.termination;
    }
    if (IsRax55Type(t)) s.clockOutput = row.clockOutput;
    if (HasFirstVideoSetting(t)) s.videoA = row.videoA;
    if (HasSecondVideoSetting(t)) s.videoB = row.videoB;
    if (IsLastByteType(t)) s.srcMask = row.srcMask;
    for (int p = 0; p < std::min(GetPortSlotCount(t), CSiltaLocalSettings::kSettablePorts); ++p)
        device.SetPortModule(p, row.modules[size_t(p)]);
    for (int i = 0; i < std::min(GetMadiStreamCount(t), 16); ++i) device.SetMadiStream(i, row.madiStreams.entries[size_t(i)]);
    for (int i = 0; i < std::min(GetMadiCatStreamCount(t), 16); ++i)
        device.SetMadiCatStream(i, row.madiCatStreams.entries[size_t(i)]);
    // Copied for every type, unlike in UpdateDevice: the slot was empty, so there is no earlier
    // Ethernet setup to preserve.
    s.ethernetSetup = row.ethernetSetup;
}

// A device of the row's type: only the fields that differ. `opened`: the system setup the row
// opened with.
bool UpdateDevice(CSiltaDevice& device, const CSiltaDeviceDescriptor& row, const CSiltaSystemSetup& opened) {
    // The type comes from the row, so the device must already be of that type: the predicates
    // below would otherwise choose fields for the wrong one. ApplyPlanToNetwork replaces a device
    // of another type before it calls this.
    const DeviceTypeCode t = row.typeCode;
    CSiltaLocalSettings& s = device.Settings();
    bool changed = false;
    if (device.GetDeviceName() != row.name) {
        device.SetName(row.name);
        changed = true;
    }
    if (!IsAnalogSatelliteType(t)) Update(s.masterPriority, row.masterPriority, changed);
    if (HasParent(t)) Update(s.parentId, row.parentId, changed);
    // The row shows the network's setup; a device's own copy (one a script line or macro left
    // behind) moves only when the plan moved the row's.
    if (SystemSetupDiffers(row.globalSetup.system, opened) &&
        SystemSetupDiffers(s.globalSetup.system, row.globalSetup.system)) {
        s.globalSetup.system = row.globalSetup.system;
        changed = true;
    }
    if (HasClockSourceSetup(t)) {
        Update(s.clockSource, row.clockSource, changed);
        Update(s.termination, row.termination, changed);
    }
    if (IsRax55Type(t)) Update(s.clockOutput, row.clockOutput, changed);
    if (HasDeviceEthernetSwitch(t)) Update(s.ethernet, row.ethernet, changed);
    if (HasCard(t) && s.consoleCard != row.consoleCard) {
        device.SetConsoleCard(row.consoleCard);
        changed = true;
    }
    if (KeepsEmulation(t) && EmulationModeSetupDiffers(s.emulation, row.emulation)) {
        s.emulation = row.emulation;
        changed = true;
    }
    Update(s.rs485.input, row.rs485.input, changed);
    for (int i = 0; i < std::min(GetRs485PortCount(t), 4); ++i)
        Update(s.rs485.ports[size_t(i)], row.rs485.ports[size_t(i)], changed);
    if (HasFirstVideoSetting(t)) Update(s.videoA, row.videoA, changed);
    if (HasSecondVideoSetting(t)) Update(s.videoB, row.videoB, changed);
    if (IsLastByteType(t)) Update(s.srcMask, row.srcMask, changed);
    for (int p = 0; p < std::min(GetPortSlotCount(t), CSiltaLocalSettings::kSettablePorts); ++p) {
        const CSiltaModuleCode& have = s.modules[size_t(p)];
        const CSiltaModuleCode& want = row.modules[size_t(p)];
        // Skipping here also spares the channels: a port that keeps its card keeps its gains and
        // pads, and an empty port that stays empty does not count as a change.
        if (have == want || BothHold(have, want, CSiltaModuleCode::kNoCard)) continue;
        device.SetPortModule(p, want);
        // Runs only for a port whose module was just replaced; the gains of the other ports stay
        // as set.
        ResetPortGains(device, p);
        changed = true;
    }
    // Shared by both stream tables; `cat` picks the setter that belongs to the table passed as
    // `have`. Two disabled entries count as equal whatever else they hold, so a leftover
    // difference in an unused stream does not mark the network modified.
    auto updateStreams = [&](const CSiltaStreamTable& have, const CSiltaStreamTable& want, int count, bool cat) {
        for (int i = 0; i < std::min(count, 16); ++i) {
            const CSiltaStreamEntry& a = have.entries[size_t(i)];
            const CSiltaStreamEntry& b = want.entries[size_t(i)];
            if (a == b || (a.standard == CSiltaStreamEntry::kDisabled && b.standard == CSiltaStreamEntry::kDisabled))
                continue;
            if (cat) device.SetMadiCatStream(i, b);
            else device.SetMadiStream(i, b);
            changed = true;
        }
    };
    updateStreams(s.madiStreams, row.madiStreams, GetMadiStreamCount(t), false);
    updateStreams(s.madiCatStreams, row.madiCatStreams, GetMadiCatStreamCount(t), true);
    // The plan holds the Ethernet setup only of the types that keep it in a script; for
    // the others the row's is a default that would replace the device's own address.
    if (IsNewFamilyType(t) && EthernetSetupDiffers(s.ethernetSetup, row.ethernetSetup)) {
        s.ethernetSetup = row.ethernetSetup;
        changed = true;
    }
    return changed;
}

}  // namespace

// Returns true when something in the network was changed, false when the plan already matched it.
// The lock is held until the return, so the steps are applied as one.
bool ApplyPlanToNetwork(const CSiltaNetworkPlan& plan, CSiltaNetwork& network) {
    CSiltaNetworkLock lock(network);
    bool modified = false;
    if (network.name != plan.Name()) {
        network.name = plan.Name();
        modified = true;
    }
    CSiltaSystemSetup& system = network.globalSetup.system;
    const uint8_t ethernet = plan.SystemEthernetByte();
    const uint8_t digico = plan.DigicoControlByte();
    const uint8_t rate = uint8_t(plan.SelectedSampleRate());
    const uint8_t blocks = uint8_t(plan.SelectedAudioBlocks());
    // The five values are compared and written as a group, because one channel allocation follows
    // from them: a new sample rate alone rewrites all five and allocates again.
    if (system.systemEthernet != ethernet || system.digicoControl != digico || system.sampleRate != rate ||
        system.fibreSpeed != plan.FibreSpeed() || system.audioChannels != blocks) {
        system.systemEthernet = ethernet;
        system.digicoControl = digico;
        system.sampleRate = rate;
        system.fibreSpeed = plan.FibreSpeed();
        system.audioChannels = blocks;
        // Must come after the assignments above: it works on `system` alone and would otherwise
        // allocate for the old values.
        AllocateSystemSetupChannels(system);
        modified = true;
    }
    // A converter plan leaves the network's audio input map as it is.
    if (plan.Kind() != PlanKind::kConverter) {
        bool mapChanged = false;
        for (int n = 0; n < CSiltaNetworkPlan::kRowCount; ++n) {
            const int count = plan.Row(n).inputCount;
            // Rows without a device are compared too. With an entry of 8, a row count of 8 is
            // passed over, while a count of 16 is stored and raises `mapChanged`.
            if (GetAudioInputMapEntry(network.globalSetup, uint8_t(n)) == count) continue;
            SetAudioInputMapEntry(network.globalSetup, uint8_t(n), uint32_t(count));
            mapChanged = true;
        }
        // Applied once after all entries are in, and not at all when none differed.
        if (mapChanged) {
            network.ApplyAudioInputMap();
            modified = true;
        }
    }
    for (int n = 0; n < CSiltaNetworkPlan::kRowCount; ++n) {
        const CSiltaDeviceDescriptor& row = plan.Row(n);
        CSiltaDevice* device = network.GetDevice(n);
        if (!row.present) {
            if (device) {
                // `device` is not used after this; the `continue` below ends the row. An absent
                // row over an empty slot changes nothing.
                network.RemoveDevice(uint8_t(n));
                modified = true;
            }
            continue;
        }
        if (!device || device->typeCode != row.typeCode) {
            // Noted before SetDevice, since `device` is fetched again afterwards and could no
            // longer tell an empty slot from a replaced type.
            const bool fresh = device == nullptr;
            // When SetDevice fails, the row is passed over: none of its fields are applied and it
            // does not raise `modified`.
            if (!network.SetDevice(row.typeCode, uint8_t(n))) continue;
            device = network.GetDevice(n);
            modified = true;
            // With a row of type 16, an empty slot is filled here and is done; a slot that held
            // type 15 gets the new type and goes on to UpdateDevice, which sets only what still
            // differs.
            if (fresh) {
                FillNewDevice(*device, row);
                continue;
            }
        }
        if (UpdateDevice(*device, row, plan.OpenedSystem(n))) modified = true;
    }
    return modified;
}

}  // namespace silta
