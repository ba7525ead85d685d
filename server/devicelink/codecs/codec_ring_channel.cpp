/*
 * Turns a (slot, channel) source into one running number and back by adding up the channel counts
 * of the slots before it. Both directions take those counts from the input map and sample rate, so
 * a number decodes to its source as long as both are the same as at encoding. The overloads
 * without a setup take a copy of the stored one under its lock and work on that copy.
 */
#include "server/devicelink/codecs/codec_ring_channel.h"

#include <mutex>

#include "server/devicelink/codecs/codec_address.h"

namespace silta {
namespace {

std::mutex& StoreLock() {
    static std::mutex lock;
    return lock;
}

CSiltaGlobalSetup& Store() {
    static CSiltaGlobalSetup setup;
    return setup;
}

}  // namespace

bool SetCodecGlobalSetup(const CSiltaGlobalSetup* setup) {
    if (!setup) return false;
    std::lock_guard guard(StoreLock());
    Store() = *setup;
    return true;
}

// The return value is copied before the guard releases the lock, so a concurrent store can't mix
// into it.
CSiltaGlobalSetup GetCodecGlobalSetup() {
    std::lock_guard guard(StoreLock());
    return Store();
}

uint16_t RingChannelMultiplier(const CSiltaGlobalSetup& setup) {
    switch (setup.system.sampleRate) {
        case 2: case 3: return 4;
        case 4: case 5: return 2;
        default: return 8;
    }
}

uint16_t RingSlotChannelCount(const CSiltaGlobalSetup& setup, uint8_t slot) {
    if (slot >= kRingSlots) return 0;
    return uint16_t(setup.inputMap.entries[slot] * RingChannelMultiplier(setup));
}

uint16_t EncodeRingChannel(const CSiltaGlobalSetup& setup, const CSiltaChannelSource& source) {
    constexpr uint16_t kNone = CSiltaChannelSource::kNoChannel;
    if (source.device == CSiltaChannelSource::kNoDevice || source.channel == kNone) return kNone;
    // At most 24 x 255 x 8 channels before the slot: the sum fits 16 bits below 0xFFFF.
    uint32_t before = 0;
    for (uint8_t slot = 0; slot < kRingSlots && slot < source.device; ++slot)
        before += RingSlotChannelCount(setup, slot);
    if (source.channel >= RingSlotChannelCount(setup, source.device)) return kNone;
    return uint16_t(before + source.channel);
}

CSiltaChannelSource DecodeRingChannel(const CSiltaGlobalSetup& setup, uint16_t number) {
    if (number == CSiltaChannelSource::kNoChannel) return {};
    uint32_t before = 0;
    for (uint8_t slot = 0; slot < kRingSlots; ++slot) {
        const uint32_t count = RingSlotChannelCount(setup, slot);
        // With multiplier 8 and entries 2, 0, 1 the counts are 16, 0, 8: number 18 passes slots 0
        // and 1 and gives slot 2, channel 2.
        if (before + count > number) return {slot, uint16_t(number - before)};
        before += count;
    }
    return {};
}

uint16_t EncodeRingChannel(const CSiltaChannelSource& source) {
    return EncodeRingChannel(GetCodecGlobalSetup(), source);
}

CSiltaChannelSource DecodeRingChannel(uint16_t number) {
    return DecodeRingChannel(GetCodecGlobalSetup(), number);
}

}  // namespace silta
