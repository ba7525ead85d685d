/*
 * Takes one instruction from request to decoded record: a command is built, the port exchanges its
 * frames, and the command decodes the reply into the caller's target. A step runs only when the
 * one before it succeeded, and a failure returns false after noting a status in the server reply,
 * if there is one.
 */
#include "server/devicelink/instructions/instruction_runner.h"

#include "server/devicelink/instructions/p_command_factory.h"

namespace silta {
namespace {

// The instructions that carry no device ID of their own.
bool CarriesDeviceId(uint8_t number) { return number < kInstrStatusRead || number > kInstrSpecialModeWrite; }

void ReportInvalid(const DeviceLinkContext& context) {
    if (context.reply) context.reply->SetStatus(ServerStatus::InvalidParameter);
}

void ReportFailedTransfer(const DeviceLinkContext& context, const DeviceInstruction& instruction) {
    CSiltaBufferReport* reply = context.reply;
    if (!reply || !reply->HasStatus()) return;
    reply->SetStatus(ServerStatus::InstructionFailed);
    // Growing may fail; the reply then simply carries less.
    if (!reply->WriteByte(instruction.number)) return;
    // Instruction 3 therefore adds one byte after the status, while instruction 18 adds two, its
    // number and its device ID.
    if (CarriesDeviceId(instruction.number) && !reply->WriteByte(instruction.deviceId)) return;
}

}  // namespace

bool RunInstruction(const DeviceLinkContext& context, const DeviceInstruction& instruction,
                    const DeviceTarget& target) {
    const std::unique_ptr<CSiltaPCommand> command = CreatePCommand(&instruction, context.internalCommunication);
    if (!command) {
        ReportInvalid(context);
        return false;
    }
    CSiltaPortPhysical* port = context.port;
    const ChecksumForm form =
        (port && port->Kind() == PortKind::Com) ? command->GetChecksumForm() : ChecksumForm::Sum;
    // A missing port counts as a failed transfer, so it is reported like a device that did not
    // answer.
    if (!port || !port->Transfer(command->Request(), command->Reply(), form)) {
        ReportFailedTransfer(context, instruction);
        return false;
    }
    if (command->DecodeReply(target)) return true;
    ReportInvalid(context);
    return false;
}

}  // namespace silta
