#pragma once
// A device whose channel index space is spread over several owned channel sets (card
// ports, a port group, MADI streams). The model says where a channel lives (Route);
// every per-channel operation then goes to that set with the set's own index, and a
// channel that lives nowhere answers with the neutral values. Shared by the KW57/FX and
// the KW8ME/KW8MR-FX families.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/channels/channel_set_interface.h"
#include "model/device/device.h"
#include "model/ports/device_port_madi.h"
#include "model/settings/device_setup_records.h"

namespace silta {

// The channels a stream-table entry gives: its count when assigned, else 0.
inline uint32_t AssignedStreamCount(const CSiltaStreamEntry& entry) {
    return entry.standard == CSiltaStreamEntry::kDisabled ? 0 : entry.channels;
}

// Channels of one stream-table entry that the device really has: the entry's count when
// it is assigned, held at the records of the stream's port, so that neither a wire
// value nor a script can promise channels without storage.
uint32_t StreamChannelCount(const CSiltaStreamEntry& entry, const CSiltaDevicePortMADI& port);

// Gives a stream port `records` channel records, all of them reachable; the owner
// bounds the stream by its table (StreamChannelCount) at every call.
[[nodiscard]] bool AllocateStreamPort(CSiltaDevicePortMADI& port, uint32_t records);

class CSiltaDeviceRouted : public CSiltaForwardedChannels<CSiltaDeviceRouted, CSiltaDevice> {
public:
    explicit CSiltaDeviceRouted(DeviceTypeCode type) : CSiltaForwardedChannels(type) {}

    using CSiltaDevice::SetName;

    CSiltaChannelRoute Locate(int ch) const { return Route(ch); }
    const CSiltaChannelRecord* PlainRecord(int ch) const override;
    CSiltaChannelRoute RouteOf(int ch) const override { return Route(ch); }

    // Counts, mappings, IsInput, GetIndexInGroup, GetConnectorKind and GetAllFlags stay
    // with the model.
    bool IsInput(int ch) const override = 0;
    int GetIndexInGroup(int ch) const override = 0;
    int GetConnectorKind(int ch) const override = 0;

protected:
    // Where channel ch lives; the default route (no set) for an index outside the space.
    virtual CSiltaChannelRoute Route(int ch) const = 0;
};

extern template class CSiltaForwardedChannels<CSiltaDeviceRouted, CSiltaDevice>;

}  // namespace silta
