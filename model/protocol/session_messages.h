#pragma once
// The session commands of an online connection and their echoes: the same body both
// ways, after the code byte. No authorization block.
//
//   10 GainWriteMessage               31 PhantomWriteMessage
//   11 AudioOutputMapWriteMessage     36 57 NameWriteMessage
//   55 EmulationModeSetupOnlineWriteMessage
//   56 VideoOutputMapWriteMessage

#include <cstdint>
#include <string>

#include "model/records/channel_source.h"
#include "model/settings/emulation_mode_setup.h"
#include "model/wire/buffer.h"

namespace silta {

// 10: the sent values; the echo carries the values now held.
struct GainWriteMessage {
    uint8_t deviceId = 0;
    uint32_t channel = 0;
    uint8_t gain = 0;
    uint8_t pad = 0;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const GainWriteMessage&, const GainWriteMessage&) = default;
};

// 11: routing source as device byte, channel word.
struct AudioOutputMapWriteMessage {
    uint8_t deviceId = 0;
    uint32_t channel = 0;
    CSiltaChannelSource source;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const AudioOutputMapWriteMessage&, const AudioOutputMapWriteMessage&) = default;
};

// 31.
struct PhantomWriteMessage {
    uint8_t deviceId = 0;
    uint32_t channel = 0;
    uint8_t phantom = 0;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const PhantomWriteMessage&, const PhantomWriteMessage&) = default;
};

// 36 (audio channel) and 57 (video channel).
struct NameWriteMessage {
    uint8_t deviceId = 0;
    uint32_t channel = 0;
    std::u16string name;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const NameWriteMessage&, const NameWriteMessage&) = default;
};
using VideoNameWriteMessage = NameWriteMessage;

// 55: the 30-byte setup.
struct EmulationModeSetupOnlineWriteMessage {
    uint8_t deviceId = 0;
    CSiltaEmulationModeSetup setup;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    // Byte 30 of the setup stays in memory.
    friend bool operator==(const EmulationModeSetupOnlineWriteMessage& a,
                           const EmulationModeSetupOnlineWriteMessage& b) {
        return a.deviceId == b.deviceId && !EmulationModeSetupDiffers(a.setup, b.setup);
    }
};

// 56.
struct VideoOutputMapWriteMessage {
    uint8_t deviceId = 0;
    uint32_t output = 0;
    uint32_t source = 0;

    [[nodiscard]] bool Write(CSiltaDataBuffer& b) const;
    [[nodiscard]] bool Read(CSiltaDataBuffer& b);
    friend bool operator==(const VideoOutputMapWriteMessage&, const VideoOutputMapWriteMessage&) = default;
};

}  // namespace silta
