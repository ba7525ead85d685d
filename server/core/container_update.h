#pragma once
// The configuration's online state and the network update (notification 4), with the
// whole network (notification 41) after one that replaced the devices, that keep every
// online client in step with it.

#include <optional>

#include "model/network/network.h"
#include "model/wire/buffer.h"

namespace silta {

// The process-wide online flag, the network's online byte and every device's online
// byte := `online`. Going offline also resets every channel's level (peaks kept): the
// readings of a finished session mean nothing any more. The caller holds the lock.
void SetOnline(CSiltaNetwork& network, bool online);

// Appends the network's update block to `notification` (a frame started with code 4)
// and stores the frame length. Only when the whole frame was built are the network's
// structure-changed byte and every device's four change bytes cleared, so a failed
// update loses nothing for the next one. Takes the network lock itself: the session's
// threads change the record concurrently.
//
// An update that replaces the clients' devices (structure changed) carries none of their
// local settings (emulation setup, clock, termination, ...): a client would hold defaults,
// and its next Send would write them into the devices. After such an update `fullNetwork`,
// when given, gets the whole network (a notification 41 frame), built under the same lock
// for the clients to take after the update; otherwise it stays empty.
[[nodiscard]] bool FillUpdate(CSiltaNetwork& network, CSiltaBufferCommand& notification,
                              std::optional<CSiltaBufferCommand>* fullNetwork = nullptr);

}  // namespace silta
