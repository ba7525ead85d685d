#pragma once
// The UB5 console interface card (code 15). Its channels follow the console card it
// emulates and the audio input map: outputs are the card's slots 0 to number, `d`
// channels each; inputs are as many of those as the input map gives the device's ring
// ID at the current sample rate. Both are worked out at every call, so a change of the
// card, the ID, the map or the sample rate moves the boundary between inputs and
// outputs at once; the input and output records themselves stay where they are.
//
// Contents:
//   GetCardChannelCount, GetCardChannelEnd   the console card's slot width and extent
//   CSiltaDeviceUB5                          the model

#include <cstdint>
#include <string>
#include <string_view>

#include "model/channels/channel_set.h"
#include "model/device/device.h"
#include "model/settings/device_setup_records.h"

namespace silta {

// Channels one card slot carries: 16 for kinds 0 and 2, 8 for kinds 1, 3 and 4, else 0.
int GetCardChannelCount(uint8_t kind);
int GetCardChannelCount(const CSiltaConsoleCard& card);
// (number + 1) x the slot width: the end of the channels of card slots 0 to number.
int GetCardChannelEnd(const CSiltaConsoleCard& card);

class CSiltaDeviceUB5 : public CSiltaForwardedChannels<CSiltaDeviceUB5, CSiltaDevice> {
public:
    // Records of each set: the counts never promise more than these.
    static constexpr uint32_t kSetChannels = 64;

    // Clock source "Int"; `valid` tells whether both sets have their records.
    CSiltaDeviceUB5();
    ~CSiltaDeviceUB5() override;

    using CSiltaDevice::SetName;

    // The console card's slots, `d` channels each. A slot (or channel) outside the
    // inputs or outputs counted now has no channels: counts 0, mappings -1.
    int GetCardInputCount(int card) const override;
    int CardInputToChannel(int n, int card) const override;
    int GetCardOutputCount(int card) const override;
    int CardOutputToChannel(int n, int card) const override;
    int InputToCardInput(int in, int card) const override;     // in mod d
    int OutputToCardOutput(int out, int card) const override;  // out mod d
    int CardInputToInput(int n, int card) const override;
    int CardOutputToOutput(int n, int card) const override;

    // The common lines; card; clock source; RS422 input; slot; RS422; Ethernet; the
    // channel lines.
    void WriteDeviceScript(std::u16string& out) const override;

    // Inputs I, outputs O as above (the kind is not used); channels I + O.
    uint32_t GetChannelCount(int kind) const override;
    bool CountsFollowRingSetup() const override { return true; }
    uint32_t GetInputCount(int kind) const override;
    uint32_t GetOutputCount(int kind) const override;
    int InputToChannel(int n) const override;   // -1 past the inputs
    int OutputToChannel(int n) const override;  // -1 past the outputs
    int GetConnectorKind(int ch) const override;  // 0 inside the space
    uint32_t GetAllFlags() const override;        // both sets' OR the dirty word
    // No gain switch, no PAD, no dual channels.
    uint8_t GetPad(int ch) const override;
    bool HasGain(int ch) const override;
    uint8_t GetPartnerFlags(int ch) const override;
    void SetPad(int ch, uint8_t value) override;

    // Where channel ch lives now: channel ch < I is input record ch, I <= ch < I + O
    // output record ch - I; no set outside the space. The rest goes there.
    CSiltaChannelPlace<CSiltaChannelSet> Locate(int ch) const;

private:
    uint32_t Inputs() const;
    uint32_t Outputs() const;
    // Whether n names a channel of card slot `card` among the inputs (outputs).
    bool IsCardInput(int n, int card) const;
    bool IsCardOutput(int n, int card) const;

    CSiltaChannelSet inputs_;   // all inputs
    CSiltaChannelSet outputs_;  // all outputs
    uint32_t records_ = 0;  // kSetChannels once both sets allocated, else 0
};

extern template class CSiltaForwardedChannels<CSiltaDeviceUB5, CSiltaDevice>;

}  // namespace silta
