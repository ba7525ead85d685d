#pragma once
// The reports of the statuses that carry a network scan state: the discrepancy between
// the ring and the document's network (2 asks to proceed, 34 reports nothing changed),
// and the invalid devices and conflicts of status 4. Both read the scan state into the
// report data first; false when it cannot be read.

#include <cstdint>

#include "client/core/connection/status_report.h"

namespace silta {

[[nodiscard]] bool ReportNetworkDiscrepancy(uint8_t status, CSiltaDataBuffer& reply, const CSiltaNetwork* network,
                                            RequestReportData& data, RequestStatusReport& report);
[[nodiscard]] bool ReportInvalidDevices(CSiltaDataBuffer& reply, RequestReportData& data, RequestStatusReport& report);

}  // namespace silta
