#pragma once
// The factory of the instruction classes, by instruction number.

#include <memory>

#include "server/devicelink/instructions/device_instruction.h"
#include "server/devicelink/instructions/p_command.h"

namespace silta {

// A built instruction ready for the port, or none: for a null instruction, a number
// outside 1..54, or a request that cannot be built (CSiltaPCommand::BuildRequest).
std::unique_ptr<CSiltaPCommand> CreatePCommand(const DeviceInstruction* instruction,
                                               bool internalCommunication = false);

}  // namespace silta
