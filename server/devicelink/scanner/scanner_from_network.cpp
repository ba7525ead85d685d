/*
 * Turns a configuration into scan records, so that the wire form used to report a ring can report
 * the server's own devices. The records are reset first and then filled only for occupied slots,
 * so nothing from an earlier scan is mixed in. The agreement flags are not set here.
 */
#include "server/devicelink/scanner/scanner_from_network.h"

#include <algorithm>

namespace silta {

void FillScanStateFromNetwork(CSiltaNetworkScanState& state, const CSiltaNetwork& network) {
    ResetDeviceScanRecords(state);
    state.pcDeviceId = network.pcDeviceId;
    for (int id = 0; id < CSiltaNetwork::kSlotCount; ++id) {
        const CSiltaDevice* device = network.GetDevice(id);
        if (!device) continue;
        // The slot number is also the record index, so a device in slot 5 fills records[5].
        CSiltaDeviceScanRecord& r = state.records[size_t(id)];
        r.present = 1;
        r.linkState = device->linkState;
        r.typeCode = device->typeCode;
        r.firmwareRevision = device->firmwareRevision;
        r.hardwareRevision = device->hardwareRevision;
        r.globalSetup = device->globalSetup;
        r.clockSource = device->clockSource;
        r.masterPriority = device->masterPriority;
        r.termination = device->termination;
        r.clockOutput = device->clockOutput;
        // The count comes from the record's table, so the device must hold at least that many
        // modules; any beyond it are not carried over.
        std::copy_n(device->modules.begin(), r.ports.size(), r.ports.begin());
        r.madiStreams = device->madiStreams;
        r.madiCatStreams = device->madiCatStreams;
        r.consoleCard = device->consoleCard;
        r.emulation = device->emulation;
    }
}

}  // namespace silta
