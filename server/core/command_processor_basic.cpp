#include "server/core/command_processor_basic.h"

#include <optional>

#include "model/network/network.h"
#include "model/options/options_server.h"
#include "model/protocol/replies.h"
#include "server/core/connection.h"
#include "server/core/container.h"

namespace silta {

CSiltaSCommandSetModeOnline::CSiltaSCommandSetModeOnline(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::SetModeOnline), kAnyAccount) {}

bool CSiltaSCommandSetModeOnline::Execute(CommandContext& context) {
    CSiltaServerConfiguration* container = context.server.container;
    if (!container) return ReplyStatus(context, ServerStatus::InternalError);
    CSiltaBufferReport reply(code);
    // A configuration the server cannot keep is said before the console can type: right
    // behind the reply, in 43's form (why, and 0: the console did go online). The check
    // is made now: a fault mended since is not said.
    CSiltaBufferReport notKept(code);
    const AccountsSaveFault fault = container->KeepFault();
    if (fault != AccountsSaveFault::None) {
        notKept.SetStatus(ServerStatus::ConfigurationNotSaved);
        if (!notKept.WriteByte(uint8_t(fault)) || !notKept.WriteByte(0) || !FinishFrame(notKept)) return false;
    }
    // A configuration script the start could not apply: the console learns where its
    // bytes are, since the configuration it is shown is not the file's.
    CSiltaBufferReport notRead(code);
    const auto unread = container->UnreadScriptPlace();
    if (unread) {
        notRead.SetStatus(ServerStatus::ConfigurationNotRead);
        if (!notRead.WriteString(std::u16string(unread->u16string())) || !FinishFrame(notRead)) return false;
    }
    // A fault this join is the first to find is news to the consoles online already too.
    const bool news = container->NoteToldFault(fault);
    {
        // The network as it is at this place in the order of broadcasts: the connection
        // takes part in every one queued after its reply, none before (client_pool.h).
        std::optional<CSiltaNetworkLock> lock;
        if (context.server.configuration) lock.emplace(*context.server.configuration);
        if (!container->WriteNetworkBlock(reply) || !context.connection.privileges.Write(reply) ||
            !FinishFrame(reply))
            return false;
        if (news) context.server.Queue(notKept.Bytes());
        context.server.QueueJoin(context.connection, reply.Bytes());
        if (fault != AccountsSaveFault::None) context.server.QueueJoin(context.connection, notKept.Bytes());
        if (unread) context.server.QueueJoin(context.connection, notRead.Bytes());
    }
    (void)context.server.SendQueued();
    return context.connection.IsOnlineSession();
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
