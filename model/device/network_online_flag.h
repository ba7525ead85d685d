#pragma once
// The process-wide copy of the network record's online byte. Devices read it to decide
// whether their level meters average over the device's level window (online) or show
// each reading as it comes (offline).

#include <cstdint>

namespace silta {

uint8_t GetNetworkOnlineFlag();
void SetNetworkOnlineFlag(uint8_t online);
inline bool IsNetworkOnline() { return GetNetworkOnlineFlag() != 0; }

}  // namespace silta
