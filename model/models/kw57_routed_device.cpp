/*
 * Bounds a stream's channels by the records its port holds, and finds a channel's plain record
 * through the model's route.
 */
#include "model/models/kw57_routed_device.h"

#include <algorithm>

namespace silta {

uint32_t StreamChannelCount(const CSiltaStreamEntry& entry, const CSiltaDevicePortMADI& port) {
    return std::min(AssignedStreamCount(entry), port.GetChannelCount(kAllChannelsKind));
}

bool AllocateStreamPort(CSiltaDevicePortMADI& port, uint32_t records) {
    const bool ok = port.Allocate(records);
    // After a failed allocation the count is 0, so no channel is reachable without a record.
    port.SetStreamChannelCount(ok ? records : 0);
    return ok;
}

const CSiltaChannelRecord* CSiltaDeviceRouted::PlainRecord(int ch) const {
    const auto r = Route(ch);
    return r.set ? r.set->PlainRecord(r.local) : nullptr;
}

template class CSiltaForwardedChannels<CSiltaDeviceRouted, CSiltaDevice>;

}  // namespace silta
