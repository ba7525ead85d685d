#pragma once
// One card slot of a device: 16 channel records whose inputs and outputs follow from the
// card module in the slot (its kind) and the port layout chosen for it. Dual-mic cards
// (kind 8) pair channel c with c + 8 for phantom and PAD.

#include <cstdint>

#include "model/channels/channel_set.h"
#include "model/ports/port_owner.h"
#include "model/records/module_code.h"

namespace silta {

struct CSiltaPortCounts {
    uint32_t inputs = 0;
    uint32_t outputs = 0;
    friend bool operator==(const CSiltaPortCounts&, const CSiltaPortCounts&) = default;
};

// Inputs and outputs of a port layout (layouts 9 and above have none).
CSiltaPortCounts GetPortLayoutCounts(uint8_t layout);

class CSiltaDevicePort : public CSiltaChannelSet {
public:
    static constexpr int kChannels = 16;
    // What the mappings return for an index they cannot place.
    static constexpr int kInvalidChannel = 16;
    static constexpr uint8_t kDualMicKind = 8;
    static constexpr int8_t kPadGainStep = 15;  // dB the partner's gain moves with PAD

    CSiltaDevicePort() = default;
    // A port refers to its owner's settings; a copy would refer to the original's.
    CSiltaDevicePort(const CSiltaDevicePort&) = delete;
    CSiltaDevicePort& operator=(const CSiltaDevicePort&) = delete;
    ~CSiltaDevicePort() override = default;

    // The module code that describes this slot, owned by the owner (null: none). Call
    // ApplyModuleCode after attaching or after the code changes.
    void AttachModuleCode(const CSiltaModuleCode* code) { code_ = code; }
    const CSiltaModuleCode* GetModuleCode() const { return code_; }
    void SetOwner(const ISiltaPortOwner* owner) { owner_ = owner; }
    const ISiltaPortOwner* GetOwner() const { return owner_; }
    // Index of the port's channel 0 in the owner's channel space.
    void SetChannelOffset(int offset) { offset_ = offset; }
    int GetChannelOffset() const { return offset_; }

    // Input and output counts from the module code; the analog input cards (kinds 4
    // and 5) keep each input's record with its input when the count changes.
    void ApplyModuleCode();

    bool IsInput(int ch) const override;
    int InputToChannel(int n) const override;
    int OutputToChannel(int n) const override;
    int GetIndexInGroup(int ch) const override;
    uint8_t GetGainStep(int ch) const override;
    bool HasGain(int ch) const override;
    int GetConnectorKind(int ch) const override;
    uint8_t GetPartnerFlags(int ch) const override;
    // On a dual-mic card these switch the partner too (PAD also moves the partner's
    // gain) and tell the main window about the partner.
    void SetPhantom(int ch, uint8_t value) override;
    void SetPad(int ch, uint8_t value) override;
    // None on a dual-mic card, whose channels share phantom and PAD with a partner.
    const CSiltaChannelRecord* PlainRecord(int ch) const override;

private:
    // First channel of the inputs (outputs) of the current module code; -1 when the
    // layout gives them no place.
    int InputBase() const;
    int OutputBase() const;
    bool IsDualMic() const;
    // The dual-mic partner of ch, or -1.
    int PartnerOf(int ch) const;
    void NotifyPartnerChanged(int partner) const;

    const CSiltaModuleCode* code_ = nullptr;
    const ISiltaPortOwner* owner_ = nullptr;
    int offset_ = 0;
};

}  // namespace silta
