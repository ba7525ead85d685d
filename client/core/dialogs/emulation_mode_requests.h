#pragma once
// The special mode requests of the device on the server's port, through the request
// runner: read (24), auto setup (20) and write (21).

#include <optional>

#include "model/protocol/replies.h"

namespace silta {

[[nodiscard]] bool ReadSpecialModeSetup(EmulationModeSetupReadReply& reply);
// The whole proposed setup; the connection point of the read, none without one.
[[nodiscard]] bool ReadSpecialModeAutoSetup(const CSiltaConnectionPoint* point, CSiltaEmulationModeSetup& setup);
[[nodiscard]] bool WriteSpecialModeSetup(const CSiltaConnectionPoint* point, const CSiltaEmulationModeSetup& setup);

}  // namespace silta
