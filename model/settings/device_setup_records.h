#pragma once
// The smaller records of a device's local settings: clock output, RS485 ports, MADI
// stream tables, the HJ6-TP (Tova) port, the console card and the Ethernet setup. Members
// are in record order and carry the defaults.

#include <array>
#include <cstdint>

namespace silta {

struct CSiltaClockOutputSetup {
    uint8_t kind = 0;      // clock-output keyword index 0..9
    double phase = 0.0;    // sync offset in `unit`s
    uint32_t unit = 1;     // 0 frame, 1 line, 2 pixel, 3 %, 4 degree

    friend bool operator==(const CSiltaClockOutputSetup&, const CSiltaClockOutputSetup&) = default;
};

struct CSiltaRs485Port {
    uint8_t channel = 255;  // data channel 0..31, 255 disabled
    uint8_t mode = 0;       // 0 RS485, 1 RS422

    friend bool operator==(const CSiltaRs485Port&, const CSiltaRs485Port&) = default;
};

struct CSiltaRs485Setup {
    static constexpr int kPortCount = 4;
    std::array<CSiltaRs485Port, kPortCount> ports{};
    uint8_t input = 255;  // data channel group 0..7, 255 none

    friend bool operator==(const CSiltaRs485Setup&, const CSiltaRs485Setup&) = default;
};

// One MADI stream direction: entry 2k is the input of stream k, 2k + 1 its output.
struct CSiltaStreamEntry {
    static constexpr uint8_t kDisabled = 255;
    uint8_t standard = kDisabled;  // 0 "AES10-1991", 1 "AES10-2003", 255 disabled
    uint8_t channels = 64;

    friend bool operator==(const CSiltaStreamEntry&, const CSiltaStreamEntry&) = default;
};

struct CSiltaStreamTable {
    static constexpr int kEntryCount = 16;
    std::array<CSiltaStreamEntry, kEntryCount> entries{};

    friend bool operator==(const CSiltaStreamTable&, const CSiltaStreamTable&) = default;
};

// HJ6-TP port setup. Zero until a reader or the editor fills it.
struct CSiltaAuxPortSetup {
    uint8_t tovaInCount = 0;
    uint8_t tovaInStart = 0;
    uint8_t tovaOutCount = 0;
    uint8_t tovaOutStart = 0;
    uint8_t tovaOperation = 0;  // primary/secondary redundant MADI or daisy-chain MADI

    friend bool operator==(const CSiltaAuxPortSetup&, const CSiltaAuxPortSetup&) = default;
};

struct CSiltaConsoleCard {
    uint8_t kind = 255;  // 0..4, 255 none
    uint8_t number = 0;

    friend bool operator==(const CSiltaConsoleCard&, const CSiltaConsoleCard&) = default;
};

struct CSiltaEthernetSetup {
    std::array<uint8_t, 4> address{192, 168, 0, 0};  // most significant first
    std::array<uint8_t, 4> mask{255, 255, 255, 0};
    std::array<uint8_t, 6> mac{0x26, 0x61, 0xE5, 0x00, 0x00, 0x00};
    uint8_t mode = 1;  // 0 "Auto 24x24", 1 "Auto 24x8", 2 "Manual"

    friend bool operator==(const CSiltaEthernetSetup&, const CSiltaEthernetSetup&) = default;
};

// True when the mode, address, mask or MAC differ: every field a device keeps.
inline bool EthernetSetupDiffers(const CSiltaEthernetSetup& a, const CSiltaEthernetSetup& b) {
    return a.mode != b.mode || a.address != b.address || a.mask != b.mask || a.mac != b.mac;
}

}  // namespace silta
