#pragma once
// What the server commands share: the task parameters a command hands to a device task,
// the absent-devices answer of the session-start requests, and the interface port's
// connection point that some replies end with.

#include <cstdint>
#include <optional>

#include "model/settings/connection_point.h"
#include "model/wire/buffer_report.h"
#include "model/wire/server_status.h"
#include "server/core/command_processor.h"
#include "server/devicelink/scanner/scanner.h"
#include "server/devicelink/tasks/device_task.h"

namespace silta {

class CSiltaOptionsServer;

// The server's InternalCommunication option (off without options).
bool InternalCommunication(const CSiltaServerParts& server);

// A device task's parameters for a request's flags and connection point, the server's
// port holder and the reply being built. `point` must outlive the parameters.
TaskPortParameters TaskParameters(const CSiltaServerParts& server, CSiltaBufferReport& reply, uint8_t flags,
                                  const std::optional<CSiltaConnectionPoint>& point);

// The absent-devices mode of a session start or a workstation read: the client's answer
// unless it is 255 (then the server's option); an answer above 2 counts as 2. With
// `remember` the answer also becomes the server's option.
uint8_t ChooseAbsentDevices(uint8_t answer, uint8_t remember, CSiltaOptionsServer* options);

// The multi-emulation answer: the device ID that owns each console channel group, the
// group 0 owner in the low byte.
ChannelGroupTable ChannelGroupsOf(uint32_t answer);

// The connection point of the current interface port, when it has one.
std::optional<CSiltaConnectionPoint> PortConnectionPoint(const CSiltaServerParts& server);

// The devices a request's network gave values the server has not read from them yet
// (`source`: CSiltaDevice::kShownFrom*): the Start's read that replaces one says both.
void MarkShownUntilRead(CSiltaNetwork& config, const CSiltaNetwork& sent, uint8_t source);

// Sets the online session's change event, so its writer sends what was marked dirty.
void WakeSessionWriter(const CSiltaServerParts& server);

// Makes `reply` a 43: why the configuration could not be saved (`fault`), then the status
// the request had (0, 20, 32), so both reach the client; the reply's data goes. A reply
// that cannot grow keeps the status alone.
void SayNotKept(CSiltaBufferReport& reply, AccountsSaveFault fault);

}  // namespace silta
