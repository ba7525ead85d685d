#pragma once
// Copying a network a client sent into the server's configuration, device by device.
// The caller holds the destination's lock; the source is not shared.

#include "model/network/network.h"

namespace silta {

// The destination becomes a copy of the source: name, global setup, every device; a slot
// the source leaves empty is emptied. False when a device could not be built (the
// others are still copied).
[[nodiscard]] bool CopyNetworkTo(const CSiltaNetwork& source, CSiltaNetwork& destination);
// A device of the source's type in the source's slot (kept when it has that type), with
// the source's name, settings (the destination keeps its own revisions and serial
// number), channels (name, gain, phantom, PAD, source) and video channels.
[[nodiscard]] bool CopyNetworkDevice(CSiltaNetwork& destination, const CSiltaDevice& source);

}  // namespace silta
