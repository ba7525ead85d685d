#pragma once
// What the operator is told when a request ends with a status other than success: one
// message text and a message box style, built from the status byte and the data the
// server sent behind it. The report only fills its result; the caller shows it (or offers
// the choice dialogs of the statuses that allow a retry).
//
// The inputs are plain: the status, the reply positioned just after the status byte, and
// the network of the active document (only the discrepancy report reads it, under its
// lock). Every read is bounded by the reply's length, so any bytes are safe to pass.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/network/network.h"
#include "model/scan/ring_comparison.h"
#include "model/scan/scan_state.h"
#include "model/settings/connection_point.h"
#include "model/traits/device_type_code.h"
#include "model/wire/buffer.h"

namespace silta {

// Message box styles: the icon, and for the question its Yes and No buttons.
inline constexpr uint32_t kStyleNone = 0;
inline constexpr uint32_t kStyleError = 16;
inline constexpr uint32_t kStyleQuestion = 36;  // question icon, Yes and No
inline constexpr uint32_t kStyleWarning = 48;
inline constexpr uint32_t kStyleInformation = 64;

// Statuses the client produces itself (beside the server's 1 to 38).
inline constexpr uint8_t kStatusRequestNotBuilt = 8;     // no command for the code, or not written
inline constexpr uint8_t kStatusSessionNotStarted = 10;  // accepted online, session did not start
inline constexpr uint8_t kStatusBadReply = 26;           // reply empty, wrong code or unreadable
inline constexpr uint8_t kStatusTransportFailed = 27;    // connect, send or receive failed
inline constexpr uint8_t kStatusNotRun = 255;            // before the first attempt

// One device of a status-15 list (wire: tag 8, slot, type, status, connection point).
struct CSiltaFoundDevice {
    uint8_t status = 0;  // 0 ok, 1 not responding, 2 not available, 3 not reachable
    DeviceTypeCode typeCode = kNoDeviceType;
    uint8_t slot = 255;
    CSiltaConnectionPoint connectionPoint;

    friend bool operator==(const CSiltaFoundDevice&, const CSiltaFoundDevice&) = default;
};

// What the reports leave for the runner's choice dialogs. Owned by the runner and kept
// across the attempts of one request.
struct RequestReportData {
    RequestReportData();

    std::vector<CSiltaFoundDevice> foundDevices;  // status 15
    // Conflicts of status 4 that a dialog can resolve (none when a hard problem was found).
    uint8_t inputMapConflict = 0;
    uint8_t multiEmulationConflict = 0;
    uint8_t systemSetupConflict = 0;
    // The device instruction a status 9 names; 0 after any other status.
    uint8_t failedInstruction = 0;
    // The scan state of statuses 2, 4 and 34, with the groups and counts status 4 computes
    // in each record's report scratch.
    CSiltaNetworkScanState scanState;
    // Set before a report: what the server compared for the request, so a 34 names what
    // refused it.
    RingCheck ringCheck;
};

struct RequestStatusReport {
    std::u16string text;
    uint32_t style = kStyleNone;
};

// Fills `report` for `status` from the data behind it. False when the data the status
// needs cannot be read, and for a status that is not a failure the client knows (0, 39
// and above): the caller then reports status 26 instead (ReportRequestFailure does).
// `network` is the active document's network, or none; it is read under its lock.
[[nodiscard]] bool ReportRequestStatus(uint8_t status, CSiltaDataBuffer& reply, const CSiltaNetwork* network,
                                       RequestReportData& data, RequestStatusReport& report);

// Whether device instruction `number` (the one a status 9 names) changes the device; the
// others read it.
bool InstructionWritesDevice(uint8_t number);

// ReportRequestStatus, and when that cannot read its data the report of status 26.
// Returns the status finally reported, which the request keeps as its status.
uint8_t ReportRequestFailure(uint8_t status, CSiltaDataBuffer& reply, const CSiltaNetwork* network,
                             RequestReportData& data, RequestStatusReport& report);
// The same over the bytes that follow the status byte.
uint8_t ReportRequestFailure(uint8_t status, std::span<const uint8_t> replyData, const CSiltaNetwork* network,
                             RequestReportData& data, RequestStatusReport& report);

}  // namespace silta
