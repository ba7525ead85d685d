#pragma once
// What a command's Execute may act on. Each caller fills only what its commands need;
// everything else stays empty (null, 0), and a command whose record is missing changes
// nothing and returns false.
//
//   caller                                   fields filled
//   client, configuration script loaded      network, autocalibration, colours, windows, version
//   client, macro file's "macroconfiguration" trigger setup, windows
//   client, macro N run                      network, autocalibration, colours, windows,
//                                            option flags, force flag, session state
//   server, configuration script loaded      network, version
//
// The runner copies the context once per run; every command of the run sees that copy.

#include <cstdint>

#include "model/users/privileges.h"
#include "script/framework/autocalibrate_setup.h"
#include "script/framework/device_color.h"
#include "script/framework/trigger_setup.h"

namespace silta {

class CSiltaNetwork;
class ISiltaScriptWindowServices;

// GUIEnableFlags bits of the client options: what the operator allows scripts to change.
enum SiltaGuiEnableFlag : uint32_t {
    kGuiEnableGain = 0x01,
    kGuiEnablePhantom = 0x02,
    kGuiEnableMatrix = 0x04,
    kGuiEnablePad = 0x40,
};

struct ScriptContext {
    CSiltaNetwork* network = nullptr;
    CSiltaAutocalibrateSetup* autocalibrateSetup = nullptr;
    CSiltaDeviceColorTable* deviceColors = nullptr;
    uint32_t guiEnableFlags = 0;  // the client options' GUIEnableFlags; 0 when not given
    CSiltaTriggerSetup* triggerSetup = nullptr;
    uint32_t scriptVersion = 0;   // 101000 or 101001 for a file; 0 for a macro run
    uint32_t forceFlag = 0;       // the running macro's force flag

    // The client's online session state: while online, channel changes are tested
    // against the option flags, the force flag and the session user's rights, and are
    // marked for the push thread. The server never sets it.
    bool sessionOnline = false;
    CSiltaPrivileges sessionPrivileges;

    // The console window (floating meters and macro buttons, system colours); null
    // where there is none (the server, headless tests).
    ISiltaScriptWindowServices* windowServices = nullptr;

    // Counts the statements that named a channel their device does not have (so nothing
    // was applied), for a loader that says so; null where no one asks.
    uint32_t* channelsMissing = nullptr;
};

}  // namespace silta
