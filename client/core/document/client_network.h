#pragma once
// The client's own operations on the network record (model/network holds the record,
// its wire forms and script). Like every operation of the record, none takes the
// network lock: the caller holds it.

#include <cstdint>

#include "model/network/network.h"

namespace silta {

// Leaves online mode: the record's and the process-wide online flags go to 0, and every
// device's meters are reset and average over its own stored window again.
void SetOffline(CSiltaNetwork& network);

// Stores the level window new devices get and applies it to every present device.
void SetLevelSampling(CSiltaNetwork& network, uint8_t length);

// Sets the peak level of every channel of every present device to -127.
void ResetCalibration(CSiltaNetwork& network);

// The kind of links the network's devices use, by the first present device: 1 for the
// analog satellites (10-14, 18-24, 26-31), 2 for the twisted-pair types, 0 for the others
// and for an empty network.
enum class LinkFamily : int { Other = 0, AnalogSatellite = 1, TwistedPair = 2 };
LinkFamily GetLinkFamily(const CSiltaNetwork& network);

}  // namespace silta
