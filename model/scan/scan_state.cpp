/*
 * Brings scan records to their starting values at two depths. Full initialisation replaces
 * everything, the settings snapshot included, while the reset clears the findings and leaves the
 * snapshot as it was.
 */
#include "model/scan/scan_state.h"

namespace silta {

void InitDeviceScanRecord(CSiltaDeviceScanRecord& record) {
    record = CSiltaDeviceScanRecord{};
    InitSystemSetup(record.globalSetup.system);
    // Must follow the assignment above, which would overwrite the marks. Ports 4..15 keep the
    // default pair.
    for (int i = 0; i < CSiltaDeviceScanRecord::kUnsetPorts; ++i) record.ports[i] = {255, 255};
}

void InitNetworkScanState(CSiltaNetworkScanState& state) {
    state.presentMask.fill(0);
    state.oneLinkMask.fill(0);
    for (auto& record : state.records) InitDeviceScanRecord(record);
    ResetDeviceScanRecords(state);
}

void ResetDeviceScanRecords(CSiltaNetworkScanState& state) {
    state.pcDeviceId = 255;
    state.presentMask.fill(0);
    state.oneLinkMask.fill(0);
    for (auto& record : state.records) {
        record.typeCode = kNoDeviceType;
        record.linkState = 0;
        record.present = 0;
        record.systemSetupAgrees = 1;
        record.inputMapAgrees = 1;
        record.channelGroupAgrees = 1;
        record.scanValue1 = -1;
        record.scanValue2 = -1;
        record.scanByte1 = 0;
        record.scanByte2 = 0;
        for (int i = 0; i < CSiltaDeviceScanRecord::kUnsetPorts; ++i) record.ports[i] = {255, 255};
        // Puts both group numbers back to -1, so groupings worked out from earlier findings do not
        // carry over.
        record.report = CSiltaScanReportScratch{};
    }
}

}  // namespace silta
