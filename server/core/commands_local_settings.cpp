#include "server/core/commands_local_settings.h"

#include "model/device/device.h"
#include "model/protocol/replies.h"
#include "server/core/commands_common.h"
#include "server/devicelink/tasks/device_task_local_settings.h"

namespace silta {
namespace {

// Runs a read task into `reply.settings` and, on success, completes the record with
// `complete` and appends it and the port's connection point to the reply frame.
template <class Task, class Complete>
bool ReadAndReply(CSiltaSCommand& command, CommandContext& context, const PortRequest& request,
                  LocalSettingsReply& data, Complete complete) {
    CSiltaBufferReport reply(command.code);
    TaskPortParameters params = TaskParameters(context.server, reply, request.flags, request.connectionPoint);
    Task task(data.settings);
    if (task.Run(params)) {
        complete(data.settings);
        data.portConnectionPoint = PortConnectionPoint(context.server);
        if (!data.Write(reply)) return false;
    }
    return command.SendReply(context, reply);
}

// A ring device's read asks the device for no emulation-mode setup: the record carries the
// one the server holds for that device (kept from the scans, joins and writes), so a reader
// sees the real setup, never the record's default.
void TakeHeldEmulationSetup(const CSiltaNetwork* configuration, CSiltaLocalSettings& settings) {
    if (!configuration) return;
    CSiltaNetworkLock lock(*configuration);
    const CSiltaDevice* held = configuration->GetDevice(settings.id);
    if (held && held->typeCode == settings.typeCode) settings.emulation = held->emulation;
}

// The device the write gave a system setup holds it: a ring's setup that waits for its ID
// keeps that one, so the next Start gives it the ring's values and map, not an older copy.
void KeepWrittenSystemSetup(const CSiltaServerParts& server, const CSiltaLocalSettings& written) {
    if (!server.configuration) return;
    CSiltaNetworkLock lock(*server.configuration);
    if (CSiltaDevice* d = server.configuration->GetDevice(written.id); d && d->globalSetupWaiting)
        d->globalSetup.system = written.globalSetup.system;
}

// A write that carried the emulation-mode setup leaves the device holding it: so does the
// server's copy, which a ring read answers, the configuration saves and a Send writes.
void KeepWrittenEmulationSetup(const CSiltaServerParts& server, const CSiltaLocalSettings& written) {
    if (!server.configuration || !KeepsEmulationSetup(written.typeCode)) return;
    CSiltaNetworkLock lock(*server.configuration);
    if (CSiltaDevice* d = server.configuration->GetDevice(written.id); d && d->typeCode == written.typeCode)
        d->emulation = written.emulation;
}

}  // namespace

// ---- 8
CSiltaSCommandLocalSettingsRead::CSiltaSCommandLocalSettingsRead(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::LocalSettingsRead), kAdministratorsOnly) {}

bool CSiltaSCommandLocalSettingsRead::Execute(CommandContext& context) {
    LocalSettingsReply data;
    return ReadAndReply<CSiltaPTaskLocalSettingsRead>(*this, context, request, data, [](CSiltaLocalSettings&) {});
}

// ---- 9
CSiltaSCommandLocalSettingsWrite::CSiltaSCommandLocalSettingsWrite(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::LocalSettingsWrite), kAdministratorsOnly) {}

bool CSiltaSCommandLocalSettingsWrite::Execute(CommandContext& context) {
    CSiltaBufferReport reply(code);
    TaskPortParameters params = TaskParameters(context.server, reply, request.flags, request.connectionPoint);
    CSiltaPTaskLocalSettingsWrite task(request.settings, request.mode != 0);
    if (task.Run(params)) {
        KeepWrittenSystemSetup(context.server, request.settings);
        if (request.mode != 0) KeepWrittenEmulationSetup(context.server, request.settings);
    }
    return SendReply(context, reply);
}

// ---- 18
CSiltaSCommandNetworkLocalSettingsRead::CSiltaSCommandNetworkLocalSettingsRead(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::NetworkLocalSettingsRead), kAnyAccount, kRightLocalSettings) {}

bool CSiltaSCommandNetworkLocalSettingsRead::ParseDevices() {
    devices = {request.deviceId};
    return true;
}

bool CSiltaSCommandNetworkLocalSettingsRead::Execute(CommandContext& context) {
    LocalSettingsReply data;
    data.settings.SetDeviceId(request.deviceId);
    const PortRequest port{request.auth, request.flags, request.connectionPoint};
    const CSiltaNetwork* configuration = context.server.configuration;
    return ReadAndReply<CSiltaPTaskLocalSettingsNetworkRead>(
        *this, context, port, data,
        [configuration](CSiltaLocalSettings& settings) { TakeHeldEmulationSetup(configuration, settings); });
}

// ---- 19
CSiltaSCommandNetworkLocalSettingsWrite::CSiltaSCommandNetworkLocalSettingsWrite(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::NetworkLocalSettingsWrite), kAnyAccount, kRightLocalSettings) {}

bool CSiltaSCommandNetworkLocalSettingsWrite::ParseDevices() {
    devices = {request.settings.id};
    return true;
}

bool CSiltaSCommandNetworkLocalSettingsWrite::Execute(CommandContext& context) {
    CSiltaBufferReport reply(code);
    TaskPortParameters params = TaskParameters(context.server, reply, request.flags, request.connectionPoint);
    CSiltaPTaskLocalSettingsNetworkWrite task(request.settings);
    (void)task.Run(params);
    return SendReply(context, reply);
}

void RegisterLocalSettingsCommands(CSiltaSCommandProcessor& processor) {
    processor.Register<CSiltaSCommandLocalSettingsRead>(CommandCode::LocalSettingsRead);
    processor.Register<CSiltaSCommandLocalSettingsWrite>(CommandCode::LocalSettingsWrite);
    processor.Register<CSiltaSCommandNetworkLocalSettingsRead>(CommandCode::NetworkLocalSettingsRead);
    processor.Register<CSiltaSCommandNetworkLocalSettingsWrite>(CommandCode::NetworkLocalSettingsWrite);
}

}  // namespace silta
