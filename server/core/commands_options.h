#pragma once
// The server options written by a client (OptionsRead, 25, is in
// command_processor_basic.h):
//   26  OptionsWrite   (Administrators) every value applied after its correction, the
//                      session timer and the interface port follow, the options are
//                      saved; status 8 when any value had to be corrected or refused.
//                      Options that cannot be saved are refused with status 42 and why,
//                      nothing changed. A value the server holds out of range (kept as
//                      read at start) that comes back unchanged is taken as it is.
// A SocketPort outside 1..65535 is refused and the old port kept: the listener could not
// bind it at the next start and the server would be out of reach.

#include "model/options/options_server.h"
#include "model/protocol/requests.h"
#include "server/core/command_processor.h"

namespace silta {

class CSiltaSCommandOptionsWrite final : public CSiltaSRequestCommand<OptionsWriteRequest> {
public:
    explicit CSiltaSCommandOptionsWrite(CSiltaServerParts&);
    [[nodiscard]] bool Execute(CommandContext& context) override;
};

// Applies received options to the server's, correcting what is out of range; true when
// nothing had to be corrected (a value equal to the one held is kept as it is). ClientUpdateTimeout is not received and stays.
[[nodiscard]] bool ApplyReceivedOptions(const CSiltaOptionsServer& received, CSiltaOptionsServer& options);

void RegisterOptionsCommands(CSiltaSCommandProcessor& processor);

}  // namespace silta
