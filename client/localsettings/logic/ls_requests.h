#pragma once
// The editors' four requests through the request runner: 8 and 18 read, 9 and 19 write.

#include <cstdint>

#include "model/protocol/replies.h"
#include "model/settings/connection_point.h"
#include "model/settings/local_settings.h"

namespace silta {

// 8: the device on the server's interface port (the runner may let the person pick one of
// several and repeat the read addressed to it). False when the runner reported a failure.
[[nodiscard]] bool RunLocalSettingsRead(LocalSettingsReply& reply);
// 18: the ring device in `slot`; the runner adds the document's connection point.
[[nodiscard]] bool RunLocalSettingsNetworkRead(uint8_t slot, LocalSettingsReply& reply);
// 9: to the device `point` names (none: left out), trailing byte `emulationFlag` (1 from the
// device writing dialog: the emulation-mode setup too).
[[nodiscard]] bool RunLocalSettingsWrite(const CSiltaLocalSettings& settings, const CSiltaConnectionPoint* point,
                                         uint8_t emulationFlag);
// 19: addressed by the record's ID, through the entry device `point` when the read returned one.
[[nodiscard]] bool RunLocalSettingsNetworkWrite(const CSiltaLocalSettings& settings,
                                                const CSiltaConnectionPoint* point);

}  // namespace silta
