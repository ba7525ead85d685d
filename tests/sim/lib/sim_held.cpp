/*
 * Decodes single settings a SimDevice stores and swaps a card by rewriting its byte pair in the
 * port block.
 */
#include "tests/sim/lib/sim_held.h"

namespace silta::sim {

SimHeldAnalog ReadHeldAnalog(uint8_t byte, int connector_kind, bool input) {
    if (byte == 0xFF) return {-127, false, true};
    const bool step_kind = connector_kind == 1 || connector_kind == 3;
    const bool pad_kind = connector_kind == 5;
    const bool bit6 = (byte & 0x40) != 0;
    const int value = byte & (step_kind || pad_kind ? 0x3F : 0x7F);
    SimHeldAnalog held;
    held.phantom = (byte & 0x80) != 0;
    held.pad = !(pad_kind && bit6);
    // Input byte 0x4A holds value 10, so 4 dB; its bit 6 makes that 19 dB for kind 5 and 15 dB for
    // kinds 1 and 3. Value 0 stands apart at -9 dB.
    held.gain = input ? (value != 0 ? value - 6 : -9) : 6 - value;
    if (pad_kind && bit6) held.gain += 15;
    if (step_kind && bit6) held.gain += 11;
    return held;
}

uint8_t HeldAnalogByte(const SimDevice& device, uint16_t channel) {
    const auto at = device.analog.find(channel);
    return at == device.analog.end() ? SimDevice::kDefaultAnalog : at->second;
}

uint16_t HeldMapWord(const SimDevice& device, uint16_t channel) {
    const auto& map = device.maps[size_t(SimGroup::Main)];
    const auto at = map.find(channel);
    return at == map.end() ? SimDevice::kDefaultSource : at->second;
}

std::optional<SimRingChannel> ReadRingChannel(const std::array<uint8_t, 24>& input_map, uint16_t word) {
    constexpr unsigned kBlock = 8;
    unsigned before = 0;
    for (uint8_t slot = 0; slot < input_map.size() && word != 0xFFFF; ++slot) {
        const unsigned count = input_map[slot] == 0xFF ? 0 : input_map[slot] * kBlock;
        // With 2, 0xFF and 1 in the first three slots, word 17 passes the 16 channels of slot 0
        // and the empty slot 1 and lands on slot 2, channel 1.
        if (before + count > word) return SimRingChannel{slot, uint16_t(word - before)};
        before += count;
    }
    return std::nullopt;
}

void SetCard(SimDevice& device, size_t port, uint8_t kind, uint8_t layout) {
    // at() throws std::out_of_range for a port above 7, before either byte changes.
    device.ports.at(2 * port) = kind;
    device.ports.at(2 * port + 1) = layout;
}

}  // namespace silta::sim
