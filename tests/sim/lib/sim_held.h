#pragma once
// What a simulated device holds, read back in the terms a user sets: an analog byte as
// gain, phantom and PAD, an output-map word as the ring slot and channel it takes. The
// byte's reading depends on the channel's connector kind, which the card decides: the
// caller gives it. Also a card swapped in a port, as a technician would while the device
// is off the ring.

#include <array>
#include <cstdint>
#include <optional>

#include "tests/sim/lib/sim_device.h"

namespace silta::sim {

struct SimHeldAnalog {
    int gain = 0;  // dB; -127 for the "no value" byte
    bool phantom = false;
    bool pad = true;  // channels without a PAD switch read as PAD on
    friend bool operator==(const SimHeldAnalog&, const SimHeldAnalog&) = default;
};

// Connector kinds 1 and 3: microphone inputs whose bit 6 adds an 11 dB gain step; kind
// 5: inputs whose bit 6 is PAD off (+15 dB); any other: a plain gain, an output's
// counted down from +6 dB.
SimHeldAnalog ReadHeldAnalog(uint8_t byte, int connector_kind, bool input);
uint8_t HeldAnalogByte(const SimDevice& device, uint16_t channel);

// The main output map's word of `channel` (0xFFFF: no source).
uint16_t HeldMapWord(const SimDevice& device, uint16_t channel);
struct SimRingChannel {
    uint8_t slot = 0;
    uint16_t channel = 0;
    friend bool operator==(const SimRingChannel&, const SimRingChannel&) = default;
};
// A map word counted through the audio input map (blocks of 8 channels per slot, the
// ring at its default sample rate); none for 0xFFFF or beyond the ring's channels.
std::optional<SimRingChannel> ReadRingChannel(const std::array<uint8_t, 24>& input_map, uint16_t word);

// Another card in `port` (0..7): its kind and layout bytes as the port block carries them.
void SetCard(SimDevice& device, size_t port, uint8_t kind, uint8_t layout);

}  // namespace silta::sim
