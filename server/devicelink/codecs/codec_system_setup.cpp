/*
 * Lays a system setup out over its 16 data bytes and reads it back. Both directions use the same
 * offsets, so a changed offset moves the field in the read and the write alike. The sample rate
 * goes through a code table, the flags travel as one 16-bit word with the high byte first, and the
 * channel counts pass as they are.
 */
#include "server/devicelink/codecs/codec_system_setup.h"

#include <algorithm>

namespace silta {
namespace {

// Data byte offsets (frame byte - 4).
constexpr size_t kFibre = 0;
constexpr size_t kRate = 1;
constexpr size_t kFlagsHigh = 2;
constexpr size_t kFlagsLow = 3;
constexpr size_t kSystemEthernet = 4;
constexpr size_t kConsoleControl = 5;
constexpr size_t kAudio = 8;
constexpr size_t kVideo = 9;
constexpr size_t kSerial = 10;
constexpr size_t kFree = 15;

}  // namespace

uint8_t EncodeSampleRate(uint8_t index) {
    switch (index) {
        case 0: return 4;
        case 2: return 5;
        case 3: return 1;
        case 4: return 6;
        case 5: return 2;
        // Index 1 ends here together with unknown indexes; code 0 then reads back as index 1.
        default: return 0;
    }
}

uint8_t DecodeSampleRate(uint8_t code) {
    switch (code) {
        case 4: return 0;
        case 5: return 2;
        case 1: return 3;
        case 6: return 4;
        case 2: return 5;
        default: return 1;
    }
}

void EncodeSystemSetup(const CSiltaSystemSetup& setup, std::span<uint8_t, kSystemSetupDataBytes> data) {
    // Bytes 6, 7 and 11 to 14 have no field and keep this 0xFF, so the fill has to come first.
    std::fill(data.begin(), data.end(), uint8_t(0xFF));
    data[kFibre] = setup.fibreSpeed == 1 ? 1 : 0;
    data[kRate] = EncodeSampleRate(setup.sampleRate);
    const uint16_t flags = GetSystemSetupFlagWord(setup);
    data[kFlagsHigh] = uint8_t(flags >> 8);
    data[kFlagsLow] = uint8_t(flags);
    data[kSystemEthernet] = setup.systemEthernet ? 1 : 0;
    data[kConsoleControl] = setup.digicoControl ? 1 : 0;
    data[kAudio] = setup.audioChannels;
    data[kVideo] = setup.videoChannels;
    data[kSerial] = setup.serialChannels;
    data[kFree] = setup.freeChannels;
}

void DecodeSystemSetup(std::span<const uint8_t, kSystemSetupDataBytes> data, CSiltaSystemSetup& setup) {
    setup.fibreSpeed = data[kFibre] == 1 ? 1 : 0;
    setup.sampleRate = DecodeSampleRate(data[kRate]);
    SetSystemSetupFlagWord(setup, uint16_t(data[kFlagsHigh] << 8 | data[kFlagsLow]));
    // Any non-zero byte counts as on here, while fibre speed and console control need exactly 1.
    setup.systemEthernet = data[kSystemEthernet] != 0 ? 1 : 0;
    setup.digicoControl = data[kConsoleControl] == 1 ? 1 : 0;
    setup.audioChannels = data[kAudio];
    setup.videoChannels = data[kVideo];
    setup.serialChannels = data[kSerial];
    setup.freeChannels = data[kFree];
}

}  // namespace silta
