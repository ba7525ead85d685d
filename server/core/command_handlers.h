#pragma once
// Every server command, in the processor's table by its code:
//   command_processor_basic.h     2 SetModeOnline, 6 NetworkRead, 25 OptionsRead
//   commands_network.h            7, 40, 48, 49, 51   whole networks
//   commands_local_settings.h     8, 9, 18, 19        one device's local settings
//   commands_session.h            10, 11, 31, 36, 55, 56, 57   the live edits
//   commands_emulation_health.h   20, 21, 24, 53      emulation setups, health
//   commands_mode.h               3, 34, 35, 50       the online session
//   commands_options.h            26                  the server options
//   commands_accounts.h           27, 28, 29, 30      the user accounts
// Any other code ends its connection unanswered.

namespace silta {

class CSiltaSCommandProcessor;

void RegisterServerCommands(CSiltaSCommandProcessor& processor);

}  // namespace silta
