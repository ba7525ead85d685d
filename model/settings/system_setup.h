#pragma once
// The network-wide setup every device of the ring must hold identically (the system
// setup), the per-ID audio input map, and the rules that keep the ring's channel budget
// consistent.

#include <array>
#include <cstdint>

namespace silta {

// 20 bytes; the members are in byte order 0..19 and carry the defaults.
struct CSiltaSystemSetup {
    static constexpr int kFlagCount = 12;

    uint8_t systemEthernet = 1;        // 0: 1 on
    uint8_t fibreSpeed = 0;            // 1: 0 = 1 Gb, 1 = 2 Gb
    uint8_t sampleRate = 1;            // 2: 0 44.1, 1 48, 2 88.2, 3 96, 4 176.4, 5 192 kHz
    std::array<uint8_t, kFlagCount> flags{};  // 3..14: carried unchanged
    uint8_t digicoControl = 0;         // 15: 1 on
    uint8_t audioChannels = 32;        // 16: ring channels given to audio
    uint8_t videoChannels = 8;         // 17: 8 per video channel
    uint8_t serialChannels = 8;        // 18: RS485/RS422 data
    uint8_t freeChannels = 0;          // 19

    friend bool operator==(const CSiltaSystemSetup&, const CSiltaSystemSetup&) = default;
};
static_assert(sizeof(CSiltaSystemSetup) == 20);

// Entry n counts the audio input blocks of the device at ring ID n.
struct CSiltaAudioInputMap {
    static constexpr int kEntryCount = 24;
    std::array<uint8_t, kEntryCount> entries{};

    friend bool operator==(const CSiltaAudioInputMap&, const CSiltaAudioInputMap&) = default;
};

// The 44-byte setup a configuration holds once and copies into every device. The map's
// channel counts depend on this setup's own sample rate, which is why lookups take the
// whole global setup rather than the map alone.
struct CSiltaGlobalSetup {
    CSiltaSystemSetup system;
    CSiltaAudioInputMap inputMap;

    friend bool operator==(const CSiltaGlobalSetup&, const CSiltaGlobalSetup&) = default;
};

// True when the bytes devices must agree on differ: System Ethernet, fibre speed, sample
// rate, console control and the audio, video and serial channel counts. The flags and
// the free channels are not compared.
bool SystemSetupDiffers(const CSiltaSystemSetup& a, const CSiltaSystemSetup& b);
// `own` with the bytes every device of the ring shares (those SystemSetupDiffers compares,
// and the free channels that follow from them) taken from `ring`; the flags stay the
// device's own.
CSiltaSystemSetup WithRingSystemSetup(CSiltaSystemSetup own, const CSiltaSystemSetup& ring);

// The defaults, or the process's system-setup preset when one is set.
void InitSystemSetup(CSiltaSystemSetup& setup);
void CopyGlobalSetup(CSiltaGlobalSetup& destination, const CSiltaGlobalSetup& source);

// Flag byte 3 + i is bit i of the device's 16-bit flag word.
uint16_t GetSystemSetupFlagWord(const CSiltaSystemSetup& setup);
void SetSystemSetupFlagWord(CSiltaSystemSetup& setup, uint16_t word);

// Channels per audio input block at a sample-rate index: 8, 4 at 88.2/96 kHz, 2 at
// 176.4/192 kHz; 8 for an undefined index.
uint16_t GetAudioInputBlockChannels(uint8_t sampleRate);
// The ring channels the map gives ring ID `id` at the setup's own sample rate; 0 for an
// ID above 23.
uint16_t GetAudioInputMapEntry(const CSiltaGlobalSetup& setup, uint8_t id);
// Gives ring ID `id` room for `channels` at the setup's own sample rate: whole blocks,
// rounded up so the ID never gets fewer channels than asked, at most 255 blocks. An ID
// above 23 changes nothing.
void SetAudioInputMapEntry(CSiltaGlobalSetup& setup, uint8_t id, uint32_t channels);

// Whether a video channel assignment (0..2, 255 disabled) fits the ring budget.
bool IsVideoChannelAllowed(const CSiltaSystemSetup& setup, uint8_t video);
// Recomputes video, serial and free channels (and may switch System Ethernet off) after
// a change of fibre speed, System Ethernet, console control or audio channels. Audio above
// the ring's total is taken as the total, so every count stays within the ring.
void AllocateSystemSetupChannels(CSiltaSystemSetup& setup);
// The ring's total channel count: 128 at 2 Gb, else 64.
int GetRingChannelTotal(const CSiltaSystemSetup& setup);

}  // namespace silta
