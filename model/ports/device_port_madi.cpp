/*
 * Keeps the stream's count as given and passes it on as the visible limit, from which channel
 * count and connector kind follow.
 */
#include "model/ports/device_port_madi.h"

namespace silta {

void CSiltaDevicePortMADI::SetStreamChannelCount(uint32_t n) {
    streamCount_ = n;
    SetVisibleLimit(n);
}

uint32_t CSiltaDevicePortMADI::GetChannelCount(int) const { return VisibleCount(); }

int CSiltaDevicePortMADI::GetConnectorKind(int ch) const {
    return ch >= 0 && static_cast<uint32_t>(ch) < GetChannelCount(kAllChannelsKind) ? 0 : neutral::kConnectorKind;
}

}  // namespace silta
