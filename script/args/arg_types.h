#pragma once
// Every argument type of the script language, for the command classes.

#include "script/args/arg_type.h"                  // CArgType; Byte, UInt, Char, Int, String
#include "script/args/default_arg_types.h"         // Color, IntDefault
#include "script/args/keyword_arg_types.h"         // Bool, Switch, DeviceType and the other keyword types
#include "script/args/keyword_tables.h"            // the keyword tables and their lookup
#include "script/args/network_address_arg_types.h" // IP, MAC
#include "script/args/phase_shift_arg_type.h"      // PhaseShift
#include "script/args/prefixed_arg_types.h"        // Device, Channel, Port, In/Out, MADI, Sec, Gain, DBFS
#include "script/args/text_arg_types.h"            // Bytes, PortCOM
