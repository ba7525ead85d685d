/*
 * Runs one request through its whole life: pick the command, check the target, write the body,
 * exchange it, then judge the reply. Failures leave through Report, which always returns false, so
 * the status is set and the message made before the caller sees the result. SetModeOnline differs
 * throughout: its connection outlives the exchange and must either end up in a started session or
 * be closed. FinishRequest can also be called by itself with a reply already in the context, and
 * so repeats the checks it depends on.
 */
#include "client/core/connection/execute_request.h"

#include <memory>

#include "client/core/connection/commands_factory.h"
#include "client/core/connection/commands_network.h"
#include "model/protocol/requests.h"
#include "model/wire/server_status.h"

namespace silta {

namespace {

constexpr uint8_t kSetModeOnline = CSiltaSCommandSetModeOnline::kCode;
constexpr uint8_t kSetModeOffline = 3;
// The echoed code and the status, one byte each; reply data starts at offset 2.
constexpr uint32_t kReplyHeaderBytes = 2;

// An empty reporter is skipped. When the reporter cannot read the data for, say, status 43, the
// status becomes 26 and the second report's result is ignored, so there is no further retry.
bool Report(RequestContext& context, const RequestReporter& report) {
    if (report && !report(context)) {
        context.status = kStatusBadReply;
        (void)report(context);
    }
    return false;
}

bool Fail(RequestContext& context, uint8_t status, const RequestReporter& report) {
    context.status = status;
    return Report(context, report);
}

// What the server compared with the ring before refusing the request: a workstation Send
// the whole setups, a Send All the types alone; forced, devices found but not sent pass.
RingCheck RingCheckOf(const CSiltaSCommand::CIn* request) {
    RingCheck check;
    // A null request or a record without a connection point casts to null and gets the default
    // check.
    const auto* write = dynamic_cast<const CSiltaSCommand::CInConnectionPoint*>(request);
    if (!write) return check;
    const bool workstation =
        write->code == CSiltaSCommandNetworkWriteWS::kCode || write->code == CSiltaSCommandNetworkWriteAllWS::kCode;
    // 48 alone compares whole setups; 51, 7 and 40 give true here. The force flag counts for 48
    // and 51 but is ignored on a plain 7.
    check.typesOnly = write->code != CSiltaSCommandNetworkWriteWS::kCode;
    check.forced = workstation && (write->flags & kFlagForce) != 0;
    return check;
}

}  // namespace

RequestReporter StatusReporter(RequestReportData& data) {
    // Holds a reference to `data`, which must outlive the returned reporter and its copies.
    return [&data](RequestContext& context) {
        RequestStatusReport report;
        data.ringCheck = RingCheckOf(context.request);
        const bool read = ReportRequestStatus(context.status, context.reply, context.network, data, report);
        context.messageText = std::move(report.text);
        context.messageStyle = report.style;
        return read;
    };
}

bool ExecuteRequest(RequestContext& context, const RequestReporter& report) {
    // Clears what an earlier attempt left, which would otherwise remain when no reporter is given.
    context.messageText.clear();
    context.messageStyle = 0;
    if (!context.request || !context.server) return Fail(context, kStatusRequestNotBuilt, report);
    const CSiltaSCommand::CIn& request = *context.request;
    CSiltaServer& server = *context.server;

    const std::unique_ptr<CSiltaSCommand> command = CreateClientCommand(request);
    // The order matters: the target is checked and the body written before anything is sent or
    // stopped, so a request that cannot be built has no effect on the server or the session.
    if (!command || !command->TakesTarget(context.target) || !command->WriteRequest(request)) {
        return Fail(context, kStatusRequestNotBuilt, report);
    }
    const uint8_t code = command->Code();
    const bool online = code == kSetModeOnline;
    if (code == kSetModeOffline && context.session) context.session->Stop();

    const bool exchanged = online ? ExchangeSessionRequest(server, *command, context.reply)
                                  : ExchangeRequest(server, *command, context.reply);
    if (!exchanged) return Fail(context, kStatusTransportFailed, report);
    return FinishRequest(context, *command, report);
}

bool FinishRequest(RequestContext& context, CSiltaSCommand& command, const RequestReporter& report) {
    // The std::get and the use of target.network further down rely on this TakesTarget check.
    if (!context.request || !context.server || !command.TakesTarget(context.target)) {
        return Fail(context, kStatusRequestNotBuilt, report);
    }
    const CSiltaSCommand::CIn& request = *context.request;
    CSiltaServer& server = *context.server;
    const uint8_t code = command.Code();
    const bool online = code == kSetModeOnline;

    uint8_t echoed = 0;
    uint8_t status = 0;
    // A reply to code 6 that starts with 7, or that ends after one byte, counts as a bad reply.
    if (!context.reply.ReadByte(echoed) || echoed != code || !context.reply.ReadByte(status)) {
        if (online) server.CloseSession();
        return Fail(context, kStatusBadReply, report);
    }
    context.status = status;

    if (status != 0) {
        if (online) {
            // The session sees the refusal before the connection closes. It may move the read
            // position, so the next step sets it back to 2 for the report.
            if (context.session) context.session->ReportRefusal(context.reply);
            (void)context.reply.SetReadPosition(kReplyHeaderBytes);
            server.CloseSession();
        }
        (void)Report(context, report);
        // A change the server made but cannot keep: the data a success carries (a Receive's
        // network) follows the 43 and its two bytes, and is taken as a success's is.
        constexpr uint32_t kNotKeptBytes = 2;
        // Tests the local copy, because Report may have changed context.status to 26. The position
        // is set outright, as the report may have read on: 2 + 2 puts the data at offset 4, and a
        // reply of just four bytes has none. The result stays false even when the data is taken.
        if (status == uint8_t(ServerStatus::ConfigurationNotSaved) &&
            context.reply.SetReadPosition(kReplyHeaderBytes + kNotKeptBytes) && context.reply.Remaining() > 0)
            (void)command.ReadReply(context.reply, context.target);
        return false;
    }

    if (!command.ReadReply(context.reply, context.target)) {
        if (online) server.CloseSession();
        return Fail(context, kStatusBadReply, report);
    }
    if (!online) return true;

    // The account's privileges came with the network.
    SetModeOnlineTarget& target = *std::get<SetModeOnlineTarget*>(context.target);
    // Set before Start, which receives the same server object.
    server.SetPrivileges(target.privileges);
    const auto* record = dynamic_cast<const CSiltaSCommand::CInConnectionPoint*>(&request);
    // A missing session or user counts as a session that did not start, and the connection is
    // closed below.
    if (context.session && record && record->user &&
        context.session->Start(*target.network, record->connectionPoint, *record->user, record->flags, server)) {
        return true;
    }
    server.CloseSession();
    return Fail(context, kStatusSessionNotStarted, report);
}

}  // namespace silta
