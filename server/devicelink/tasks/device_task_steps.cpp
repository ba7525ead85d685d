// The steps the task bodies share: signature, firmware and type checks, and the
// special-mode recovery of a device left in console emulation on RS232.

#include "model/traits/device_type_traits.h"
#include "server/devicelink/scanner/scanner.h"
#include "server/devicelink/tasks/device_task.h"

namespace silta {
namespace {

void SetStepStatus(TaskContext& context, ServerStatus status) {
    if (context.link.reply) context.link.reply->SetStatus(status);
}

void NoAnswer(TaskContext& context) {
    if (context.link.reply) context.link.reply->CutBackToStatus();
    SetStepStatus(context, ServerStatus::NetworkNotDetected);
}

// Closes and opens the task's port again at `baud`, keeping the open/close lock the
// task holds, so no other thread can take the port in between.
bool ReopenAt(TaskContext& context, uint32_t baud, uint8_t flags, const CSiltaConnectionPoint* point) {
    PortOpenParameters open;
    open.flags = flags;
    open.baudRate = baud;
    open.connectionPoint = point;
    open.reply = context.link.reply;
    const bool ok = context.params.holder->ReopenInterfacePort(open);
    context.link.port = context.params.holder->CurrentPort();
    return ok;
}

}  // namespace

bool TaskRun(TaskContext& context, const DeviceInstruction& instruction, const DeviceTarget& target) {
    return RunInstruction(context.link, instruction, target);
}

void TaskSucceeded(TaskContext& context) { SetStepStatus(context, ServerStatus::Success); }

bool TaskReadSignature(TaskContext& context, uint8_t address, DeviceSignature& signature) {
    if (TaskRun(context, {.number = kInstrDeviceSignatureRead, .deviceId = address}, &signature)) return true;
    NoAnswer(context);
    return false;
}

bool TaskCheckFirmware(TaskContext& context, const DeviceSignature& signature) {
    if (signature.FirmwareRevision() == kSupportedFirmwareRevision) return true;
    SetStepStatus(context, ServerStatus::PcSignatureFailed);
    CSiltaBufferReport* reply = context.link.reply;
    if (reply && reply->HasStatus()) {
        // The client reads the word high byte first, as the scan sends it.
        if (!reply->WriteByte(signature.extra[2]) || !reply->WriteByte(signature.extra[3])) reply->CutBackToStatus();
    }
    return false;
}

bool TaskReadSignatureWithRecovery(TaskContext& context, DeviceSignature& signature) {
    if (TaskRun(context, {.number = kInstrDeviceSignatureRead, .deviceId = kPortDeviceAddress}, &signature))
        return true;
    const bool com = context.link.port && context.link.port->Kind() == PortKind::Com;
    // Only a task that opened the port itself may reopen it: while online the port is
    // the session's.
    if (!com || !context.offline || !context.params.holder) {
        NoAnswer(context);
        return false;
    }
    if (context.link.reply) context.link.reply->CutBackToStatus();
    // A device in console emulation listens at 38400 baud for the special-mode write
    // (mode 0, complement checksum), which brings it back to 57600 baud.
    bool ok = ReopenAt(context, kConsoleEmulationBaud, 0, nullptr) &&
              TaskRun(context, {.number = kInstrSpecialModeWrite, .deviceId = 0, .param2 = 1});
    if (ok) ok = ReopenAt(context, kNormalBaud, context.params.flags, context.params.connectionPoint);
    if (ok)
        ok = TaskRun(context, {.number = kInstrDeviceSignatureRead, .deviceId = kPortDeviceAddress}, &signature);
    if (!ok) NoAnswer(context);
    return ok;
}

bool TaskReadDeviceId(TaskContext& context, uint8_t& id) {
    return TaskRun(context, {.number = kInstrDeviceIDRead, .deviceId = kPortDeviceAddress}, &id);
}

bool SettingsTypeMatches(DeviceTypeCode settingsType, DeviceTypeCode deviceType) {
    if (settingsType == deviceType) return true;
    if ((deviceType == kGenericZ4RType || deviceType == kGenericZ4RTpType) && IsCardSatelliteType(settingsType))
        return true;
    return deviceType == kGenericZ4RFxType && IsFxCardType(settingsType);
}

bool KeepsEmulationSetup(DeviceTypeCode type) { return SupportsEmulationMode(type) || HasMadiPorts(type); }

}  // namespace silta
