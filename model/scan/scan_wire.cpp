/*
 * Serialises a scan state as a short header followed by the present records, each preceded by its
 * ring ID. Reader and writer are mirror images: the field order in the two record functions is the
 * format itself, so a change to one needs the same change in the other. Failure at any step ends
 * the whole transfer with false.
 */
#include "model/scan/scan_wire.h"

#include "model/settings/settings_wire.h"

namespace silta {

bool WriteDeviceScanRecord(CSiltaDataBuffer& b, const CSiltaDeviceScanRecord& r) {
    // The && chain fixes the order and stops at the first failed write, leaving the bytes already
    // written in the buffer.
    return b.WriteByte(r.typeCode) && b.WriteByte(r.linkState) && WriteRevision(b, r.firmwareRevision) &&
           WriteRevision(b, r.hardwareRevision) && WriteSystemSetupAndInputMap(b, r.globalSetup) &&
           WriteEmulationModeSetup(b, r.emulation) && b.WriteByte(r.ethernet) &&
           b.WriteByte(r.systemSetupAgrees) && b.WriteByte(r.inputMapAgrees) &&
           b.WriteByte(r.channelGroupAgrees) && b.WriteByte(r.clockSource) && b.WriteByte(r.masterPriority) &&
           b.WriteByte(r.termination) && WriteClockOutput(b, r.clockOutput) && WritePairTable16(b, r.ports) &&
           WritePairTable16(b, r.madiStreams) && WritePairTable16(b, r.madiCatStreams) &&
           b.WriteByte(r.consoleCard.kind) && b.WriteByte(r.consoleCard.number) && b.WriteByte(r.srcMask);
}

bool ReadDeviceScanRecord(CSiltaDataBuffer& b, CSiltaDeviceScanRecord& r) {
    // Fields go straight into `r`, so after a failure those read before it hold new values and the
    // later ones their old values.
    return b.ReadByte(r.typeCode) && b.ReadByte(r.linkState) && ReadRevision(b, r.firmwareRevision) &&
           ReadRevision(b, r.hardwareRevision) && ReadSystemSetupAndInputMap(b, r.globalSetup) &&
           ReadEmulationModeSetup(b, r.emulation) && b.ReadByte(r.ethernet) && b.ReadByte(r.systemSetupAgrees) &&
           b.ReadByte(r.inputMapAgrees) && b.ReadByte(r.channelGroupAgrees) && b.ReadByte(r.clockSource) &&
           b.ReadByte(r.masterPriority) && b.ReadByte(r.termination) && ReadClockOutput(b, r.clockOutput) &&
           ReadPairTable16(b, r.ports) && ReadPairTable16(b, r.madiStreams) &&
           ReadPairTable16(b, r.madiCatStreams) && b.ReadByte(r.consoleCard.kind) &&
           b.ReadByte(r.consoleCard.number) && b.ReadByte(r.srcMask);
}

bool WriteNetworkScanState(CSiltaDataBuffer& b, const CSiltaNetworkScanState& state) {
    uint8_t count = 0;
    // Counts by the same `present` flag the loop below tests, not by presentMask, so the count
    // always equals the records written. With devices at 0, 5 and 23 it is 3.
    for (const auto& record : state.records) count += record.present ? 1 : 0;
    if (!b.WriteByte(state.pcDeviceId) || !b.WriteByte(count)) return false;
    for (int id = 0; id < CSiltaNetworkScanState::kIdCount; ++id) {
        if (!state.records[id].present) continue;
        if (!b.WriteByte(uint8_t(id)) || !WriteDeviceScanRecord(b, state.records[id])) return false;
    }
    return true;
}

bool ReadNetworkScanState(CSiltaDataBuffer& b, CSiltaNetworkScanState& state) {
    uint8_t count = 0;
    if (!b.ReadByte(state.pcDeviceId) || !b.ReadByte(count)) return false;
    for (int n = 0; n < count; ++n) {
        uint8_t id = 0;
        // The range check has to come before the ID is used as an index: 23 is the last accepted,
        // 24 fails.
        if (!b.ReadByte(id) || id >= CSiltaNetworkScanState::kIdCount) return false;
        CSiltaDeviceScanRecord& record = state.records[id];
        // Presence is not among the record's bytes; being listed is what sets it. Records not
        // listed are left untouched, and an ID listed twice ends up with the later record's
        // fields.
        record.present = 1;
        if (!ReadDeviceScanRecord(b, record)) return false;
    }
    return true;
}

}  // namespace silta
