/*
 * Frames requests for the fixed settings blocks and turns the replies back into settings records.
 * A read asks for a reply of set length in BuildRequest, and its DecodeReply copies the bytes into
 * the caller's record; a write finds its record first, frames the request, then fills the data
 * from byte 4. A write uses its read's code without the top bit, such as 0x8A and 0x0A, and both
 * must keep the same byte positions. The clock source, video and clock setup reads each fill only
 * some fields of a shared CSiltaLocalSettings.
 */
#include "server/devicelink/instructions/instructions_settings.h"

#include <algorithm>

#include "model/settings/device_value_coding.h"
#include "server/devicelink/codecs/clock_phase.h"
#include "server/devicelink/codecs/codec_address.h"
#include "server/devicelink/codecs/codec_levels.h"
#include "server/devicelink/codecs/codec_settings.h"
#include "server/devicelink/codecs/codec_system_setup.h"

namespace silta {
namespace {

// Reply length expected after most writes here; the Ethernet IP and clock setup writes expect 6
// instead.
constexpr uint32_t kSettingsWriteReply = 5;

// Clock target 1 and 2 select 0 and 1; anything else addresses both (255).
uint8_t ClockSelector(uint8_t target) {
    if (target == 1) return 0;
    if (target == 2) return 1;
    // The result travels in byte 2 of the frame, so an unset target of 0 goes out as 255.
    return 255;
}

// Values 0 to 2 pass and 3 upwards become 255. The read and the write both use it, so an
// out-of-range value is folded the same way in either direction.
uint8_t VideoAssignment(uint8_t b) { return b <= 2 ? b : uint8_t(255); }

ClockSourceRecord ClockSourceOf(const CSiltaLocalSettings& s) {
    // The order is positional and has to match the read below, which takes masterPriority from
    // firstFlag and termination from secondFlag.
    return {s.clockSource, s.masterPriority, s.termination};
}

}  // namespace

// ---- 6, 7 console emulation setup: pairs 4..15, connection 16, group 17, flags 18.

bool CSiltaPCommandEmulationModeSetupRead::BuildRequest(const DeviceInstruction& in) {
    // Reply bytes run from 0 to 20; the decoder uses nothing past byte 18.
    return BuildFixedRead(in, 0x8A, 21);
}

bool CSiltaPCommandEmulationModeSetupRead::DecodeReply(const DeviceTarget& target) {
    CSiltaEmulationModeSetup* out = RecordOf<CSiltaEmulationModeSetup>(target);
    if (!out) return false;
    // ReplyByte gives 0 beyond the received frame, so a short reply decodes as zero bytes instead
    // of reading past the buffer.
    for (size_t i = 0; i < out->map.size(); ++i) out->map[i] = DecodeEmulationPair(ReplyByte(4 + i));
    out->connection = DecodeConnectionIndex(ReplyByte(16));
    // The brand has no byte of its own in the block: it follows from the connection, which
    // therefore has to be decoded first. The write does not send it.
    out->brand = ConsoleBrandOfConnection(out->connection);
    out->channelGroup = DecodeEmulationChannelGroup(ReplyByte(17));
    DecodeEmulationFlags(ReplyByte(18), *out);
    return true;
}

bool CSiltaPCommandEmulationModeSetupWrite::BuildRequest(const DeviceInstruction& in) {
    const CSiltaEmulationModeSetup* setup = RecordOf<const CSiltaEmulationModeSetup>(in.source);
    // The record is tested before framing, so a missing one returns false without allocating a
    // request.
    if (!setup || !BuildFixedWrite(in, 0x0A, 21, kSettingsWriteReply)) return false;
    uint8_t* b = RequestBytes();
    for (size_t i = 0; i < setup->map.size(); ++i) b[4 + i] = EncodeEmulationPair(setup->map[i]);
    // The same function maps the connection in both directions, as does the one for the channel
    // group, so the device gets the value a read would have produced from that byte.
    b[16] = DecodeConnectionIndex(setup->connection);
    b[17] = DecodeEmulationChannelGroup(setup->channelGroup);
    b[18] = EncodeEmulationFlags(*setup);
    return true;
}

// ---- 8, 9 clock source byte.

bool CSiltaPCommandClockSourceRead::BuildRequest(const DeviceInstruction& in) {
    // Six bytes are the four header bytes, the one data byte and the checksum.
    return BuildFixedRead(in, 0x81, 6);
}

bool CSiltaPCommandClockSourceRead::DecodeReply(const DeviceTarget& target) {
    CSiltaLocalSettings* out = RecordOf<CSiltaLocalSettings>(target);
    if (!out) return false;
    const ClockSourceRecord r = DecodeClockSource(ReplyByte(4));
    out->clockSource = r.source;
    out->masterPriority = r.firstFlag;
    out->termination = r.secondFlag;
    return true;
}

bool CSiltaPCommandClockSourceWrite::BuildRequest(const DeviceInstruction& in) {
    const CSiltaLocalSettings* s = RecordOf<const CSiltaLocalSettings>(in.source);
    // param1 picks the clock through the selector byte: 1 sends 0, 2 sends 1, and other values
    // send 255.
    if (!s || !BuildFixedWrite(in, 0x01, 6, kSettingsWriteReply, ClockSelector(in.param1))) return false;
    RequestBytes()[4] = EncodeClockSource(ClockSourceOf(*s));
    return true;
}

// ---- 10, 11 RS485: input 4, ports 5..8.

bool CSiltaPCommandRS485SetupRead::BuildRequest(const DeviceInstruction& in) {
    // Ten bytes: header 0..3, input at 4, four ports at 5..8 and the checksum at 9.
    return BuildFixedRead(in, 0x83, 10);
}

bool CSiltaPCommandRS485SetupRead::DecodeReply(const DeviceTarget& target) {
    CSiltaRs485Setup* out = RecordOf<CSiltaRs485Setup>(target);
    if (!out) return false;
    out->input = DecodeRs485Input(ReplyByte(4));
    for (size_t i = 0; i < out->ports.size(); ++i) out->ports[i] = DecodeRs485Port(ReplyByte(5 + i));
    return true;
}

bool CSiltaPCommandRS485SetupWrite::BuildRequest(const DeviceInstruction& in) {
    const CSiltaRs485Setup* setup = RecordOf<const CSiltaRs485Setup>(in.source);
    if (!setup || !BuildFixedWrite(in, 0x03, 10, kSettingsWriteReply)) return false;
    uint8_t* b = RequestBytes();
    b[4] = DecodeRs485Input(setup->input);
    for (size_t i = 0; i < setup->ports.size(); ++i) b[5 + i] = EncodeRs485Port(setup->ports[i]);
    return true;
}

// ---- 12, 13 video channel assignments A and B.

bool CSiltaPCommandVideoSetupRead::BuildRequest(const DeviceInstruction& in) {
    return BuildFixedRead(in, 0x84, 7);
}

bool CSiltaPCommandVideoSetupRead::DecodeReply(const DeviceTarget& target) {
    CSiltaLocalSettings* out = RecordOf<CSiltaLocalSettings>(target);
    if (!out) return false;
    out->videoA = VideoAssignment(ReplyByte(4));
    out->videoB = VideoAssignment(ReplyByte(5));
    return true;
}

bool CSiltaPCommandVideoSetupWrite::BuildRequest(const DeviceInstruction& in) {
    const CSiltaLocalSettings* s = RecordOf<const CSiltaLocalSettings>(in.source);
    if (!s || !BuildFixedWrite(in, 0x04, 7, kSettingsWriteReply)) return false;
    // Folding again here keeps a record value such as 7 from reaching the device; it is sent as
    // 255.
    RequestBytes()[4] = VideoAssignment(s->videoA);
    RequestBytes()[5] = VideoAssignment(s->videoB);
    return true;
}

// ---- 16, 17 Ethernet switch (bit 1).

bool CSiltaPCommandEthernetSetupRead::BuildRequest(const DeviceInstruction& in) {
    return BuildFixedRead(in, 0x86, 6);
}

bool CSiltaPCommandEthernetSetupRead::DecodeReply(const DeviceTarget& target) {
    // The target is a single byte, not a settings record, so the caller must pass the byte itself.
    uint8_t* out = RecordOf<uint8_t>(target);
    if (!out) return false;
    *out = (ReplyByte(4) & 0x02) ? 1 : 0;
    return true;
}

bool CSiltaPCommandEthernetSetupWrite::BuildRequest(const DeviceInstruction& in) {
    const uint8_t* on = RecordOf<const uint8_t>(in.source);
    if (!on || !BuildFixedWrite(in, 0x06, 6, kSettingsWriteReply)) return false;
    // Any nonzero value sets bit 1 alone, so a stored 1 is sent as 2 and the read's 0x02 mask
    // turns it back into 1.
    RequestBytes()[4] = *on ? 2 : 0;
    return true;
}

// ---- 22, 23 audio input map, bytes 4..27.

bool CSiltaPCommandAudioInputMapRead::BuildRequest(const DeviceInstruction& in) {
    return BuildFixedRead(in, 0xE4, 29);
}

bool CSiltaPCommandAudioInputMapRead::DecodeReply(const DeviceTarget& target) {
    CSiltaAudioInputMap* out = RecordOf<CSiltaAudioInputMap>(target);
    if (!out) return false;
    for (size_t i = 0; i < out->entries.size(); ++i) out->entries[i] = ReplyByte(4 + i);
    return true;
}

bool CSiltaPCommandAudioInputMapWrite::BuildRequest(const DeviceInstruction& in) {
    const CSiltaAudioInputMap* map = RecordOf<const CSiltaAudioInputMap>(in.source);
    if (!map || !BuildFixedWrite(in, 0x64, 29, kSettingsWriteReply)) return false;
    // Entries go out unchanged. They must end at byte 27, because byte 28 of the 29-byte frame is
    // the checksum's.
    std::copy(map->entries.begin(), map->entries.end(), RequestBytes() + 4);
    return true;
}

// ---- 37, 38 system setup, bytes 4..19.

bool CSiltaPCommandSystemSetupRead::BuildRequest(const DeviceInstruction& in) {
    return BuildFixedRead(in, 0xE0, 21);
}

bool CSiltaPCommandSystemSetupRead::DecodeReply(const DeviceTarget& target) {
    CSiltaSystemSetup* out = RecordOf<CSiltaSystemSetup>(target);
    if (!out) return false;
    // The codec wants the full block, so the bytes are gathered into a zeroed array first;
    // whatever a short reply lacks stays 0.
    std::array<uint8_t, kSystemSetupDataBytes> data{};
    for (size_t i = 0; i < data.size(); ++i) data[i] = ReplyByte(4 + i);
    DecodeSystemSetup(data, *out);
    return true;
}

bool CSiltaPCommandSystemSetupWrite::BuildRequest(const DeviceInstruction& in) {
    const CSiltaSystemSetup* setup = RecordOf<const CSiltaSystemSetup>(in.source);
    if (!setup || !BuildFixedWrite(in, 0x60, 21, kSettingsWriteReply)) return false;
    // The span's fixed size must equal its run-time count, hence the same constant twice. Data
    // fills bytes 4..19 and leaves byte 20 for the checksum.
    EncodeSystemSetup(*setup, std::span<uint8_t, kSystemSetupDataBytes>(RequestBytes() + 4, kSystemSetupDataBytes));
    return true;
}

// ---- 39, 40 audio input distribution, byte 4.

bool CSiltaPCommandAudioInputDistributionRead::BuildRequest(const DeviceInstruction& in) {
    return BuildFixedRead(in, 0xA4, 7);
}

bool CSiltaPCommandAudioInputDistributionRead::DecodeReply(const DeviceTarget& target) {
    uint8_t* out = RecordOf<uint8_t>(target);
    if (!out) return false;
    *out = ReplyByte(4);
    return true;
}

bool CSiltaPCommandAudioInputDistributionWrite::BuildRequest(const DeviceInstruction& in) {
    const uint8_t* value = RecordOf<const uint8_t>(in.source);
    if (!value || !BuildFixedWrite(in, 0x24, 7, kSettingsWriteReply)) return false;
    // Byte 5 is not set here and goes out as the 0 that AllocateRequest left.
    RequestBytes()[4] = *value;
    return true;
}

// ---- 41 health: links 1 and 2 at 4..15, the first reading bytes at 28..35.

bool CSiltaPCommandHealthRead::BuildRequest(const DeviceInstruction& in) {
    return BuildFixedRead(in, 0xF9, 53);
}

bool CSiltaPCommandHealthRead::DecodeReply(const DeviceTarget& target) {
    CSiltaHealth* out = RecordOf<CSiltaHealth>(target);
    if (!out) return false;
    for (size_t link = 0; link < 2; ++link) {
        // Each link takes six bytes: link 0 starts at 4, link 1 at 10. For link 1 the transmit
        // power is then at 11 and 12, the receive power at 13 and 14, and the partner at 15.
        const size_t at = 4 + 6 * link;
        CSiltaHealthLink& l = out->links[link];
        l.transceiver = ReplyByte(at);
        l.txPower = PowerFromDevice(ReplyByte(at + 1), ReplyByte(at + 2));
        l.rxPower = PowerFromDevice(ReplyByte(at + 3), ReplyByte(at + 4));
        l.partner = DecodeDeviceId(ReplyByte(at + 5));
    }
    // A 32-bit and a 16-bit value as stored, then one byte: reading bytes 0..6.
    for (size_t i = 0; i < 6; ++i) out->readings[i] = ReplyByte(28 + i);
    // The last reading sits at byte 35, not directly after the six copied from 28..33; byte 34 is
    // not stored.
    out->readings[6] = ReplyByte(35);
    return true;
}

// ---- 44, 45 Ethernet IP setup: mode 5, address 6..9, mask 10..13, MAC 14..19.

bool CSiltaPCommandEthernetIPSetupRead::BuildRequest(const DeviceInstruction& in) {
    // This is the overload with a data byte: 1 goes into request byte 4, and 31 is the reply
    // length.
    return BuildFixedRead(in, 0x8F, 1, 31);
}

bool CSiltaPCommandEthernetIPSetupRead::DecodeReply(const DeviceTarget& target) {
    CSiltaEthernetSetup* out = RecordOf<CSiltaEthernetSetup>(target);
    if (!out) return false;
    // Only the low two bits are the mode; the write sets bits above them, which must not come back
    // into the record.
    out->mode = ReplyByte(5) & 0x03;
    for (size_t i = 0; i < 4; ++i) out->address[i] = ReplyByte(6 + i);
    for (size_t i = 0; i < 4; ++i) out->mask[i] = ReplyByte(10 + i);
    for (size_t i = 0; i < 6; ++i) out->mac[i] = ReplyByte(14 + i);
    return true;
}

bool CSiltaPCommandEthernetIPSetupWrite::BuildRequest(const DeviceInstruction& in) {
    // The device takes its new ID (the record's) and its parent's from this write.
    const CSiltaLocalSettings* s = RecordOf<const CSiltaLocalSettings>(in.source);
    if (!s) return false;
    // The new ID is encoded without the extra address bits because it is sent as data. An ID that
    // cannot be encoded stops the write before a frame exists.
    const std::optional<uint8_t> newId = EncodeDeviceAddress(s->id, false, false);
    // The frame is addressed to in.deviceId, the ID the device answers to now; the record's ID
    // appears only in byte 20.
    if (!newId || !BuildFixedWrite(in, 0x0F, 23, 6)) return false;
    uint8_t* b = RequestBytes();
    const CSiltaEthernetSetup& e = s->ethernetSetup;
    b[4] = 0;
    // The five upper bits are forced on, so mode 1 is sent as 0xF9.
    b[5] = uint8_t(e.mode | 0xF8);
    std::copy(e.address.begin(), e.address.end(), b + 6);
    std::copy(e.mask.begin(), e.mask.end(), b + 10);
    std::copy(e.mac.begin(), e.mac.end(), b + 14);
    b[20] = *newId;
    b[21] = EncodeIdPlusOne(s->parentId);
    return true;
}

// ---- 49, 50 clock setup: extra flag 4, source 5, reference 6, standard 7, phase 8..11
// (high byte first), SRC mask 12.

bool CSiltaPCommandClockSetupRead::BuildRequest(const DeviceInstruction& in) {
    // With param2 at 1 the request carries 1 and the reply is one byte longer, which makes room
    // for the SRC mask at byte 12.
    const bool extra = in.param2 == 1;
    return BuildFixedRead(in, 0x89, extra ? 1 : 0, extra ? 14 : 13);
}

bool CSiltaPCommandClockSetupRead::DecodeReply(const DeviceTarget& target) {
    CSiltaLocalSettings* out = RecordOf<CSiltaLocalSettings>(target);
    if (!out) return false;
    const uint8_t flags = ReplyByte(5);
    out->clockSource = DecodeClockReference(ReplyByte(6));
    // Bit 3 is the master priority and bit 7 the termination: flags of 0x88 set both. The clock
    // source is taken from byte 6, not from this byte.
    out->masterPriority = (flags >> 3) & 1;
    out->termination = (flags >> 7) & 1;
    out->clockOutput.kind = DecodeVideoStandard(ReplyByte(7));
    // Each byte is widened before its shift so a high byte of 0x80 or more cannot overflow a
    // signed int. Bytes 00 01 02 03 give 0x00010203.
    const uint32_t phase = uint32_t(ReplyByte(8)) << 24 | uint32_t(ReplyByte(9)) << 16 |
                           uint32_t(ReplyByte(10)) << 8 | ReplyByte(11);
    // The conversion depends on the video standard, so kind has to be set before this line. The
    // unit is then fixed at 1 to go with the converted phase.
    out->clockOutput.phase = DeviceUnitsToLines(phase, out->clockOutput.kind);
    out->clockOutput.unit = 1;
    // In the 13-byte form byte 12 is the checksum, so the mask is taken only when the device flags
    // the extra byte and the frame is long enough. Otherwise srcMask keeps its old value.
    if (ReplyByte(4) == 1 && ReplyFrame().size() >= 14) out->srcMask = ReplyByte(12);
    return true;
}

bool CSiltaPCommandClockSetupWrite::BuildRequest(const DeviceInstruction& in) {
    const CSiltaLocalSettings* s = RecordOf<const CSiltaLocalSettings>(in.source);
    const bool extra = in.param2 == 1;
    // The length must agree with the flag in byte 4: 14 bytes with the SRC mask, 13 without.
    if (!s || !BuildFixedWrite(in, 0x09, extra ? 14 : 13, 6, ClockSelector(in.param1))) return false;
    uint8_t* b = RequestBytes();
    b[4] = extra ? 1 : 0;
    // The clock source feeds both this byte, together with the two flags, and the reference in
    // byte 6, so the two always come from one record.
    b[5] = EncodeClockSourceByte(ClockSourceOf(*s));
    b[6] = EncodeClockReference(s->clockSource);
    b[7] = EncodeVideoStandard(s->clockOutput.kind);
    // The phase is converted from whatever unit the record holds, then sent high byte first, as
    // the read expects it.
    const uint32_t phase = OffsetToDeviceUnits(s->clockOutput.unit, s->clockOutput.kind, s->clockOutput.phase);
    b[8] = uint8_t(phase >> 24);
    b[9] = uint8_t(phase >> 16);
    b[10] = uint8_t(phase >> 8);
    b[11] = uint8_t(phase);
    // Without the extra byte, position 12 belongs to the checksum and must stay untouched.
    if (extra) b[12] = s->srcMask;
    return true;
}

}  // namespace silta
