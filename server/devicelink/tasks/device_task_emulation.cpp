/*
 * Reads, writes and proposes emulation-mode setups through the port a task holds. The two offline
 * setup tasks identify the device first, then address the instruction to the ID it reports. The
 * online write goes straight to a given ring ID, and the auto setup works from a scan. Each body
 * sets the success status only as its last step.
 */
#include "server/devicelink/tasks/device_task_emulation.h"

#include "model/traits/device_type_traits.h"
#include "server/devicelink/codecs/codec_types.h"

namespace silta {
namespace {

constexpr uint8_t kLastRingId = 23;

void SetStatus(TaskContext& context, ServerStatus status) {
    if (context.link.reply) context.link.reply->SetStatus(status);
}

}  // namespace

bool CSiltaPTaskEmulationModeSetupRead::Body(TaskContext& context) {
    DeviceSignature signature;
    if (!TaskReadSignatureWithRecovery(context, signature) || !TaskCheckFirmware(context, signature)) return false;
    if (!KeepsEmulationSetup(signature.type)) {
        SetStatus(context, ServerStatus::NotSupported);
        // The type byte follows the status; if it cannot be written, the reply is cut back to the
        // status alone.
        if (context.link.reply && !context.link.reply->WriteByte(signature.type)) context.link.reply->CutBackToStatus();
        return false;
    }
    uint8_t deviceId = kPortDeviceAddress;
    if (!TaskReadDeviceId(context, deviceId)) return false;
    if (!TaskRun(context, {.number = kInstrEmulationModeSetupRead, .deviceId = deviceId}, &setup_)) return false;
    // The outputs are set only after every read has succeeded, so a failed run leaves them at
    // their defaults.
    id = deviceId;
    type = signature.type;
    interfaceKind = context.link.port ? uint8_t(context.link.port->Kind()) : uint8_t(255);
    TaskSucceeded(context);
    return true;
}

bool CSiltaPTaskEmulationModeSetupWrite::Body(TaskContext& context) {
    DeviceSignature signature;
    if (!TaskReadSignatureWithRecovery(context, signature) || !TaskCheckFirmware(context, signature)) return false;
    // Checked before any write, so a device that cannot take this brand keeps its setup.
    if (!SupportsEmulationConnection(signature.type, setup_.brand)) {
        SetStatus(context, ServerStatus::NotSupported);
        return false;
    }
    uint8_t deviceId = kPortDeviceAddress;
    if (!TaskReadDeviceId(context, deviceId)) return false;
    if (!TaskRun(context, {.number = kInstrEmulationModeSetupWrite, .deviceId = deviceId, .source = &setup_}))
        return false;
    TaskSucceeded(context);
    return true;
}

bool CSiltaPTaskEmulationModeSetupOnlineWrite::Run(TaskPortParameters& params) {
    // Checked before the port is borrowed: 23 is accepted, 24 is refused.
    if (id_ > kLastRingId) {
        if (params.reply) params.reply->SetStatus(ServerStatus::InvalidParameter);
        return false;
    }
    // Without open parameters the lease only borrows the session's port.
    if (params.holder) {
        TaskPortLease lease(*params.holder, nullptr);
        if (lease.Ok()) {
            TaskContext context{params, {params.holder->CurrentPort(), params.reply, params.internalCommunication}};
            return Body(context);
        }
    }
    // Reached with no holder or when the lease fails. Without reportOffline_ this counts as
    // success, yet no status is written to the reply here.
    if (!reportOffline_) return true;
    if (params.reply) params.reply->SetStatus(ServerStatus::ServerOffline);
    return false;
}

bool CSiltaPTaskEmulationModeSetupOnlineWrite::Body(TaskContext& context) {
    if (!TaskRun(context, {.number = kInstrEmulationModeSetupWrite, .deviceId = id_, .source = &setup_})) return false;
    TaskSucceeded(context);
    return true;
}

bool CSiltaPTaskEmulationModeAutoSetupRead::Body(TaskContext& context) {
    CSiltaNetworkScanState state;
    InitNetworkScanState(state);
    ScanParameters p;
    p.state = &state;
    p.link = context.link;
    p.skipSettings = 1;
    // A failed scan returns before the pairs are assigned, so the caller's pairs stay as they
    // were.
    if (!Scan(p)) return false;
    pairs_ = ProposeEmulationPairs(state);
    TaskSucceeded(context);
    return true;
}

}  // namespace silta
