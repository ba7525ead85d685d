/*
 * Answers the channel operations of a device that owns a single channel set by passing counts and
 * index lookups straight to that set.
 */
#include "model/device/device.h"

namespace silta {

CSiltaChannelPlace<CSiltaChannelSet> CSiltaDeviceChannelSet::Locate(int ch) const { return {&channelSet_, ch}; }

uint32_t CSiltaDeviceChannelSet::GetChannelCount(int) const { return channelSet_.GetChannelCount(0); }
// Both share one word, so a nonzero result can come from a pending device-wide write alone.
uint32_t CSiltaDeviceChannelSet::GetAllFlags() const { return channelSet_.GetAllFlags() | dirtyWord; }
uint32_t CSiltaDeviceChannelSet::GetInputCount(int kind) const { return channelSet_.GetInputCount(kind); }
uint32_t CSiltaDeviceChannelSet::GetOutputCount(int kind) const { return channelSet_.GetOutputCount(kind); }
int CSiltaDeviceChannelSet::InputToChannel(int n) const { return channelSet_.InputToChannel(n); }
int CSiltaDeviceChannelSet::OutputToChannel(int n) const { return channelSet_.OutputToChannel(n); }

// Pairs with the extern template declaration in the header, which stops other sources from
// instantiating the class themselves.
template class CSiltaForwardedChannels<CSiltaDeviceChannelSet, CSiltaDevice>;

}  // namespace silta
