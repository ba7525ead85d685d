#pragma once
// The gain that keeps a channel's level when its PAD switches and the account may not
// set the gain itself: the server's session edit and a merged Send both move it here.

#include <cstdint>

#include "model/channels/channel_set_interface.h"

namespace silta {

inline constexpr int kPadGainCompensation = 15;  // dB, against the PAD

// 15 dB down when the PAD goes on, up when it goes off, kept within the channel's gain
// range (never wrapped in 8 bits).
int8_t PadCompensatedGain(const ISiltaChannelSet& set, int ch, bool padOn);

}  // namespace silta
