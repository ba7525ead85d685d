#pragma once
// A Send All's device merged into a device off the ring, which keeps the cards it holds:
// a value sent for "port 1 input 1" belongs on port 1 input 1 of the held cards, never
// on the channel that has its number there. The caller holds the configuration's lock.

#include "model/device/device.h"
#include "model/users/privileges.h"

namespace silta {

// With the same setup as `config` (the comparator's DevicesMatch), MergeDevice. Otherwise
// each channel of `client` is merged into the channel of `config` that is the same
// (ChannelIdentity) and the rest is dropped, with a Warning that names the device, the
// port and what was not kept.
void MergeIntoHeldCards(CSiltaDevice& config, const CSiltaDevice& client, const CSiltaPrivileges& who,
                        bool markDirty);

}  // namespace silta
