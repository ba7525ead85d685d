/*
 * Holds the rules that split a ring's 64 or 128 channels between audio, video, serial data, System
 * Ethernet and console control. AllocateSystemSetupChannels sets the counts, and
 * IsVideoChannelAllowed later tests a choice against them. The input map stores blocks whose size
 * depends on the sample rate, so the same entry gives another channel count once the rate changes.
 */
#include "model/settings/system_setup.h"

#include <algorithm>

#include "model/settings/system_setup_preset.h"

namespace silta {

void InitSystemSetup(CSiltaSystemSetup& setup) {
    // Both branches write all 20 bytes, so nothing of the setup's earlier content survives.
    if (const auto preset = GetSystemSetupPreset()) {
        ApplySystemSetupPreset(setup, *preset);
    } else {
        setup = CSiltaSystemSetup{};
    }
}

void CopyGlobalSetup(CSiltaGlobalSetup& destination, const CSiltaGlobalSetup& source) {
    destination = source;
}

uint16_t GetSystemSetupFlagWord(const CSiltaSystemSetup& setup) {
    uint16_t word = 0;
    for (int i = 0; i < CSiltaSystemSetup::kFlagCount; ++i) {
        // Only the lowest bit of a flag byte counts: flags[0] and flags[11] set give 0x0801, and
        // bits 12 to 15 stay 0.
        if (setup.flags[i] & 1) word |= uint16_t(1u << i);
    }
    return word;
}

void SetSystemSetupFlagWord(CSiltaSystemSetup& setup, uint16_t word) {
    // Each flag byte becomes 0 or 1, and bits 12 to 15 of the word are dropped.
    for (int i = 0; i < CSiltaSystemSetup::kFlagCount; ++i) setup.flags[i] = (word >> i) & 1;
}

uint16_t GetAudioInputBlockChannels(uint8_t sampleRate) {
    switch (sampleRate) {
        case 2:
        case 3:
            return 4;
        case 4:
        case 5:
            return 2;
        default:
            return 8;
    }
}

uint16_t GetAudioInputMapEntry(const CSiltaGlobalSetup& setup, uint8_t id) {
    if (id >= CSiltaAudioInputMap::kEntryCount) return 0;
    // An entry of 3 at 96 kHz gives 3 * 4 = 12 channels; the largest product, 255 * 8 = 2040, fits
    // the return type.
    return uint16_t(setup.inputMap.entries[id] * GetAudioInputBlockChannels(setup.system.sampleRate));
}

void SetAudioInputMapEntry(CSiltaGlobalSetup& setup, uint8_t id, uint32_t channels) {
    if (id >= CSiltaAudioInputMap::kEntryCount) return;
    const uint32_t block = GetAudioInputBlockChannels(setup.system.sampleRate);
    // Rounds up without adding to channels first, which could overflow: 9 channels at 48 kHz give
    // 1 + 1 = 2 blocks.
    const uint32_t blocks = channels / block + (channels % block != 0 ? 1 : 0);
    setup.inputMap.entries[id] = uint8_t(std::min<uint32_t>(blocks, 255));
}

bool IsVideoChannelAllowed(const CSiltaSystemSetup& setup, uint8_t video) {
    if (video == 255) return true;
    if (video > 2) return false;
    if (setup.digicoControl) return false;
    // System Ethernet leaves room for the first video channel only.
    if (setup.systemEthernet) return video == 0 && setup.videoChannels > 7;
    // Video channels are backed from the top: channel 2 needs 8 ring channels, channel 0 needs 24.
    return setup.videoChannels >= (3 - video) * 8;
}

int GetRingChannelTotal(const CSiltaSystemSetup& setup) { return setup.fibreSpeed == 1 ? 128 : 64; }

void AllocateSystemSetupChannels(CSiltaSystemSetup& setup) {
    const int total = GetRingChannelTotal(setup);
    int audio = std::min<int>(setup.audioChannels, total);
    int video = 0;
    int serial = 0;
    if (setup.digicoControl) {
        serial = setup.systemEthernet ? 1 : 0;
        // Console control overrides the requested audio count: of 64 channels audio gets 48 with
        // System Ethernet on and 63 with it off, and nothing is left free.
        audio = setup.systemEthernet ? total - 16 : total - 1;
    } else {
        // This comes before the video split, which depends on whether System Ethernet stays on.
        // With a total of 64, 48 audio channels switch it off and leave 8 for video and 8 for
        // serial.
        if (audio > total - 24) setup.systemEthernet = 0;
        video = audio > total - 32 ? 0 : 8;
        if (!setup.systemEthernet) {
            if (audio <= total - 24) {
                video += 16;
            } else if (audio <= total - 16) {
                video += 8;
            }
        }
        // Serial gets at most 8 channels, and fewer once audio reaches into the last 8: with a
        // total of 64, audio at 60 leaves 4.
        serial = total - std::max(audio, total - 8);
    }
    int ethernetChannels = 0;
    if (setup.systemEthernet) ethernetChannels = setup.digicoControl ? 14 : 16;
    const int consoleChannels = setup.digicoControl ? 1 : 0;
    const int free = total - consoleChannels - ethernetChannels - serial - audio - video;

    setup.audioChannels = uint8_t(audio);
    setup.videoChannels = uint8_t(video);
    setup.serialChannels = uint8_t(serial);
    setup.freeChannels = uint8_t(free);
}

bool SystemSetupDiffers(const CSiltaSystemSetup& a, const CSiltaSystemSetup& b) {
    return a.systemEthernet != b.systemEthernet || a.fibreSpeed != b.fibreSpeed || a.sampleRate != b.sampleRate ||
           a.digicoControl != b.digicoControl || a.audioChannels != b.audioChannels ||
           a.videoChannels != b.videoChannels || a.serialChannels != b.serialChannels;
}

CSiltaSystemSetup WithRingSystemSetup(CSiltaSystemSetup own, const CSiltaSystemSetup& ring) {
    own.systemEthernet = ring.systemEthernet;
    own.fibreSpeed = ring.fibreSpeed;
    own.sampleRate = ring.sampleRate;
    own.digicoControl = ring.digicoControl;
    own.audioChannels = ring.audioChannels;
    own.videoChannels = ring.videoChannels;
    own.serialChannels = ring.serialChannels;
    own.freeChannels = ring.freeChannels;
    return own;
}

}  // namespace silta
