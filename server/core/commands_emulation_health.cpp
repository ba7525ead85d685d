/*
 * Answers four requests by running a device task on the interface port. Each Execute builds a
 * reply, lends it to the task through the parameters, runs the task and sends the reply. The reads
 * append their data only after the task succeeded; a failed task still gets an answer, made of
 * what the reply holds by then.
 */
#include "server/core/commands_emulation_health.h"

#include "model/protocol/replies.h"
#include "server/core/commands_common.h"
#include "server/devicelink/tasks/device_task_emulation.h"
#include "server/devicelink/tasks/device_task_health.h"

namespace silta {

// ---- 20
CSiltaSCommandEmulationModeAutosetupRead::CSiltaSCommandEmulationModeAutosetupRead(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::EmulationModeAutosetupRead), kAdministratorsOnly) {}

bool CSiltaSCommandEmulationModeAutosetupRead::Execute(CommandContext& context) {
    CSiltaBufferReport reply(code);
    TaskPortParameters params = TaskParameters(context.server, reply, request.flags, request.connectionPoint);
    EmulationModeSetupReply data;
    // The task works on this copy, and the setup takes the pairs over only after a successful run.
    EmulationPairs pairs = data.setup.map;
    CSiltaPTaskEmulationModeAutoSetupRead task(pairs);
    if (task.Run(params)) {
        data.setup.map = pairs;
        // A record that does not fit ends the command here, before SendReply, so no half-written
        // reply goes out.
        if (!data.Write(reply)) return false;
    }
    return SendReply(context, reply);
}

// ---- 21
CSiltaSCommandEmulationModeSetupWrite::CSiltaSCommandEmulationModeSetupWrite(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::EmulationModeSetupWrite), kAdministratorsOnly) {}

bool CSiltaSCommandEmulationModeSetupWrite::Execute(CommandContext& context) {
    CSiltaBufferReport reply(code);
    TaskPortParameters params = TaskParameters(context.server, reply, request.flags, request.connectionPoint);
    // The task's result is dropped because the reply is sent either way and carries no data of its
    // own.
    CSiltaPTaskEmulationModeSetupWrite task(request.setup);
    (void)task.Run(params);
    return SendReply(context, reply);
}

// ---- 24
CSiltaSCommandEmulationModeSetupRead::CSiltaSCommandEmulationModeSetupRead(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::EmulationModeSetupRead), kAdministratorsOnly) {}

bool CSiltaSCommandEmulationModeSetupRead::Execute(CommandContext& context) {
    CSiltaBufferReport reply(code);
    TaskPortParameters params = TaskParameters(context.server, reply, request.flags, request.connectionPoint);
    EmulationModeSetupReadReply data;
    CSiltaPTaskEmulationModeSetupRead task(data.setup);
    if (task.Run(params)) {
        // These fields are taken from the task after its run, while the setup itself was read
        // straight into `data`.
        data.deviceId = task.id;
        data.typeCode = task.type;
        data.portKind = task.interfaceKind;
        data.portConnectionPoint = PortConnectionPoint(context.server);
        if (!data.Write(reply)) return false;
    }
    return SendReply(context, reply);
}

// ---- 53: the device is named for the ID check, no right bit is needed.
CSiltaSCommandHealthRead::CSiltaSCommandHealthRead(CSiltaServerParts&)
    : CSiltaSRequestCommand(ToByte(CommandCode::HealthRead), kAnyAccount) {}

// Replaces the list with the one requested ID, so the check covers the same device that Execute
// reads.
bool CSiltaSCommandHealthRead::ParseDevices() {
    devices = {request.deviceId};
    return true;
}

bool CSiltaSCommandHealthRead::Execute(CommandContext& context) {
    CSiltaBufferReport reply(code);
    TaskPortParameters params = TaskParameters(context.server, reply, request.flags, request.connectionPoint);
    HealthReply data;
    CSiltaPTaskHealthRead task(request.deviceId, data.health);
    // Write runs only when the task succeeded. False comes back early only for a failed Write; a
    // failed task goes on to SendReply.
    if (task.Run(params) && !data.Write(reply)) return false;
    return SendReply(context, reply);
}

// Each code here matches the one the class's constructor gives its base, which Execute then puts
// into the reply; change both together.
void RegisterEmulationAndHealthCommands(CSiltaSCommandProcessor& processor) {
    processor.Register<CSiltaSCommandEmulationModeAutosetupRead>(CommandCode::EmulationModeAutosetupRead);
    processor.Register<CSiltaSCommandEmulationModeSetupWrite>(CommandCode::EmulationModeSetupWrite);
    processor.Register<CSiltaSCommandEmulationModeSetupRead>(CommandCode::EmulationModeSetupRead);
    processor.Register<CSiltaSCommandHealthRead>(CommandCode::HealthRead);
}

}  // namespace silta
