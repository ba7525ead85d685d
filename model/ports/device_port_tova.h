#pragma once
// The port group of the KW8MR-FX family: seven card ports behind one channel set.
// Channel c of the group is channel c mod 16 of port c / 16; the group is as long as
// its highest equipped port, and inputs and outputs are counted across the ports.

#include <array>
#include <cstdint>

#include "model/channels/channel_forwarding.h"
#include "model/channels/channel_set_interface.h"
#include "model/ports/device_port.h"
#include "model/ports/port_owner.h"

namespace silta {

class CSiltaDevicePortTova : public CSiltaForwardedChannels<CSiltaDevicePortTova, ISiltaChannelSet> {
public:
    static constexpr int kPortCount = 7;
    // What the mappings return for an index they cannot place.
    static constexpr int kInvalidChannel = 128;

    CSiltaDevicePortTova() = default;
    CSiltaDevicePortTova(const CSiltaDevicePortTova&) = delete;
    CSiltaDevicePortTova& operator=(const CSiltaDevicePortTova&) = delete;
    ~CSiltaDevicePortTova() override = default;

    // Stores the owner and gives port i the owner and the channel offset 16 i.
    void AttachOwner(const ISiltaPortOwner* owner);
    const ISiltaPortOwner* GetOwner() const { return owner_; }
    // 16 records in each port; false when memory runs out.
    [[nodiscard]] bool AllocatePorts();
    // Attaches module code i of the owner's settings to port i and lays the port out
    // from it (no owner: the port is left empty).
    void BindPort(int i);

    CSiltaDevicePort& GetPort(int i) { return ports_[static_cast<size_t>(i)]; }
    const CSiltaDevicePort& GetPort(int i) const { return ports_[static_cast<size_t>(i)]; }

    // ch with its halves swapped (ch ^ 8) where its port holds a Z4 or Z4P card (kinds
    // 1 and 2) laid out "8/8 Reverse"; otherwise ch.
    int RemapTovaChannel(int ch) const;

    // Where group channel ch lives: its port and its index there; no port out of range.
    CSiltaChannelPlace<CSiltaDevicePort> Locate(int ch) const;
    const CSiltaChannelRecord* PlainRecord(int ch) const override;

    // The group's own counts and mappings; the rest goes to the port through Locate.
    uint32_t GetChannelCount(int kind) const override;
    uint32_t GetInputCount(int kind) const override;
    uint32_t GetOutputCount(int kind) const override;
    uint32_t GetAllFlags() const override;
    int InputToChannel(int n) const override;
    int OutputToChannel(int n) const override;
    int GetIndexInGroup(int ch) const override;

private:
    // Walks the ports' inputs (or outputs) to the n-th one.
    int MapAcrossPorts(int n, bool inputs) const;

    std::array<CSiltaDevicePort, kPortCount> ports_;
    const ISiltaPortOwner* owner_ = nullptr;
};

extern template class CSiltaForwardedChannels<CSiltaDevicePortTova, ISiltaChannelSet>;

}  // namespace silta
