#pragma once
// Copying one network into another: how a network sent by a client replaces or joins
// the server's configuration (the container and the online writers share it). The caller holds both networks' locks.

#include "model/device/device.h"
#include "model/network/network.h"

namespace silta {

// The destination becomes a copy of the source: name and global setup, then every slot
// (CopyDevice where the source holds a device, the destination's device deleted where it
// does not). Runtime state (online, PC device ID, interface kind, connection point) stays.
// True when every source device was placed.
bool CopyTo(const CSiltaNetwork& source, CSiltaNetwork& destination);

// Puts a device of the source's type into the source's slot of `destination` (a device
// of that type already there is kept) and copies into it the name, the settings record
// (the destination keeps its hardware and firmware revisions and serial number, which
// belong to the box found by the scan), every channel's name, gain, phantom, PAD and
// routing source, and the type's video channels. False when the slot or type cannot be
// placed; the slot is then empty.
bool CopyDevice(CSiltaNetwork& destination, const CSiltaDevice& source);

// How many video channel records CopyDevice copies for a type: 8, 16, 32, 80 or none.
int CopiedVideoChannelCount(DeviceTypeCode type);

}  // namespace silta
