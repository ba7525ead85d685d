#pragma once
// One request from record to reply: build the command, exchange its frame with the
// server, check the echoed code and the status, read the reply data into the target.
// The status stays in the request context, where the status reports and the request
// runner find it with the reply body.

#include <cstdint>
#include <functional>
#include <string>

#include "client/core/connection/commands_base.h"
#include "client/core/connection/server_connection.h"
#include "client/core/session/session_control.h"
#include "client/core/connection/status_report.h"
#include "model/network/network.h"
#include "model/wire/buffer.h"

namespace silta {

struct RequestContext {
    const CSiltaSCommand::CIn* request = nullptr;
    ReplyTarget target;
    CSiltaServer* server = nullptr;
    ISiltaSessionControl* session = nullptr;
    CSiltaNetwork* network = nullptr;  // the active document's, none without one
    uint8_t status = kStatusNotRun;
    uint32_t messageStyle = 0;
    std::u16string messageText;
    // The reply body as received; for a server status other than 0 positioned after the
    // status byte, so a report reads the data that came with the status.
    CSiltaDataBuffer reply;
};

// Turns the context's status (and the reply data it needs) into the message text and
// style; false when that data cannot be read (the status reports' ReportRequestStatus
// over the context's fields).
using RequestReporter = std::function<bool(RequestContext&)>;

// The status reports as a reporter: ReportRequestStatus over the context's status, reply
// and network, leaving what the choice dialogs need in `data` (kept by the caller across
// the attempts of one request).
RequestReporter StatusReporter(RequestReportData& data);

// Runs the context's request. True on success. Otherwise false with the status in the
// context and the report made: a report that cannot read its data is made again as
// status 26. Code 3 stops the client's own session before its exchange; code 2 keeps
// its connection as the session socket and starts the session on it, and closes it on
// any failure.
[[nodiscard]] bool ExecuteRequest(RequestContext& context, const RequestReporter& report);

// The reply path of ExecuteRequest once the exchange brought `context.reply` (the body:
// echoed code, status, data) for `command`, whose request the context's record wrote.
[[nodiscard]] bool FinishRequest(RequestContext& context, CSiltaSCommand& command, const RequestReporter& report);

}  // namespace silta
