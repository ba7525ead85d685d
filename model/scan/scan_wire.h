#pragma once
// Wire forms of the scan state: the server writes them into refused replies, the client
// reads them to tell the operator what the ring holds.

#include "model/scan/scan_state.h"
#include "model/wire/buffer.h"

namespace silta {

inline constexpr uint32_t kDeviceScanRecordWireSize = 199;

// Type, link state, firmware then hardware revision, global setup, emulation setup,
// Ethernet, the three agreement flags, clock bytes, clock output, port, MADI and MADI CAT
// tables, console card, SRC mask. Presence and working values do not travel.
[[nodiscard]] bool WriteDeviceScanRecord(CSiltaDataBuffer& b, const CSiltaDeviceScanRecord& record);
[[nodiscard]] bool ReadDeviceScanRecord(CSiltaDataBuffer& b, CSiltaDeviceScanRecord& record);

// PC device ID, the count of present records, then (ID, record) for each in ID order.
// The presence masks do not travel.
[[nodiscard]] bool WriteNetworkScanState(CSiltaDataBuffer& b, const CSiltaNetworkScanState& state);
// The caller resets the state first (ResetDeviceScanRecords). Each record read is marked
// present. False at the first short read or an ID above 23; records read before stay.
[[nodiscard]] bool ReadNetworkScanState(CSiltaDataBuffer& b, CSiltaNetworkScanState& state);

}  // namespace silta
