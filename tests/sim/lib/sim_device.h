#pragma once
// The state of one simulated device, kept as the bytes the instructions carry. The
// simulator stores what a write sends and answers a read with what it stores; it does
// not interpret settings beyond what decides its own behaviour (ID, console emulation,
// the 16-stream MADI block of type 119, the shared PAD and phantom of a dual-mic card).

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "tests/sim/lib/sim_signature.h"

namespace silta::sim {

inline constexpr uint8_t kSimNoId = 255;
inline constexpr uint8_t kSimRingSlots = 24;
inline constexpr uint8_t kSimSixteenStreamType = 119;

// The health block (F9 bytes 4..51): links 1 and 2 at 0..5 and 6..11 (transceiver, TX and RX
// power in tenths of a microwatt high byte first, partner ID), the readings from 24.
inline constexpr size_t kSimHealthLinkSize = 6;
inline constexpr size_t kSimHealthPartner = 5;  // within a link
inline constexpr size_t kSimHealthRxPower = 3;  // within a link, two bytes
// A partner byte the ring answers with the ID of the device cabled to that link.
inline constexpr uint8_t kSimPartnerAsCabled = 0xFE;

// The four output-map and level groups: main (A0/C0), MADI 2 (A1/C1), MADI CAT group 1
// (A2/C2) and group 2 (A3/C3).
enum class SimGroup : uint8_t { Main = 0, Madi2 = 1, Cat1 = 2, Cat2 = 3 };
inline constexpr size_t kSimGroups = 4;

struct SimDevice {
    // Identity.
    uint8_t id = kSimNoId;         // ring slot 0..23, 255 unassigned
    uint8_t type = 255;            // the type code the ring file gives (informative)
    SimSignature signature{255, 255, 255};
    bool short_signature = false;  // answers the 14-byte signature form
    uint16_t hardware_revision = 0;
    uint16_t firmware_revision = 0x00DD;
    std::array<uint8_t, 4> serial{};  // connection point: letter, number, hi, lo

    // Ring presence.
    bool in_first_mask = true;  // clear: its loops are open (it still answers on the port)
    bool one_fibre = false;     // second mask: only one fibre connection is up
    bool silent = false;        // answers nothing; drops out of the first mask

    // Fixed settings blocks, frame data bytes as carried.
    std::array<uint8_t, 16> emulation{};   // 8A/0A bytes 4..19
    uint8_t clock_source = 0;              // 81/01 byte 4
    uint8_t clock_selector = 255;          // byte 2 of the last clock writes
    std::array<uint8_t, 5> rs485{};        // 83/03 bytes 4..8
    std::array<uint8_t, 2> video_setup{};  // 84/04 bytes 4..5
    std::array<uint8_t, 16> ports{};       // 85/05 bytes 4..19
    uint8_t ethernet = 0;                  // 86/06 byte 4
    std::array<uint8_t, 24> input_map{};   // E4/64 bytes 4..27
    std::array<uint8_t, 32> madi_cat{};    // 87/07 bytes 4..35
    std::array<uint8_t, 16> system_setup{};  // E0/60 bytes 4..19
    uint8_t distribution = 0;              // A4/24 byte 4
    std::array<uint8_t, 48> health{};      // F9 bytes 4..51 (Blank: a healthy device)
    std::array<uint8_t, 8> clock_setup{};  // 89/09 bytes 5..12: source, reference, standard, phase x4, extra
    std::array<uint8_t, 32> special{};     // 8B/0B from byte 5 (16 entries for type 119, else 8)

    // Ethernet IP setup (8F/0F); a device with `has_ethernet` answers discovery.
    bool has_ethernet = false;
    uint8_t ethernet_mode = 0;  // byte 5 as last written
    std::array<uint8_t, 4> ip{};
    std::array<uint8_t, 4> mask{};
    std::array<uint8_t, 6> mac{};
    uint8_t partner = 0;  // byte 21 of the last write (ID + 1)

    // Channel tables; channels not stored read as the defaults below.
    std::map<uint16_t, uint8_t> analog;                         // 90/10 raw bytes
    std::array<std::map<uint16_t, uint16_t>, kSimGroups> maps;  // A0..A3/20..23
    std::array<std::map<uint16_t, uint8_t>, kSimGroups> levels; // C0..C3 level codes
    // Inputs with a signal: dBFS before the gain; their main level is source plus gain.
    std::map<uint16_t, int8_t> source_levels;
    std::map<uint16_t, std::array<uint8_t, 4>> video_status;    // F3 items
    std::map<uint16_t, uint16_t> video_map;                     // B0/30

    static constexpr uint8_t kDefaultAnalog = 0x00;
    static constexpr uint16_t kDefaultSource = 0xFFFF;
    static constexpr uint8_t kDefaultLevel = 0x00;

    // Fresh device: undefined blocks 0xFF where the server writes 0xFF for "nothing"
    // (emulation pairs, channel group, RS485 ports, port pairs, MADI tables); the health of
    // a device in order, both links up to the devices cabled to them.
    static SimDevice Blank();

    // Console emulation with a console of brand 1 (connection 1..3) and a channel group:
    // a device in it speaks the console's protocol on its RS232 line and, for us, only
    // hears the special-mode write, at 38400 baud.
    bool InConsoleEmulation() const;
    uint8_t EmulationConnection() const { return emulation[12]; }
    uint8_t EmulationChannelGroup() const { return emulation[13]; }
    void SetConsoleEmulation(uint8_t connection, uint8_t channel_group);

    uint8_t SignatureFormLength() const { return short_signature ? 14 : 16; }
};

// "A01-0005" from the connection-point bytes (serial = hi x 200 + lo).
std::string SerialText(const std::array<uint8_t, 4>& serial);

// One line describing the device, for the tool and for failure messages.
std::string DescribeDevice(const SimDevice& d);

}  // namespace silta::sim
