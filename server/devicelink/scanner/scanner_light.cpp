/*
 * Identifies devices without reading their settings, except for types whose model only the port
 * setup can tell. Both methods let the inherited steps fill the record first, then use the type
 * found there to decide whether the port step runs. The PC device is also asked for the presence
 * masks.
 */
#include "server/devicelink/scanner/scanner_light.h"

#include "model/traits/device_type_traits.h"

namespace silta {
namespace {

// Types whose model the port setup decides.
bool NeedsPortStep(DeviceTypeCode type) { return IsCardSatelliteType(type) || type == kGenericZ4RFxType; }

}  // namespace

bool CSiltaNetworkScannerA::ScanPcDevice(ScanParameters& p) {
    if (!IdentifyPcDevice(p, false)) return false;
    const uint8_t id = p.state->pcDeviceId;
    // The PC device is addressed through the port, but its results go into the record of the ring
    // ID it reported.
    if (NeedsPortStep(p.state->records[id].typeCode) && !PortSetupStep(p, kPortDeviceAddress, id)) return false;
    return StatusStep(p);
}

bool CSiltaNetworkScannerA::ScanDevice(ScanParameters& p, uint8_t id) {
    if (!SignatureStep(p, id, id)) return false;
    const CSiltaDeviceScanRecord& record = p.state->records[id];
    if (record.firmwareRevision != kSupportedFirmwareRevision || record.typeCode == kNoDeviceType) return true;
    return !NeedsPortStep(record.typeCode) || PortSetupStep(p, id, id);
}

}  // namespace silta
