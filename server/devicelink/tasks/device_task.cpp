/*
 * Runs a task body while a lease holds the interface port. Both Run methods check the holder, take
 * the lease, build the context from the current port and call Body; a failed check or lease
 * returns false before Body runs.
 */
#include "server/devicelink/tasks/device_task.h"

#include "platform/log.h"

namespace silta {
namespace {

PortOpenParameters OpenParameters(const TaskPortParameters& params) {
    PortOpenParameters open;
    open.flags = params.flags;
    open.baudRate = kNormalBaud;
    open.connectionPoint = params.connectionPoint;
    open.reply = params.reply;
    return open;
}

bool NoHolder(const TaskPortParameters& params) {
    if (params.holder) return false;
    LogError("A device task ran without an interface port holder.");
    if (params.reply) params.reply->SetStatus(ServerStatus::InternalError);
    return true;
}

}  // namespace

bool CSiltaPTaskOffline::Run(TaskPortParameters& params) {
    if (NoHolder(params)) return false;
    PortOpenParameters open = OpenParameters(params);
    // Holds the open/close lock until the port is closed again, on this thread.
    OfflinePortLease lease(*params.holder, open);
    if (!lease.Ok()) return false;
    // The port is fetched only once the lease has succeeded, and the lease outlives the context
    // that uses it.
    TaskContext context{params, {params.holder->CurrentPort(), params.reply, params.internalCommunication}, true};
    return Body(context);
}

bool CSiltaPTaskOnline::Run(TaskPortParameters& params) {
    if (NoHolder(params)) return false;
    PortOpenParameters open = OpenParameters(params);
    TaskPortLease lease(*params.holder, &open);
    if (!lease.Ok()) return false;
    // With no session open, the port was opened for this task, so the body sees it as offline.
    TaskContext context{params, {params.holder->CurrentPort(), params.reply, params.internalCommunication},
                        !params.holder->IsSessionOpen()};
    return Body(context);
}

}  // namespace silta
