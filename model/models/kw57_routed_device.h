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

// Channels of one stream-table entry that the device really has: the entry's count when
// it is assigned, held at the records of the stream's port, so that neither a wire
// value nor a script can promise channels without storage.
uint32_t StreamChannelCount(const CSiltaStreamEntry& entry, const CSiltaDevicePortMADI& port);

// Gives a stream port `records` channel records, all of them reachable; the owner
// bounds the stream by its table (StreamChannelCount) at every call.
[[nodiscard]] bool AllocateStreamPort(CSiltaDevicePortMADI& port, uint32_t records);

class CSiltaDeviceRouted : public CSiltaDevice {
public:
    explicit CSiltaDeviceRouted(DeviceTypeCode type) : CSiltaDevice(type) {}

    using CSiltaDevice::SetName;

    int8_t GetGain(int ch) const override;
    void GetSource(int ch, CSiltaChannelSource& out) const override;
    int8_t GetLevel(int ch) const override;
    uint8_t GetPhantom(int ch) const override;
    uint8_t GetPad(int ch) const override;
    uint8_t GetFlags(int ch) const override;
    uint8_t GetPartnerFlags(int ch) const override;
    void SetGain(int ch, int8_t value) override;
    void SetName(int ch, std::u16string_view text) override;
    void SetPhantom(int ch, uint8_t value) override;
    void SetPad(int ch, uint8_t value) override;
    void SetSource(int ch, const CSiltaChannelSource& source) override;
    void SetFlags(int ch, uint8_t bits) override;
    void ClearFlags(int ch, uint8_t bits) override;
    void AddLevelSample(int ch, int8_t reading) override;
    bool HasGain(int ch) const override;
    void SetExtra(int ch, uint8_t value) override;
    uint8_t GetGainStep(int ch) const override;
    uint8_t GetExtra(int ch) const override;
    int8_t GetGainMin(int ch) const override;
    int8_t GetGainMax(int ch) const override;
    std::u16string GetName(int ch) const override;
    void ResetLevel(int ch, bool resetPeak) override;
    uint8_t GetOverCount(int ch) const override;
    void SetOverFlag(int ch, uint8_t value) override;
    int8_t GetPeak(int ch) const override;
    uint8_t GetOverWarning(int ch) const override;
    uint8_t GetOverFlag(int ch) const override;
    void SetLevelWindow(int ch, int n) override;
    void SetPeak(int ch, int8_t value) override;
    const CSiltaChannelRecord* PlainRecord(int ch) const override;
    CSiltaChannelRoute RouteOf(int ch) const override { return Route(ch); }

    // Counts, mappings, IsInput, GetIndexInGroup, GetConnectorKind and GetAllFlags stay
    // with the model.

protected:
    // Where channel ch lives; the default route (no set) for an index outside the space.
    virtual CSiltaChannelRoute Route(int ch) const = 0;

private:
    // The set a setter writes to (the sets are the device's own members), or null.
    ISiltaChannelSet* Writable(int ch, int& local, bool analogOnly);
};

}  // namespace silta
