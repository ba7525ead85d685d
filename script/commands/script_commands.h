#pragma once
// Every command of the script language. RegisterScriptCommands (command_factory.h)
// enters them in the language's keyword order: the first 37 for both programs, the last
// 12 (floating windows, matrix visibility, autocalibration, colours, triggers and the
// emulation-mode write) for the client only.

#include "script/commands/channel_commands.h"             // analog settings, routing, names, video routing
#include "script/commands/client_commands.h"              // client-only: windows, colours, triggers
#include "script/commands/device_setup_commands.h"        // one device's settings
#include "script/commands/emulation_mode_commands.h"      // emulation setup and map
#include "script/commands/network_setup_commands.h"       // system setup, name, devices
#include "script/commands/serial_port_commands.h"         // RS485/RS422 port pairs
#include "script/commands/write_emulation_mode_command.h" // emulation setup to the server
