#pragma once
// The configuration's online state and the network update (notification 4) that keeps
// every online client in step with it.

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
[[nodiscard]] bool FillUpdate(CSiltaNetwork& network, CSiltaBufferCommand& notification);

}  // namespace silta
