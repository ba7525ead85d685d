#pragma once
// The console-emulation (special mode) setup of a device: 31 bytes in memory, the first
// 30 on the wire.

#include <array>
#include <cstdint>

namespace silta {

struct CSiltaEmulationMapEntry {
    uint8_t device = 255;  // ring ID 0..23, 255 none
    uint8_t bank = 0;      // 0..7

    friend bool operator==(const CSiltaEmulationMapEntry&, const CSiltaEmulationMapEntry&) = default;
};

// Members in byte order 0..30 with their defaults.
struct CSiltaEmulationModeSetup {
    static constexpr int kMapEntryCount = 12;

    std::array<CSiltaEmulationMapEntry, kMapEntryCount> map{};  // 0..23
    uint8_t channelGroup = 255;  // 24: console channel group 0..3, 255 Off
    uint8_t brand = 0;           // 25
    uint8_t connection = 0;      // 26
    int8_t gainOffset = 0;       // 27: dB, -15..+15
    uint8_t managePhantom = 1;   // 28
    uint8_t managePad = 1;       // 29
    uint8_t memoryFlag = 1;      // 30: kept in memory only

    friend bool operator==(const CSiltaEmulationModeSetup&, const CSiltaEmulationModeSetup&) = default;
};
static_assert(sizeof(CSiltaEmulationModeSetup) == 31);

void InitEmulationModeSetup(CSiltaEmulationModeSetup& setup);
// True when bytes 0..29 differ; byte 30 is not part of what a device holds.
bool EmulationModeSetupDiffers(const CSiltaEmulationModeSetup& a, const CSiltaEmulationModeSetup& b);

}  // namespace silta
