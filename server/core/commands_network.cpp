#include "server/core/commands_network.h"

#include "server/core/commands_common.h"
#include "server/core/connection.h"
#include "server/core/container.h"
#include "server/core/kept_configuration.h"
#include "server/devicelink/ports/port_holder.h"
#include "server/devicelink/tasks/device_task_network.h"
#include "server/devicelink/writer/write_all.h"
#include "server/devicelink/writer/writer.h"

namespace silta {
namespace {

OnlineWriteParameters WriteParameters(CommandContext& context, const CSiltaNetwork& sent, uint8_t flags,
                                      CSiltaBufferReport& reply) {
    CSiltaServerParts& server = context.server;
    OnlineWriteParameters p;
    p.client = &sent;
    p.configuration = server.configuration;
    p.reply = &reply;
    p.privileges = context.connection.privileges;
    p.online = server.IsOnline() ? 1 : 0;
    p.force = (flags & kFlagForce) ? 1 : 0;
    p.link = {server.ports ? server.ports->CurrentPort() : nullptr, &reply, InternalCommunication(server)};
    p.holder = server.ports;
    return p;
}

// After a write a client made, successful or not: every online client is sent the
// whole configuration as it now stands.
void BroadcastWholeNetwork(const CSiltaServerParts& server) {
    {
        CSiltaNetworkLock lock(*server.configuration);
        server.configuration->structureChanged = 1;
    }
    (void)server.BroadcastNetworkUpdate();
}

// A script that cannot be saved does not undo the change (online, the devices hold it):
// the reply says, with status 43, why and the status it would have had (0 or 32), that
// the server forgets the change when it stops.
void SaveChangedScript(const CSiltaServerParts& server, CSiltaBufferReport& reply) {
    if (server.container->SaveScript(ScriptSaveCause::kChanged)) return;
    const AccountsSaveFault fault = server.container->LastSaveFault();
    if (fault != AccountsSaveFault::None) SayNotKept(reply, fault);
}

// A change the script could not keep is told to every online console too, which sees it
// in the update that follows: the reply's copy, as request 3's reply reaches them.
void TellWhatIsNotKept(const CSiltaServerParts& server, const CSiltaBufferReport& reply) {
    if (reply.GetStatus() != uint8_t(ServerStatus::ConfigurationNotSaved)) return;
    (void)server.container->NoteToldFault(server.container->LastSaveFault());
    (void)server.Broadcast(reply.Bytes());
}

bool HasConfiguration(const CSiltaServerParts& server) { return server.container && server.configuration; }

// The workstation's write gave the devices it reached the ring's setup it sent: a setup
// that waited for one of them is that one now (a Send gives the map only), or nothing
// waits when a Send All gave both, so the next Start writes no older copy into it.
void TakeWrittenRingSetup(const CSiltaServerParts& server, const CSiltaNetwork& sent, uint32_t reached, bool all) {
    if (!HasConfiguration(server)) return;
    CSiltaNetwork& config = *server.configuration;
    CSiltaNetworkLock lock(config);
    for (uint8_t id = 0; id < CSiltaNetwork::kSlotCount; ++id) {
        CSiltaDevice* d = config.GetDevice(id);
        if (!d || !d->globalSetupWaiting || !(reached >> id & 1)) continue;
        d->globalSetup.inputMap = sent.globalSetup.inputMap;
        if (all) d->globalSetupWaiting = 0;
    }
}

// A forced write leaves the refused comparison's scan state behind its status; a write
// that then succeeded answers its status alone.
void DropDataOfSuccess(CSiltaBufferReport& reply) {
    if (reply.GetStatus() == uint8_t(ServerStatus::Success)) reply.CutBackToStatus();
}

}  // namespace

// ---- 7
CSiltaSCommandNetworkWrite::CSiltaSCommandNetworkWrite(CSiltaServerParts&)
    : CSiltaSNetworkCommand(ToByte(CommandCode::NetworkWrite), kAnyAccount,
                            kRightGain | kRightPhantom | kRightMatrix | kRightPad) {}

bool CSiltaSCommandNetworkWrite::Execute(CommandContext& context) {
    const CSiltaServerParts& server = context.server;
    if (!HasConfiguration(server)) return ReplyStatus(context, ServerStatus::InternalError);
    CSiltaBufferReport reply(code);
    const OnlineWriteParameters p = WriteParameters(context, sent, request.flags, reply);
    bool written = false;
    if (p.online) {
        written = CSiltaNetworkWriter::WriteNetwork(p);
        if (written) WakeSessionWriter(server);
    } else {
        written = CSiltaNetworkWriter::MergeIntoConfig(p);
        if (written) {
            MarkShownUntilRead(*server.configuration, sent, CSiltaDevice::kShownFromOfflineSend);
            reply.SetStatus(ServerStatus::ConfigurationOnlyUpdated);
        }
    }
    if (written) {
        DropDataOfSuccess(reply);
        SaveChangedScript(server, reply);
    }
    const bool answered = SendReply(context, reply);
    TellWhatIsNotKept(server, reply);
    BroadcastWholeNetwork(server);
    return answered;
}

// ---- 40
CSiltaSCommandNetworkWriteAll::CSiltaSCommandNetworkWriteAll(CSiltaServerParts&)
    : CSiltaSNetworkCommand(ToByte(CommandCode::NetworkWriteAll), kAdministratorsOnly) {}

bool CSiltaSCommandNetworkWriteAll::Execute(CommandContext& context) {
    const CSiltaServerParts& server = context.server;
    if (!HasConfiguration(server)) return ReplyStatus(context, ServerStatus::InternalError);
    CSiltaBufferReport reply(code);
    const OnlineWriteParameters p = WriteParameters(context, sent, request.flags, reply);
    if (p.online) {
        if (CSiltaNetworkWriterAllWS::WriteAll(p)) {
            DropDataOfSuccess(reply);
            WakeSessionWriter(server);
            SaveChangedScript(server, reply);
        }
    } else {
        server.container->CopyFrom(sent);
        MarkShownUntilRead(*server.configuration, sent, CSiltaDevice::kShownFromOfflineSend);
        reply.SetStatus(ServerStatus::ConfigurationOnlyUpdated);
        SaveChangedScript(server, reply);
    }
    const bool answered = SendReply(context, reply);
    TellWhatIsNotKept(server, reply);
    BroadcastWholeNetwork(server);
    return answered;
}

// ---- 48
CSiltaSCommandNetworkWriteWS::CSiltaSCommandNetworkWriteWS(CSiltaServerParts&)
    : CSiltaSNetworkCommand(ToByte(CommandCode::NetworkWriteWS), kAnyAccount,
                            kRightGain | kRightPhantom | kRightMatrix | kRightPad) {}

bool CSiltaSCommandNetworkWriteWS::ParseDevices() {
    for (uint8_t id = 0; id < CSiltaNetwork::kSlotCount; ++id)
        if (sent.GetDevice(id)) devices.push_back(id);
    return true;
}

bool CSiltaSCommandNetworkWriteWS::Execute(CommandContext& context) {
    CSiltaBufferReport reply(code);
    TaskPortParameters params = TaskParameters(context.server, reply, request.flags, request.connectionPoint);
    CSiltaPTaskNetworkWrite task(sent, (request.flags & kFlagForce) != 0);
    if (task.Run(params)) {
        DropDataOfSuccess(reply);
        TakeWrittenRingSetup(context.server, sent, task.Reached(), false);
    }
    return SendReply(context, reply);
}

// ---- 49
CSiltaSCommandNetworkReadWS::CSiltaSCommandNetworkReadWS(CSiltaServerParts&)
    : CSiltaSNetworkCommand(ToByte(CommandCode::NetworkReadWS), kAdministratorsOnly) {}

bool CSiltaSCommandNetworkReadWS::Execute(CommandContext& context) {
    CSiltaServerParts& server = context.server;
    if (!HasConfiguration(server)) return ReplyStatus(context, ServerStatus::InternalError);
    // The running session's configuration is not replaced under it; the read would need
    // the port the session holds anyway.
    if (server.IsOnline()) return ReplyStatus(context, ServerStatus::ServerOnline);
    // A read that fails leaves the configuration as it was: its status says nothing changed.
    KeptConfiguration kept(*server.configuration);
    server.container->CopyFrom(sent);

    const SessionStartAnswers& answers = request.answers;
    const ChannelGroupTable groups = ChannelGroupsOf(answers.multiEmulation.value_or(0));
    NetworkReadParameters read;
    read.inputMapToWrite = answers.inputMap ? &*answers.inputMap : nullptr;
    read.channelGroups = answers.multiEmulation ? &groups : nullptr;
    read.systemSetupToWrite = answers.systemSetup ? &*answers.systemSetup : nullptr;
    read.configuration = server.configuration;
    read.absentDevices = ChooseAbsentDevices(request.absentDevices, request.remember, server.options);

    CSiltaBufferReport reply(code);
    TaskPortParameters params = TaskParameters(server, reply, request.flags, answers.connectionPoint);
    CSiltaPTaskNetworkRead task(read);
    if (!task.Run(params)) {
        kept.Restore();
        return SendReply(context, reply);
    }
    // A whole configuration written as a Send's is: saved, and what cannot be kept said to
    // its console (43, the network behind) and to every online one (43 alone).
    SaveChangedScript(server, reply);
    CSiltaBufferReport told(code);
    if (reply.GetStatus() == uint8_t(ServerStatus::ConfigurationNotSaved)) {
        told.SetStatus(ServerStatus::Success);
        SayNotKept(told, server.container->LastSaveFault());
    }
    if (!server.container->WriteNetworkBlock(reply)) return false;
    const bool answered = SendReply(context, reply);
    if (told.GetStatus() != 0 && FinishFrame(told)) TellWhatIsNotKept(server, told);
    return answered;
}

// ---- 51
CSiltaSCommandNetworkWriteAllWS::CSiltaSCommandNetworkWriteAllWS(CSiltaServerParts&)
    : CSiltaSNetworkCommand(ToByte(CommandCode::NetworkWriteAllWS), kAdministratorsOnly) {}

bool CSiltaSCommandNetworkWriteAllWS::Execute(CommandContext& context) {
    CSiltaBufferReport reply(code);
    TaskPortParameters params = TaskParameters(context.server, reply, request.flags, request.connectionPoint);
    CSiltaPTaskNetworkWriteAll task(sent, (request.flags & kFlagForce) != 0);
    if (task.Run(params)) {
        DropDataOfSuccess(reply);
        TakeWrittenRingSetup(context.server, sent, task.Reached(), true);
    }
    return SendReply(context, reply);
}

void RegisterNetworkCommands(CSiltaSCommandProcessor& processor) {
    processor.Register<CSiltaSCommandNetworkWrite>(CommandCode::NetworkWrite);
    processor.Register<CSiltaSCommandNetworkWriteAll>(CommandCode::NetworkWriteAll);
    processor.Register<CSiltaSCommandNetworkWriteWS>(CommandCode::NetworkWriteWS);
    processor.Register<CSiltaSCommandNetworkReadWS>(CommandCode::NetworkReadWS);
    processor.Register<CSiltaSCommandNetworkWriteAllWS>(CommandCode::NetworkWriteAllWS);
}

}  // namespace silta
