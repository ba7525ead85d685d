#pragma once
// The server's side towards the devices, as far as it stands:
//   device_frame.h        frame layout, checksums, reply acceptance
//   device_instruction.h  DeviceInstruction, instruction numbers, targets and sources
//   p_command.h           CSiltaPCommand, the base of the 54 instruction classes
//   instructions_*.h      the instruction classes by family
//   p_command_factory.h   CreatePCommand
//   instruction_runner.h  DeviceLinkContext, RunInstruction
//   port_physical.h       CSiltaPortPhysical, PortKind, PortOpenParameters
//   port_in_process.h     a port whose far end is a function in the process
//   codec_*.h             device bytes <-> model values
//   clock_phase.h         clock output phase <-> device ticks

#include "server/devicelink/clock_phase.h"
#include "server/devicelink/codec_address.h"
#include "server/devicelink/codec_analog.h"
#include "server/devicelink/codec_levels.h"
#include "server/devicelink/codec_ports.h"
#include "server/devicelink/codec_ring_channel.h"
#include "server/devicelink/codec_settings.h"
#include "server/devicelink/codec_system_setup.h"
#include "server/devicelink/codec_types.h"
#include "server/devicelink/device_frame.h"
#include "server/devicelink/device_instruction.h"
#include "server/devicelink/instruction_runner.h"
#include "server/devicelink/p_command.h"
#include "server/devicelink/p_command_factory.h"
#include "server/devicelink/port_in_process.h"
#include "server/devicelink/port_physical.h"
