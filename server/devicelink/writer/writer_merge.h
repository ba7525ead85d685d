#pragma once
// Merging a client's device into the configuration's device of the same ID, as far as
// the account's rights reach. With `markDirty` (the server is online) each part sets the
// device's dirty bits for the session's writer thread: 0x50 analog, 0x20 output maps,
// 0x100 video map. The caller holds the configuration's lock.

#include "model/device/device.h"
#include "model/users/privileges.h"

namespace silta {

// The client's PADs, then its gains, as they stand: its gains already carry the PAD
// compensation, which the model's PAD setter would otherwise apply to a dual-mic partner
// again.
void TakePadsThenGains(CSiltaDevice& config, const CSiltaDevice& client, int channels);
// Gains (gain right), phantom (phantom right) and PAD (PAD right; without the gain right
// a PAD change moves the gain by 15 dB the other way, held within the channel's range).
// Online, an account with all three rights leaves the whole analog block dirty; any other
// leaves the change flags of the channels whose values it changed.
void MergeAnalog(CSiltaDevice& config, const CSiltaDevice& client, const CSiltaPrivileges& who, bool markDirty);
// Every output's routing source (matrix right).
void MergeOutputMaps(CSiltaDevice& config, const CSiltaDevice& client, const CSiltaPrivileges& who,
                     bool markDirty);
// Sources of video channels 40-79 (matrix right).
void MergeVideoMap(CSiltaDevice& config, const CSiltaDevice& client, const CSiltaPrivileges& who, bool markDirty);
// Device name, audio and video channel names: an Administrator, or the local-settings
// right that the name commands require.
void MergeNames(CSiltaDevice& config, const CSiltaDevice& client, const CSiltaPrivileges& who);
// All four.
void MergeDevice(CSiltaDevice& config, const CSiltaDevice& client, const CSiltaPrivileges& who, bool markDirty);

}  // namespace silta
