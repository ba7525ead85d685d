#pragma once
// A channel as the operator knows it in a log line or message: "port 1 input 2",
// "MADI 2 output 5", "output 3" (the device's own), "channel 7" (neither an input nor an
// output).

#include <string>

#include "model/device/channel_identity.h"

namespace silta {

// `n` in decimal digits.
std::u16string DecimalText(int n);

// `ch` is the channel's index in the device's channel space.
std::u16string ChannelPlaceText(const ChannelIdentity& identity, int ch);

}  // namespace silta
