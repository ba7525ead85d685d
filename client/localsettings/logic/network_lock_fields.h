#pragma once
// The fields a network write carries: the Local Ethernet flag, RS485, video and the clock
// record (source, master priority, 75 Ohm, clock output and phase, converter mask). Controls
// of any other field are disabled in network mode.

#include "client/localsettings/logic/ls_controls.h"

namespace silta {

bool NetworkWritesField(LsField field);

}  // namespace silta
