#pragma once
// Running one instruction: build it, transfer it over the current port, decode the reply
// into the caller's record, and report a failure in the server reply being prepared.

#include "model/wire/buffer_report.h"
#include "server/devicelink/instructions/device_instruction.h"
#include "server/devicelink/ports/port_physical.h"

namespace silta {

// What every device-link routine passes down. Either pointer may be absent for internal
// callers: without a reply nothing is reported; without a port every transfer fails.
struct DeviceLinkContext {
    CSiltaPortPhysical* port = nullptr;
    CSiltaBufferReport* reply = nullptr;
    // The server's InternalCommunication option, read once by the caller.
    bool internalCommunication = false;
};

// True when the exchange succeeded and the reply was decoded into `target` (ignored by
// writes). On failure, a reply that holds its header gets:
//  - status 8 when the instruction cannot be built (unknown number, a device ID 24..254,
//    a missing record, a block that does not fit a frame) or the target is not the
//    record the instruction fills;
//  - status 9 followed by the instruction number and, for instructions other than 2..5,
//    the device ID, when the port's tries all failed.
// The complement checksum form of an instruction is used on the COM port only.
[[nodiscard]] bool RunInstruction(const DeviceLinkContext& context, const DeviceInstruction& instruction,
                                  const DeviceTarget& target = {});

}  // namespace silta
