// The settings steps of a scan: each reads (or writes) one block of one device into its
// scan record, and runs only for the types that have that block.

#include <algorithm>

#include "model/traits/device_type_traits.h"
#include "server/devicelink/codecs/codec_types.h"
#include "server/devicelink/scanner/scanner.h"

namespace silta {
namespace {

// The port instructions read into a settings record: type and sample rate decide the
// layout. The record's own tables go in first so that what a read leaves alone stays.
CSiltaLocalSettings PortScratch(const CSiltaDeviceScanRecord& record) {
    CSiltaLocalSettings s(record.typeCode);
    s.globalSetup = record.globalSetup;
    std::copy(record.ports.begin(), record.ports.end(), s.modules.begin());
    s.madiStreams = record.madiStreams;
    s.madiCatStreams = record.madiCatStreams;
    s.consoleCard = record.consoleCard;
    s.clockSource = record.clockSource;
    s.masterPriority = record.masterPriority;
    s.termination = record.termination;
    s.clockOutput = record.clockOutput;
    s.srcMask = record.srcMask;
    return s;
}

// Gives the group that `id` serves, or -1 when it is in none; the first match wins. With the table
// {4, 255, 7, 255}, ID 7 gives 2.
int IndexOf(const ChannelGroupTable& table, uint8_t id) {
    const auto it = std::find(table.begin(), table.end(), id);
    return it == table.end() ? -1 : int(it - table.begin());
}

}  // namespace

// A device the ring's setup waits for is given the PC device's as this scan found it
// (its own flags kept), not the copy noted when it began to wait: the ring may have been
// given another since (a workstation's Send All, a later Send). Only the PC device itself,
// which the others follow, is given the noted copy.
bool CSiltaNetworkScanner::SystemSetupStep(ScanParameters& p, uint8_t address, uint8_t id) {
    CSiltaDeviceScanRecord& record = p.state->records[id];
    const auto& waiting = p.globalSetupWaiting[id];
    CSiltaSystemSetup ring;
    if (waiting) {
        // For any other ID this reads the PC device's record, so that record must already be
        // filled when the ring's devices are scanned.
        ring = id == p.state->pcDeviceId
                   ? waiting->system
                   : WithRingSystemSetup(waiting->system, p.state->records[p.state->pcDeviceId].globalSetup.system);
    }
    // The setup given by the request wins over a waiting one, and either is written even when
    // skipSettings is set. `ring` is declared outside this block because the pointer may refer to
    // it until the write is done.
    if (const CSiltaSystemSetup* setup = p.systemSetupToWrite ? p.systemSetupToWrite
                                         : waiting         ? &ring
                                                           : nullptr) {
        if (!RunInstruction(p.link, {.number = kInstrSystemSetupWrite, .deviceId = address, .source = setup}))
            return false;
        // The record takes the setup only after the write succeeded, so a failed instruction
        // leaves the record as it was.
        record.globalSetup.system = *setup;
        record.systemSetupAgrees = 1;
        return true;
    }
    if (p.skipSettings) {
        record.systemSetupAgrees = 1;
        return true;
    }
    // The read goes into a copy that starts from the record's setup, and the record changes only
    // on success.
    CSiltaSystemSetup setup = record.globalSetup.system;
    if (!RunInstruction(p.link, {.number = kInstrSystemSetupRead, .deviceId = address}, &setup)) return false;
    record.globalSetup.system = setup;
    // For the PC device this is the record just stored above, so its setup is compared with
    // itself. The others are measured against it.
    const CSiltaDeviceScanRecord& pc = p.state->records[p.state->pcDeviceId];
    record.systemSetupAgrees = SystemSetupDiffers(setup, pc.globalSetup.system) ? 0 : 1;
    return true;
}

bool CSiltaNetworkScanner::InputMapStep(ScanParameters& p, uint8_t address, uint8_t id) {
    CSiltaDeviceScanRecord& record = p.state->records[id];
    const auto& waiting = p.globalSetupWaiting[id];
    CSiltaAudioInputMap ring;
    if (waiting)
        ring = id == p.state->pcDeviceId ? waiting->inputMap : p.state->records[p.state->pcDeviceId].globalSetup.inputMap;
    // Same precedence as in the system setup step: the request's map, then the waiting one, then
    // skipMap, and only then a read and comparison.
    if (const CSiltaAudioInputMap* map = p.inputMapToWrite ? p.inputMapToWrite
                                         : waiting       ? &ring
                                                         : nullptr) {
        if (!RunInstruction(p.link, {.number = kInstrAudioInputMapWrite, .deviceId = address, .source = map}))
            return false;
        record.globalSetup.inputMap = *map;
        // The bit below is set for a waiting device even when the map came from inputMapToWrite.
        // ID 3 sets 0x08, so IDs must stay below 32.
        record.inputMapAgrees = 1;
        // Both steps of the global setup run in this order, the system setup first.
        if (waiting) p.globalSetupWritten |= uint32_t(1) << id;
        return true;
    }
    if (p.skipMap) {
        record.inputMapAgrees = 1;
        return true;
    }
    // Unlike the system setup, the map is read into a fresh object, not into a copy of the
    // record's.
    CSiltaAudioInputMap map;
    if (!RunInstruction(p.link, {.number = kInstrAudioInputMapRead, .deviceId = address}, &map)) return false;
    record.globalSetup.inputMap = map;
    const CSiltaDeviceScanRecord& pc = p.state->records[p.state->pcDeviceId];
    record.inputMapAgrees = map == pc.globalSetup.inputMap ? 1 : 0;
    return true;
}

bool CSiltaNetworkScanner::ClockStep(ScanParameters& p, uint8_t address, uint8_t id) {
    CSiltaDeviceScanRecord& record = p.state->records[id];
    CSiltaLocalSettings s = PortScratch(record);
    // There is no type test that skips this step: each device it is called for is asked, and the
    // type only selects the instruction. Asynchronous converters and the other clock setup types
    // share one instruction and differ in param2.
    const DeviceTypeCode type = record.typeCode;
    DeviceInstruction in{.number = kInstrClockSourceRead, .deviceId = address};
    if (IsRax55Type(type) || IsAsrcType(type)) {
        in.number = kInstrClockSetupRead;
        in.param2 = IsAsrcType(type) ? 1 : 0;
    }
    if (!RunInstruction(p.link, in, &s)) return false;
    record.clockSource = s.clockSource;
    record.masterPriority = s.masterPriority;
    record.termination = s.termination;
    // Clock output and SRC mask are taken over only after the clock setup read; after the plain
    // clock source read the record keeps its own.
    if (in.number == kInstrClockSetupRead) {
        record.clockOutput = s.clockOutput;
        record.srcMask = s.srcMask;
    }
    return true;
}

bool CSiltaNetworkScanner::PortSetupStep(ScanParameters& p, uint8_t address, uint8_t id) {
    CSiltaDeviceScanRecord& record = p.state->records[id];
    // A type without local ports is no failure: the step succeeds without talking to the device
    // and leaves the record alone.
    if (!HasLocalAudioPorts(record.typeCode)) return true;
    CSiltaLocalSettings s = PortScratch(record);
    if (!RunInstruction(p.link, {.number = kInstrPortSetupRead, .deviceId = address}, &s)) return false;
    // The ports must be stored before the type is resolved, because the lookups below read the
    // kind of ports[0]. The instruction itself ran with the generic code in the scratch settings.
    // Steps that test the type see the model only if they run after this one.
    std::copy_n(s.modules.begin(), record.ports.size(), record.ports.begin());
    // A generic card code names its model through the module in the first port.
    if (record.typeCode == kGenericZ4RType || record.typeCode == kGenericZ4RTpType)
        record.typeCode = CardTypeFromModuleKind(record.ports[0].kind);
    else if (record.typeCode == kGenericZ4RFxType)
        record.typeCode = FxCardTypeFromModuleKind(record.ports[0].kind);
    return true;
}

bool CSiltaNetworkScanner::MadiStep(ScanParameters& p, uint8_t address, uint8_t id) {
    CSiltaDeviceScanRecord& record = p.state->records[id];
    if (!HasMadiPorts(record.typeCode)) return true;
    CSiltaLocalSettings s = PortScratch(record);
    DeviceInstruction in{.number = kInstrPortMADISetupRead, .deviceId = address};
    if (record.typeCode == 119) {
        in.number = kInstrPortMADISetupSpecialRead;
        in.param1 = record.typeCode;
    }
    // Either instruction fills the same scratch settings, so the stream table is taken over the
    // same way for both.
    if (!RunInstruction(p.link, in, &s)) return false;
    record.madiStreams = s.madiStreams;
    return true;
}

bool CSiltaNetworkScanner::MadiCatStep(ScanParameters& p, uint8_t address, uint8_t id) {
    CSiltaDeviceScanRecord& record = p.state->records[id];
    if (!IsFxType(record.typeCode)) return true;
    CSiltaLocalSettings s = PortScratch(record);
    if (!RunInstruction(p.link, {.number = kInstrPortMADICATSetupRead, .deviceId = address}, &s)) return false;
    record.madiCatStreams = s.madiCatStreams;
    // This read works on the module table too, so the ports are copied back with the streams.
    // Modules it left alone return unchanged, since the scratch settings started from the record's
    // ports.
    std::copy_n(s.modules.begin(), record.ports.size(), record.ports.begin());
    return true;
}

bool CSiltaNetworkScanner::CardStep(ScanParameters& p, uint8_t address, uint8_t id) {
    CSiltaDeviceScanRecord& record = p.state->records[id];
    if (!HasCardSetup(record.typeCode)) return true;
    CSiltaLocalSettings s = PortScratch(record);
    // The scratch settings carry the type and the record's present card setup into the read; only
    // the card setup is taken back.
    if (!RunInstruction(p.link, {.number = kInstrCardSetupRead, .deviceId = address}, &s)) return false;
    record.consoleCard = s.consoleCard;
    return true;
}

bool CSiltaNetworkScanner::EmulationStep(ScanParameters& p, uint8_t address, uint8_t id) {
    CSiltaDeviceScanRecord& record = p.state->records[id];
    // A type with neither emulation nor MADI ports returns before channelGroupAgrees is touched,
    // so the flag keeps the value it had.
    if (!SupportsEmulationMode(record.typeCode) && !HasMadiPorts(record.typeCode)) return true;
    if (p.skipSettings) {
        record.channelGroupAgrees = 1;
        return true;
    }
    CSiltaEmulationModeSetup setup = record.emulation;
    if (!RunInstruction(p.link, {.number = kInstrEmulationModeSetupRead, .deviceId = address}, &setup))
        return false;
    // `e` refers to the record itself, so a group changed below is also what the write instruction
    // sends.
    record.emulation = setup;
    CSiltaEmulationModeSetup& e = record.emulation;
    record.channelGroupAgrees = 1;
    // A device with brand 0 or group 255 claims no group. It stays agreed and is not moved to the
    // group the configuration names.
    if (e.brand != 0 && e.channelGroup != 255) {
        if (p.channelGroups) {
            // The configuration decides which group each device serves.
            const int wanted = IndexOf(*p.channelGroups, id);
            // With the configured table {4, 9, 255, 255}, ID 9 belongs to group 1; if it reports
            // 0, it is rewritten to 1. ID 7 is not in the table, so it is given 255 and claims
            // nothing below.
            const uint8_t group = wanted < 0 ? uint8_t(255) : uint8_t(wanted);
            if (group != e.channelGroup) {
                e.channelGroup = group;
                if (!RunInstruction(p.link, {.number = kInstrEmulationModeSetupWrite, .deviceId = address,
                                             .source = &record.emulation}))
                    return false;
            }
        }
        // The bound keeps the index inside the table and passes over 255. Here `holder` is the ID
        // that last claimed the group, not the port holder. If ID 3 and then ID 6 report group 2,
        // ID 6 is marked as disagreeing and takes the entry, while the record of ID 3 stays
        // agreed. The same ID scanned again agrees with its own entry.
        if (e.channelGroup < kConsoleChannelGroups) {
            uint8_t& holder = channelGroups_[e.channelGroup];
            record.channelGroupAgrees = (holder == 255 || holder == id) ? 1 : 0;
            holder = id;
        }
    }
    // Brand 2 is recorded as 3 only after the possible write above, so the device is sent the
    // brand it reported.
    if (e.brand == 2) e.brand = 3;
    return true;
}

bool CSiltaNetworkScanner::EthernetStep(ScanParameters& p, uint8_t address, uint8_t id) {
    CSiltaDeviceScanRecord& record = p.state->records[id];
    if (!HasDeviceEthernetSwitch(record.typeCode) || p.skipSettings) return true;
    // The switch is read into a local that starts from the record's value, so a failed read
    // changes nothing. It is only recorded, not compared with the PC device's.
    uint8_t on = record.ethernet;
    if (!RunInstruction(p.link, {.number = kInstrEthernetSetupRead, .deviceId = address}, &on)) return false;
    record.ethernet = on;
    return true;
}

}  // namespace silta
