/*
 * Turns one request frame into a change of the SimDevice, a reply, or both. AnswerInstruction
 * picks the handler by byte 1, and the handler checks the length its code needs before it stores
 * anything, so a refused frame leaves the device as it was. Replies grow from Shell, and their
 * last byte stays 0 for the checksum. Writes and reads meet only in the device's fields, where a
 * later read finds what a write left.
 */
#include "tests/sim/lib/sim_instructions.h"
#include "tests/sim/lib/sim_levels.h"

#include <algorithm>

namespace silta::sim {
namespace {

using Frame = std::span<const uint8_t>;
using Reply = std::optional<std::vector<uint8_t>>;

// A reply of `length` bytes: byte 0 its checksum index, byte 1 the code answered, bytes 2
// and 3 as the request had them, the rest zero until filled.
std::vector<uint8_t> Shell(Frame request, size_t length) {
    std::vector<uint8_t> reply(length, 0);
    reply[0] = uint8_t(length - 1);
    reply[1] = request[1];
    if (length > 3) {
        reply[2] = request[2];
        reply[3] = request[3];
    }
    return reply;
}

// Nothing is checked here: count may be at most N, and at + count must stop short of the reply's
// last byte, the checksum slot.
template <size_t N>
void Put(std::vector<uint8_t>& reply, size_t at, const std::array<uint8_t, N>& bytes,
         size_t count = N) {
    std::copy_n(bytes.begin(), count, reply.begin() + at);
}

// The caller must have checked the request's length. A count below N leaves the tail of the stored
// block unchanged.
template <size_t N>
void Take(std::array<uint8_t, N>& bytes, Frame request, size_t at, size_t count = N) {
    std::copy_n(request.begin() + at, count, bytes.begin());
}

uint8_t Hi(uint16_t v) { return uint8_t(v >> 8); }
uint8_t Lo(uint16_t v) { return uint8_t(v); }

// Fixed read: a 5-byte request answered by `length` bytes.
bool IsFixedRead(Frame request) { return request.size() == 5; }

// Channel-block request: first channel high byte first in bytes 4 and 5.
// A dual-mic card (kind 8 in the port block; port p holds channels 16p..16p+15) has one
// PAD and one phantom switch for inputs c and c + 8: a write to one switches its partner,
// whose byte keeps its value field (so its gain reads 15 dB the other way).
void ShareDualMicSwitches(SimDevice& d, uint16_t ch) {
    constexpr uint8_t kDualMicKind = 8;
    constexpr uint8_t kSwitches = 0xC0;  // phantom and PAD
    const size_t port = ch / 16;
    // The block describes 8 ports, so channels from 128 up have no card and switch nothing.
    if (2 * port >= d.ports.size() || d.ports[2 * port] != kDualMicKind) return;
    const uint8_t written = d.analog[ch];
    if (written == 0xFF) return;  // "no value" switches nothing
    // Channel 3 pairs with 11, and channel 27, the 11th within port 1, with 19.
    const uint16_t partner = uint16_t(ch % 16 < 8 ? ch + 8 : ch - 8);
    const auto at = d.analog.find(partner);
    const uint8_t held = at == d.analog.end() ? SimDevice::kDefaultAnalog : at->second;
    // A partner holding 0x0A beside a written 0xD0 becomes 0xCA: switches from the write, low six
    // bits its own.
    d.analog[partner] = uint8_t((held & ~kSwitches) | (written & kSwitches));
}

// Analog requests have bit 6 of the high byte masked out: bytes 0x41 0x05 name channel 0x0105
// there, but 0x4105 in the other tables.
uint16_t FirstChannel(Frame request, bool analog) {
    const uint8_t high = analog ? uint8_t(request[4] & ~0x40) : request[4];
    return uint16_t(high << 8 | request[5]);
}

// A channel-block read reply: the header of the request, the first channel again in
// bytes 4 and 5, items from byte 6.
std::vector<uint8_t> BlockShell(Frame request, size_t length) {
    std::vector<uint8_t> reply = Shell(request, length);
    reply[4] = request[4];
    reply[5] = request[5];
    return reply;
}

// Reply length of a channel-block read of n items of `width` bytes, or none when it
// would not fit a frame.
std::optional<size_t> BlockReplyLength(Frame request, size_t width) {
    if (request.size() != 8) return std::nullopt;
    // Six header bytes, the items and the checksum slot: 249 single bytes fit in 256, or 124
    // words, or 62 four-byte items.
    const size_t length = size_t(request[6]) * width + 7;
    if (length > kSimMaxFrame) return std::nullopt;
    return length;
}

// Item count of a channel-block write, or none when the data is not whole items.
std::optional<size_t> BlockWriteCount(Frame request, size_t width) {
    // The 7 bytes are header and checksum, so a word write of 11 bytes holds 2 items. One of 7
    // bytes holds none and is still answered.
    if (request.size() < 7 || (request.size() - 7) % width != 0) return std::nullopt;
    return (request.size() - 7) / width;
}

template <typename T>
T Lookup(const std::map<uint16_t, T>& table, uint16_t channel, T fallback) {
    const auto it = table.find(channel);
    return it == table.end() ? fallback : it->second;
}

Reply ReadBytes8(Frame request, SimDevice& d, bool analog_table, SimGroup group) {
    const auto length = BlockReplyLength(request, 1);
    if (!length) return std::nullopt;
    const uint16_t first = FirstChannel(request, analog_table);
    std::vector<uint8_t> reply = BlockShell(request, *length);
    for (size_t i = 0; i < request[6]; ++i) {
        const uint16_t ch = uint16_t(first + i);
        if (analog_table) {
            reply[6 + i] = Lookup(d.analog, ch, SimDevice::kDefaultAnalog);
        } else if (group == SimGroup::Main) {
            // Worked out at read time, so a gain write shows in the next read: on a type 18 device
            // a source of -30 dBFS with analog byte 0x4A (+19 dB) reads as -11 dB, code 66.
            reply[6 + i] = SimMainLevel(d, ch);
        } else {
            reply[6 + i] = Lookup(d.levels[size_t(group)], ch, SimDevice::kDefaultLevel);
        }
    }
    return reply;
}

Reply ReadWords(Frame request, const std::map<uint16_t, uint16_t>& table) {
    const auto length = BlockReplyLength(request, 2);
    if (!length) return std::nullopt;
    const uint16_t first = FirstChannel(request, false);
    std::vector<uint8_t> reply = BlockShell(request, *length);
    for (size_t i = 0; i < request[6]; ++i) {
        const uint16_t v = Lookup(table, uint16_t(first + i), SimDevice::kDefaultSource);
        reply[6 + 2 * i] = Hi(v);
        reply[7 + 2 * i] = Lo(v);
    }
    return reply;
}

Reply WriteWords(Frame request, std::map<uint16_t, uint16_t>& table) {
    const auto count = BlockWriteCount(request, 2);
    if (!count) return std::nullopt;
    const uint16_t first = FirstChannel(request, false);
    for (size_t i = 0; i < *count; ++i)
        table[uint16_t(first + i)] = uint16_t(request[6 + 2 * i] << 8 | request[7 + 2 * i]);
    return Shell(request, 8);
}

// The short form sends one signature byte and moves the later fields up by two: 4 + 1 + 2 + 2 + 4
// bytes and the checksum slot make 14, against 16 with all three.
Reply Signature(Frame request, const SimDevice& d) {
    if (!IsFixedRead(request)) return std::nullopt;
    std::vector<uint8_t> reply = Shell(request, d.SignatureFormLength());
    size_t at = 4;
    if (d.short_signature) {
        reply[at++] = d.signature[0];
    } else {
        for (uint8_t b : d.signature) reply[at++] = b;
    }
    reply[at++] = Hi(d.hardware_revision);
    reply[at++] = Lo(d.hardware_revision);
    reply[at++] = Hi(d.firmware_revision);
    reply[at++] = Lo(d.firmware_revision);
    Put(reply, at, d.serial);
    return reply;
}

Reply Status(Frame request, const SimMasks& masks) {
    if (!IsFixedRead(request)) return std::nullopt;
    std::vector<uint8_t> reply = Shell(request, 11);
    Put(reply, 4, masks.first);
    Put(reply, 7, masks.second);
    return reply;
}

// A byte past slot 23 means unassigned, so 24 and 255 both leave the device with ID 255.
uint8_t IdFromByte(uint8_t b) { return b < kSimRingSlots ? b : kSimNoId; }

Reply IdWrite(Frame request, SimDevice& d) {
    if (request.size() != 9) return std::nullopt;
    // ID 5 has to arrive as 0x05 0xFA 0x55 0xAA. The cast matters: ~ yields a negative int, which
    // would never equal a byte.
    if (request[5] != uint8_t(~request[4]) || request[6] != 0x55 || request[7] != 0xAA)
        return std::nullopt;
    d.id = IdFromByte(request[4]);
    return Shell(request, 5);
}

// The mode lands in byte 12 of the emulation block, so the next 0x8A read shows it, with modes
// above 12 kept as 0xFF. The channel group in byte 13 keeps its value.
Reply SpecialMode(Frame request, SimDevice& d) {
    // Mode 0 takes the device out of console emulation; 1 to 12 pick a console connection.
    d.emulation[12] = request[2] <= 12 ? request[2] : 0xFF;
    return Shell(request, 3);
}

// The signature goes out in full here, whatever short_signature says. Bytes 28 and 29 stay zero
// and byte 30 is the checksum slot.
Reply EthernetIpRead(Frame request, const SimDevice& d) {
    if (request.size() != 6 || request[4] != 1) return std::nullopt;
    std::vector<uint8_t> reply = Shell(request, 31);
    reply[4] = 1;
    reply[5] = d.ethernet_mode;
    Put(reply, 6, d.ip);
    Put(reply, 10, d.mask);
    Put(reply, 14, d.mac);
    Put(reply, 20, d.signature);
    Put(reply, 23, d.serial);
    reply[27] = d.id;
    return reply;
}

// The same frame assigns the ring ID, so a caller changing only addresses must repeat the current
// ID in byte 20; 24 or more unassigns it.
Reply EthernetIpWrite(Frame request, SimDevice& d) {
    if (request.size() != 23) return std::nullopt;
    d.ethernet_mode = request[5];
    Take(d.ip, request, 6);
    Take(d.mask, request, 10);
    Take(d.mac, request, 14);
    d.id = IdFromByte(request[20]);
    d.partner = request[21];
    return Shell(request, 6);
}

Reply ClockSetupRead(Frame request, const SimDevice& d) {
    if (request.size() != 6) return std::nullopt;
    const bool extra = request[4] == 1;
    std::vector<uint8_t> reply = Shell(request, extra ? 14 : 13);
    reply[4] = extra ? 1 : 0;
    Put(reply, 5, d.clock_setup, extra ? 8 : 7);
    return reply;
}

Reply ClockSetupWrite(Frame request, SimDevice& d) {
    const bool extra = request.size() == 14 && request[4] == 1;
    // Length and byte 4 must agree: 14 bytes with a 1, or 13 with another value. The short form
    // leaves the eighth stored byte as it was.
    if (!extra && !(request.size() == 13 && request[4] != 1)) return std::nullopt;
    d.clock_selector = request[2];
    Take(d.clock_setup, request, 5, extra ? 8 : 7);
    return Shell(request, 6);
}

// The special block: 16 MADI entries on the 16-stream type when asked for them, else 8.
Reply SpecialRead(Frame request, const SimDevice& d) {
    if (request.size() != 6) return std::nullopt;
    // Another type asked for 16 entries gets the 8-entry form, with 0 in byte 4 to tell the
    // caller; SpecialWrite refuses that case instead.
    const bool sixteen = request[4] == 1 && d.type == kSimSixteenStreamType;
    std::vector<uint8_t> reply = Shell(request, sixteen ? 38 : 22);
    reply[4] = sixteen ? 1 : 0;
    Put(reply, 5, d.special, sixteen ? 32 : 16);
    return reply;
}

Reply SpecialWrite(Frame request, SimDevice& d) {
    const bool sixteen = request.size() == 38 && request[4] == 1;
    if (sixteen && d.type != kSimSixteenStreamType) return std::nullopt;
    if (!sixteen && !(request.size() == 22 && request[4] == 0)) return std::nullopt;
    // Entries take two bytes, so an 8-entry write on a 16-stream device replaces bytes 0 to 15 and
    // leaves the upper 16 standing.
    Take(d.special, request, 5, sixteen ? 32 : 16);
    return Shell(request, 6);
}

Reply VideoStatus(Frame request, const SimDevice& d) {
    const auto length = BlockReplyLength(request, 4);
    if (!length) return std::nullopt;
    const uint16_t first = FirstChannel(request, false);
    std::vector<uint8_t> reply = BlockShell(request, *length);
    for (size_t i = 0; i < request[6]; ++i)
        Put(reply, 6 + 4 * i, Lookup(d.video_status, uint16_t(first + i), std::array<uint8_t, 4>{}));
    return reply;
}

// Four header bytes, the block and the checksum slot: the 24-byte input map comes back in 29
// bytes.
template <size_t N>
Reply ReadBlock(Frame request, const std::array<uint8_t, N>& block) {
    if (!IsFixedRead(request)) return std::nullopt;
    std::vector<uint8_t> reply = Shell(request, N + 5);
    Put(reply, 4, block);
    return reply;
}

// The frame must be as long as the matching read's reply. The block is replaced whole, so changing
// one field means sending the others back with it.
template <size_t N>
Reply WriteBlock(Frame request, std::array<uint8_t, N>& block) {
    if (request.size() != N + 5) return std::nullopt;
    Take(block, request, 4);
    return Shell(request, 5);
}

// Reads answered by one byte at 4 and `length` bytes in all.
Reply ReadByte(Frame request, uint8_t value, size_t length) {
    if (!IsFixedRead(request)) return std::nullopt;
    // A length of at least 6 keeps the value out of the checksum slot; the distribution read uses
    // 7, and its byte 5 stays zero.
    std::vector<uint8_t> reply = Shell(request, length);
    reply[4] = value;
    return reply;
}

Reply WriteByte(Frame request, uint8_t& value, size_t request_length) {
    if (request.size() != request_length) return std::nullopt;
    value = request[4];
    return Shell(request, 5);
}

}  // namespace

std::optional<std::vector<uint8_t>> AnswerInstruction(SimDevice& d, std::span<const uint8_t> request,
                                                      const SimMasks& masks) {
    if (request.size() < 4 || request.size() > kSimMaxFrame) return std::nullopt;
    // Has to come before the 5-byte minimum, which would drop this 4-byte frame; in the switch,
    // code 0x01 is the clock source write.
    if (IsSpecialModeWrite(request)) return SpecialMode(request, d);
    if (request.size() < 5) return std::nullopt;

    const uint8_t code = request[1];
    switch (code) {
        case 0xF0: return Signature(request, d);
        case 0xF1: return Status(request, masks);
        case 0x80: return ReadByte(request, d.id, 6);
        case 0x00: return IdWrite(request, d);

        case 0x8A: return ReadBlock(request, d.emulation);
        case 0x0A: return WriteBlock(request, d.emulation);

        case 0x81: return ReadByte(request, d.clock_source, 6);
        case 0x01:
            if (request.size() != 6) return std::nullopt;
            // Byte 2 is kept as well as the value, which WriteByte would not do; ClockSetupWrite
            // updates the same selector.
            d.clock_selector = request[2];
            d.clock_source = request[4];
            return Shell(request, 5);

        case 0x83: return ReadBlock(request, d.rs485);
        case 0x03: return WriteBlock(request, d.rs485);
        case 0x84: return ReadBlock(request, d.video_setup);
        case 0x04: return WriteBlock(request, d.video_setup);
        case 0x85: return ReadBlock(request, d.ports);
        case 0x05: return WriteBlock(request, d.ports);
        case 0x86: return ReadByte(request, d.ethernet, 6);
        case 0x06: return WriteByte(request, d.ethernet, 6);

        case 0x90: return ReadBytes8(request, d, true, SimGroup::Main);
        case 0x10: {
            const auto count = BlockWriteCount(request, 1);
            if (!count) return std::nullopt;
            const uint16_t first = FirstChannel(request, true);
            for (size_t i = 0; i < *count; ++i) d.analog[uint16_t(first + i)] = request[6 + i];
            // A second pass, once all bytes are stored, so a block covering both inputs of a pair
            // leaves their switches equal. The lower channel goes first and wins unless its byte
            // is 0xFF: with 0x40 for channel 0 and 0x00 for channel 8, both end with bit 6 set.
            for (size_t i = 0; i < *count; ++i) ShareDualMicSwitches(d, uint16_t(first + i));
            return Shell(request, 8);
        }

        case 0xA0: case 0xA1: case 0xA2: case 0xA3:
            // The code's low digit is the index, so the order of maps must follow SimGroup.
            return ReadWords(request, d.maps[code - 0xA0]);
        case 0x20: case 0x21: case 0x22: case 0x23:
            return WriteWords(request, d.maps[code - 0x20]);
        case 0xC0: case 0xC1: case 0xC2: case 0xC3:
            return ReadBytes8(request, d, false, SimGroup(code - 0xC0));

        case 0xE4: return ReadBlock(request, d.input_map);
        case 0x64: return WriteBlock(request, d.input_map);
        case 0x87: return ReadBlock(request, d.madi_cat);
        case 0x07: return WriteBlock(request, d.madi_cat);
        case 0xE0: return ReadBlock(request, d.system_setup);
        case 0x60: return WriteBlock(request, d.system_setup);
        case 0xA4: return ReadByte(request, d.distribution, 7);
        case 0x24: return WriteByte(request, d.distribution, 7);
        case 0xF9: return ReadBlock(request, d.health);

        case 0x8F: return EthernetIpRead(request, d);
        case 0x0F: return EthernetIpWrite(request, d);
        case 0xF3: return VideoStatus(request, d);
        case 0xB0: return ReadWords(request, d.video_map);
        case 0x30: return WriteWords(request, d.video_map);
        case 0x89: return ClockSetupRead(request, d);
        case 0x09: return ClockSetupWrite(request, d);
        case 0x8B: return SpecialRead(request, d);
        case 0x0B: return SpecialWrite(request, d);
        default: return std::nullopt;
    }
}

}  // namespace silta::sim
