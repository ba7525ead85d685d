#pragma once
// The editors' four requests through the request runner: 8 and 18 read, 9 and 19 write.

#include <cstdint>
#include <functional>
#include <string>

#include "client/localsettings/logic/ls_controls.h"
#include "model/protocol/replies.h"
#include "model/settings/connection_point.h"
#include "model/settings/local_settings.h"

namespace silta {

// Words added below the runner's message of a failed request (CSiltaSCommand::CIn).
using LsFailureNote = std::function<std::u16string(uint8_t status, uint8_t instruction)>;

// 8: the device on the server's interface port (the runner may let the person pick one of
// several and repeat the read addressed to it), or the device `point` names. False when the
// runner reported a failure.
[[nodiscard]] bool RunLocalSettingsRead(LocalSettingsReply& reply, const CSiltaConnectionPoint* point = nullptr,
                                        LsFailureNote note = {});
// 18: the ring device in `slot`; the runner adds the document's connection point.
[[nodiscard]] bool RunLocalSettingsNetworkRead(uint8_t slot, LocalSettingsReply& reply, LsFailureNote note = {});
// 9: to the device `point` names (none: left out), trailing byte `emulationFlag` (1 from the
// device writing dialog: the emulation-mode setup too).
[[nodiscard]] bool RunLocalSettingsWrite(const CSiltaLocalSettings& settings, const CSiltaConnectionPoint* point,
                                         uint8_t emulationFlag, LsFailureNote note = {});
// 19: addressed by the record's ID, through the entry device `point` when the read returned one.
[[nodiscard]] bool RunLocalSettingsNetworkWrite(const CSiltaLocalSettings& settings,
                                                const CSiltaConnectionPoint* point, LsFailureNote note = {});

// An editor's write: 19 in network mode, else 9 with trailing byte 1 when `withEmulation`
// (a Paste copied the emulation-mode setup), else 0. A failure's message names the device and
// says whether it may now hold part of the new settings.
[[nodiscard]] bool RunEditorWrite(const CSiltaLocalSettings& settings, LsMode mode, const CSiltaConnectionPoint* point,
                                  bool withEmulation = false);
// Request 25: whether the server's interface port is a COM port; true when it cannot be read,
// so that a question that guards the link is asked rather than left out.
[[nodiscard]] bool RunServerPortIsCom();
// The read an editor's write makes first (`afterWrite` false) or once after it: 18 for ring
// slot `read.id` in network mode, else 8 to the device `read.serialNumber` names. A failure's
// message says that nothing was written, or that the settings were written but not read back.
[[nodiscard]] bool RunEditorReadAgain(const CSiltaLocalSettings& read, LsMode mode, bool afterWrite,
                                      LocalSettingsReply& reply);

}  // namespace silta
