#pragma once
// Routing sources as the devices carry them: a running channel number over the whole
// ring, counted through the audio input map of the global setup.

#include <cstdint>

#include "model/records/channel_source.h"
#include "model/settings/system_setup.h"

namespace silta {

// The process's stored copy of the global setup. Scans and writes store it before any
// output-map instruction; the session's threads read it while a command thread may store
// a new one, so the copy is kept under a lock and read as a whole.
[[nodiscard]] bool SetCodecGlobalSetup(const CSiltaGlobalSetup* setup);
CSiltaGlobalSetup GetCodecGlobalSetup();

// Channels per input block: 8 at sample-rate indexes 0 and 1, 4 at 2 and 3, 2 at 4 and
// 5, 8 otherwise.
uint16_t RingChannelMultiplier(const CSiltaGlobalSetup& setup);
// Channel count of ring slot `slot` (0 above 23).
uint16_t RingSlotChannelCount(const CSiltaGlobalSetup& setup, uint8_t slot);

// 0xFFFF for no source, for a slot above 23 and for a channel outside its slot.
uint16_t EncodeRingChannel(const CSiltaGlobalSetup& setup, const CSiltaChannelSource& source);
// (255, 0xFFFF) for 0xFFFF and for a number beyond the ring's channels.
CSiltaChannelSource DecodeRingChannel(const CSiltaGlobalSetup& setup, uint16_t number);

// The same over the stored copy.
uint16_t EncodeRingChannel(const CSiltaChannelSource& source);
CSiltaChannelSource DecodeRingChannel(uint16_t number);

}  // namespace silta
