#include "server/core/commands_mode.h"

#include <functional>

#include "server/core/commands_common.h"
#include "server/core/container.h"
#include "server/core/kept_configuration.h"
#include "server/devicelink/session/online_session.h"

namespace silta {
namespace {

// Starts the session with a start request's answers; sends the reply, and notification 4
// when the session started. A start that fails runs `undo` before its reply goes out. The
// result is the reply's send.
bool StartSession(const CSiltaSCommand& command, CommandContext& context, uint8_t flags, uint8_t absentAnswer,
                  uint8_t remember, const SessionStartAnswers& answers, const std::function<void()>& undo = {}) {
    CSiltaServerParts& server = context.server;
    CSiltaBufferReport reply(command.code);
    const ChannelGroupTable groups = ChannelGroupsOf(answers.multiEmulation.value_or(0));
    SessionStartParameters params;
    params.inputMapToWrite = answers.inputMap ? &*answers.inputMap : nullptr;
    params.channelGroups = answers.multiEmulation ? &groups : nullptr;
    params.systemSetupToWrite = answers.systemSetup ? &*answers.systemSetup : nullptr;
    params.configuration = server.configuration;
    params.flags = flags;
    params.connectionPoint = answers.connectionPoint ? &*answers.connectionPoint : nullptr;
    params.reply = &reply;
    params.absentDevices = ChooseAbsentDevices(absentAnswer, remember, server.options);
    params.internalCommunication = InternalCommunication(server);

    bool started = false;
    if (server.session && server.configuration) started = server.session->Start(params);
    else reply.SetStatus(ServerStatus::OnlineStartFailed);  // this server has no device link
    if (!started && undo) undo();
    const bool answered = command.SendReply(context, reply);
    if (started) {
        {
            CSiltaNetworkLock lock(*server.configuration);
            server.configuration->structureChanged = 1;
        }
        (void)server.BroadcastNetworkUpdate();
    }
    return answered;
}

// Stops the session into `reply` (status 0, or 20 when a step failed). A stop whose save
// of the configuration failed answers 43 with why and the stop's own status behind it
// (0, or 20 when the devices' pending writes failed too): the session's changes, names
// typed online among them, hold only until the server stops. Only a running session
// saves as it stops: an earlier save's fault is no answer of this stop.
void StopSession(const CSiltaServerParts& server, CSiltaBufferReport& reply) {
    const bool saves = server.IsOnline();
    if (server.session && !server.session->Stop(&reply) && reply.GetStatus() == 0)
        reply.SetStatus(ServerStatus::InternalError);
    const AccountsSaveFault fault =
        server.container && saves ? server.container->LastSaveFault() : AccountsSaveFault::None;
    if (fault != AccountsSaveFault::None) SayNotKept(reply, fault);
}

}  // namespace

// ---- 3
CSiltaSCommandSetModeOffline::CSiltaSCommandSetModeOffline(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::SetModeOffline), kAdministratorsOnly) {}

bool CSiltaSCommandSetModeOffline::Execute(CommandContext& context) {
    CSiltaBufferReport reply(code);
    StopSession(context.server, reply);
    (void)SendReply(context, reply);
    // The same frame tells every online client that the session ended.
    (void)context.server.Broadcast(reply.Bytes());
    return true;
}

// ---- 34
CSiltaSCommandSetServerOnline::CSiltaSCommandSetServerOnline(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::SetServerOnline), kAdministratorsOnly) {}

bool CSiltaSCommandSetServerOnline::Deny(CommandContext& context) {
    if (context.server.IsOnline()) return ReplyStatus(context, ServerStatus::Success);
    return ReplyAccessDenied(context);
}

bool CSiltaSCommandSetServerOnline::Execute(CommandContext& context) {
    if (context.server.IsOnline()) return ReplyStatus(context, ServerStatus::Success);
    return StartSession(*this, context, request.flags, request.absentDevices, request.remember, request.answers);
}

// ---- 35
CSiltaSCommandSetServerOffline::CSiltaSCommandSetServerOffline(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::SetServerOffline), kAdministratorsOnly) {}

bool CSiltaSCommandSetServerOffline::Deny(CommandContext& context) {
    if (!context.server.IsOnline()) return ReplyStatus(context, ServerStatus::Success);
    return ReplyAccessDenied(context);
}

bool CSiltaSCommandSetServerOffline::Execute(CommandContext& context) {
    if (!context.server.IsOnline()) return ReplyStatus(context, ServerStatus::Success);
    CSiltaBufferReport reply(code);
    StopSession(context.server, reply);
    const bool answered = SendReply(context, reply);
    // The consoles that stay online learn what the stop could not keep as 3's do, before
    // the update that shows the server offline.
    if (reply.GetStatus() == uint8_t(ServerStatus::ConfigurationNotSaved)) {
        (void)context.server.container->NoteToldFault(context.server.container->LastSaveFault());
        (void)context.server.Broadcast(reply.Bytes());
    }
    (void)context.server.BroadcastNetworkUpdate();
    return answered;
}

// ---- 50
CSiltaSCommandSetServerOnlineWS::CSiltaSCommandSetServerOnlineWS(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::SetServerOnlineWS), kAdministratorsOnly) {
    request.network = &sent_;
}

bool CSiltaSCommandSetServerOnlineWS::Deny(CommandContext& context) {
    if (context.server.IsOnline()) return ReplyStatus(context, ServerStatus::Success);
    return ReplyAccessDenied(context);
}

bool CSiltaSCommandSetServerOnlineWS::Execute(CommandContext& context) {
    if (context.server.IsOnline()) return ReplyStatus(context, ServerStatus::Success);
    CSiltaServerParts& server = context.server;
    if (!server.container || !server.configuration)
        return StartSession(*this, context, request.flags, request.absentDevices, request.remember, request.answers);
    KeptConfiguration kept(*server.configuration);
    server.container->CopyFrom(sent_);
    MarkShownUntilRead(*server.configuration, sent_, CSiltaDevice::kShownFromStartNetwork);
    return StartSession(*this, context, request.flags, request.absentDevices, request.remember, request.answers,
                        [&kept] { kept.Restore(); });
}

void RegisterModeCommands(CSiltaSCommandProcessor& processor) {
    processor.Register<CSiltaSCommandSetModeOffline>(CommandCode::SetModeOffline);
    processor.Register<CSiltaSCommandSetServerOnline>(CommandCode::SetServerOnline);
    processor.Register<CSiltaSCommandSetServerOffline>(CommandCode::SetServerOffline);
    processor.Register<CSiltaSCommandSetServerOnlineWS>(CommandCode::SetServerOnlineWS);
}

}  // namespace silta
