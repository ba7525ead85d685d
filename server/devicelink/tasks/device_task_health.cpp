/*
 * Reads one ring device's health record into the caller's object, refusing an ID above 23 before
 * anything is sent and leaving a status in the reply, if there is one.
 */
#include "server/devicelink/tasks/device_task_health.h"

namespace silta {

bool CSiltaPTaskHealthRead::Body(TaskContext& context) {
    CSiltaBufferReport* reply = context.link.reply;
    if (id_ > 23) {
        if (reply) reply->SetStatus(ServerStatus::InvalidParameter);
        return false;
    }
    if (!TaskRun(context, {.number = kInstrHealthRead, .deviceId = id_}, &health_)) {
        if (reply) {
            reply->CutBackToStatus();
            reply->SetStatus(ServerStatus::NetworkNotDetected);
        }
        return false;
    }
    TaskSucceeded(context);
    return true;
}

}  // namespace silta
