/*
 * Fills the processor's dispatch table by running each command group's own registration, so that
 * Process can find a command by its code.
 */
#include "server/core/command_handlers.h"

#include "server/core/command_processor_basic.h"
#include "server/core/commands_accounts.h"
#include "server/core/commands_emulation_health.h"
#include "server/core/commands_local_settings.h"
#include "server/core/commands_mode.h"
#include "server/core/commands_network.h"
#include "server/core/commands_options.h"
#include "server/core/commands_session.h"

namespace silta {

// Call it before the listener opens, as the table has no lock. Were two groups to register one
// code, the later would win.
void RegisterServerCommands(CSiltaSCommandProcessor& processor) {
    RegisterBasicCommands(processor);
    RegisterNetworkCommands(processor);
    RegisterLocalSettingsCommands(processor);
    RegisterSessionCommands(processor);
    RegisterEmulationAndHealthCommands(processor);
    RegisterModeCommands(processor);
    RegisterOptionsCommands(processor);
    RegisterAccountCommands(processor);
}

}  // namespace silta
