#pragma once
// The analog value byte of one channel (gain, phantom, PAD) as the analog setting read
// and write carry it. How the byte is read depends on the channel's connector kind:
// kinds 1 and 3 (microphone inputs with a gain step), kind 5 (inputs with a PAD) and
// every other kind (inputs and outputs with a plain gain).

#include <cstdint>

namespace silta {

// The per-channel item of the analog instructions. The caller fills connector kind and
// input flag; the read fills the rest, the write sends it.
struct AnalogChannelSetting {
    int32_t connectorKind = -1;  // ISiltaChannelSet::GetConnectorKind, -1 none
    uint8_t input = 0;           // ISiltaChannelSet::IsInput
    uint8_t phantom = 0;
    uint8_t pad = 0;
    int8_t gain = 0;             // dB

    friend bool operator==(const AnalogChannelSetting&, const AnalogChannelSetting&) = default;
};

// Bit 7 is phantom power and, for kinds 1, 3 and 5, bit 6 the gain step or PAD; the
// value below them is the gain. The encoder holds the gain to what the value field can
// carry, so a gain never changes phantom power or PAD.
inline constexpr uint8_t kAnalogPhantomBit = 0x80;
inline constexpr uint8_t kAnalogStepBit = 0x40;
inline constexpr uint8_t kAnalogNoValue = 0xFF;

uint8_t EncodeAnalogSetting(const AnalogChannelSetting& item);
// Fills gain, phantom and PAD from the byte; kind and input flag are read, not changed.
void DecodeAnalogSetting(uint8_t b, AnalogChannelSetting& item);

}  // namespace silta
