#pragma once
// The server's side towards the devices, as far as it stands:
//   instructions/device_frame.h        frame layout, checksums, reply acceptance
//   instructions/device_instruction.h  DeviceInstruction, instruction numbers, targets and sources
//   instructions/p_command.h           CSiltaPCommand, the base of the 54 instruction classes
//   instructions/instructions_*.h      the instruction classes by family
//   instructions/p_command_factory.h   CreatePCommand
//   instructions/instruction_runner.h  DeviceLinkContext, RunInstruction
//   ports/port_physical.h              CSiltaPortPhysical, PortKind, PortOpenParameters
//   ports/port_in_process.h            a port whose far end is a function in the process
//   codecs/codec_*.h                   device bytes <-> model values
//   codecs/clock_phase.h               clock output phase <-> device ticks

#include "server/devicelink/codecs/clock_phase.h"
#include "server/devicelink/codecs/codec_address.h"
#include "server/devicelink/codecs/codec_analog.h"
#include "server/devicelink/codecs/codec_levels.h"
#include "server/devicelink/codecs/codec_ports.h"
#include "server/devicelink/codecs/codec_ring_channel.h"
#include "server/devicelink/codecs/codec_settings.h"
#include "server/devicelink/codecs/codec_system_setup.h"
#include "server/devicelink/codecs/codec_types.h"
#include "server/devicelink/instructions/device_frame.h"
#include "server/devicelink/instructions/device_instruction.h"
#include "server/devicelink/instructions/instruction_runner.h"
#include "server/devicelink/instructions/p_command.h"
#include "server/devicelink/instructions/p_command_factory.h"
#include "server/devicelink/ports/port_in_process.h"
#include "server/devicelink/ports/port_physical.h"
