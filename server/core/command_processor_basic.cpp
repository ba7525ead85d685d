#include "server/core/command_processor_basic.h"

#include "model/options/options_server.h"
#include "model/protocol/replies.h"
#include "server/core/connection.h"
#include "server/core/container.h"

namespace silta {

CSiltaSCommandSetModeOnline::CSiltaSCommandSetModeOnline(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::SetModeOnline), kAnyAccount) {}

bool CSiltaSCommandSetModeOnline::Execute(CommandContext& context) {
    const CSiltaServerConfiguration* container = context.server.container;
    if (!container) return ReplyStatus(context, ServerStatus::InternalError);
    CSiltaBufferReport reply(code);
    if (!container->WriteNetworkBlock(reply) || !context.connection.privileges.Write(reply)) return false;
    if (!SendReply(context, reply)) return false;
    // Only now: the reply must reach the client before any notification does.
    context.connection.SetOnlineSession();
    return true;
}

CSiltaSCommandNetworkRead::CSiltaSCommandNetworkRead(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::NetworkRead), kAnyAccount, 0, true) {}

bool CSiltaSCommandNetworkRead::Execute(CommandContext& context) {
    const CSiltaServerConfiguration* container = context.server.container;
    if (!container) return ReplyStatus(context, ServerStatus::InternalError);
    CSiltaBufferReport reply(code);
    if (!container->WriteNetworkBlock(reply)) return false;
    return SendReply(context, reply);
}

CSiltaSCommandOptionsRead::CSiltaSCommandOptionsRead(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::OptionsRead), kAdministratorsOnly) {}

bool CSiltaSCommandOptionsRead::Execute(CommandContext& context) {
    const CSiltaServerParts& server = context.server;
    if (!server.options) return ReplyStatus(context, ServerStatus::InternalError);
    CSiltaBufferReport reply(code);
    const OptionsReadReply body{uint8_t(server.IsOnline() ? 1 : 0), *server.options};
    if (!body.Write(reply)) return false;
    return SendReply(context, reply);
}

void RegisterBasicCommands(CSiltaSCommandProcessor& processor) {
    processor.Register<CSiltaSCommandSetModeOnline>(CommandCode::SetModeOnline);
    processor.Register<CSiltaSCommandNetworkRead>(CommandCode::NetworkRead);
    processor.Register<CSiltaSCommandOptionsRead>(CommandCode::OptionsRead);
}

}  // namespace silta
