#pragma once
// The port group of the KW8MR-FX family: seven card ports behind one channel set.
// Channel c of the group is channel c mod 16 of port c / 16; the group is as long as
// its highest equipped port, and inputs and outputs are counted across the ports.

#include <array>
#include <cstdint>

#include "model/channels/channel_set_interface.h"
#include "model/ports/device_port.h"
#include "model/ports/port_owner.h"

namespace silta {

class CSiltaDevicePortTova : public ISiltaChannelSet {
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

    uint32_t GetChannelCount(int kind) const override;
    int8_t GetGain(int ch) const override;
    void GetSource(int ch, CSiltaChannelSource& out) const override;
    int8_t GetLevel(int ch) const override;
    uint8_t GetPhantom(int ch) const override;
    uint8_t GetPad(int ch) const override;
    uint8_t GetFlags(int ch) const override;
    uint8_t GetPartnerFlags(int ch) const override;
    uint32_t GetAllFlags() const override;
    uint32_t GetInputCount(int kind) const override;
    uint32_t GetOutputCount(int kind) const override;
    int InputToChannel(int n) const override;
    int OutputToChannel(int n) const override;
    void SetGain(int ch, int8_t value) override;
    void SetName(int ch, std::u16string_view text) override;
    void SetPhantom(int ch, uint8_t value) override;
    void SetPad(int ch, uint8_t value) override;
    void SetSource(int ch, const CSiltaChannelSource& source) override;
    void SetFlags(int ch, uint8_t bits) override;
    void ClearFlags(int ch, uint8_t bits) override;
    void AddLevelSample(int ch, int8_t reading) override;
    bool IsInput(int ch) const override;
    bool HasGain(int ch) const override;
    void SetExtra(int ch, uint8_t value) override;
    uint8_t GetGainStep(int ch) const override;
    uint8_t GetExtra(int ch) const override;
    int8_t GetGainMin(int ch) const override;
    int8_t GetGainMax(int ch) const override;
    int GetIndexInGroup(int ch) const override;
    std::u16string GetName(int ch) const override;
    void ResetLevel(int ch, bool resetPeak) override;
    int GetConnectorKind(int ch) const override;
    uint8_t GetOverCount(int ch) const override;
    void SetOverFlag(int ch, uint8_t value) override;
    int8_t GetPeak(int ch) const override;
    uint8_t GetOverWarning(int ch) const override;
    uint8_t GetOverFlag(int ch) const override;
    void SetLevelWindow(int ch, int n) override;
    void SetPeak(int ch, int8_t value) override;
    const CSiltaChannelRecord* PlainRecord(int ch) const override;

private:
    // The port holding group channel ch and ch's index in it, or null out of range.
    const CSiltaDevicePort* PortOf(int ch, int& local) const;
    CSiltaDevicePort* PortOf(int ch, int& local);
    // Walks the ports' inputs (or outputs) to the n-th one.
    int MapAcrossPorts(int n, bool inputs) const;

    std::array<CSiltaDevicePort, kPortCount> ports_;
    const ISiltaPortOwner* owner_ = nullptr;
};

}  // namespace silta
