/*
 * Builds and decodes the short instructions that find out which devices are present and set their
 * ID or mode. Only the signature read is addressed to the device named in the instruction; the
 * status and ID instructions go to the fixed port address, and the mode write has no address at
 * all. Each builder also fixes the reply length to expect, which the decoders rely on when they
 * pick bytes by position.
 */
#include "server/devicelink/instructions/instructions_identity.h"

#include <algorithm>

#include "server/devicelink/codecs/codec_address.h"
#include "server/devicelink/codecs/codec_settings.h"
#include "server/devicelink/codecs/codec_types.h"

namespace silta {
namespace {

constexpr uint32_t kFixedRequest = 5;
constexpr uint8_t kSignatureFull = 16;
constexpr uint8_t kSignatureShort = 14;  // product byte only

}  // namespace

bool CSiltaPCommandDeviceSignatureRead::BuildRequest(const DeviceInstruction& in) {
    if (!AllocateRequest(kFixedRequest, 0xF0) || !SetAddress(in.deviceId)) return false;
    if (!ExpectReply(kSignatureFull)) return false;
    // Both lengths must be announced before the transfer, since DecodeReply handles either form.
    reply_.SetAlternativeLength(kSignatureShort);
    return true;
}

bool CSiltaPCommandDeviceSignatureRead::DecodeReply(const DeviceTarget& target) {
    DeviceSignature* out = RecordOf<DeviceSignature>(target);
    if (!out) return false;
    size_t at = 4;
    // Byte 0 holds the frame length less one, so 15 marks the full form. The short form lacks two
    // type bytes, which are passed on as 255, and what follows starts at byte 5 instead of 7.
    if (ReplyByte(0) == kSignatureFull - 1) {
        out->type = DecodeSignatureType(ReplyByte(4), ReplyByte(5), ReplyByte(6));
        at = 7;
    } else {
        out->type = DecodeSignatureType(ReplyByte(4), 255, 255);
        at = 5;
    }
    for (uint8_t& b : out->extra) b = ReplyByte(at++);
    // After the loop, at stands just past the extra bytes, so this works for both forms.
    out->connectionPoint = {ReplyByte(at), ReplyByte(at + 1), ReplyByte(at + 2), ReplyByte(at + 3)};
    return true;
}

bool CSiltaPCommandStatusRead::BuildRequest(const DeviceInstruction&) {
    if (!AllocateRequest(kFixedRequest, 0xF1)) return false;
    RequestBytes()[3] = kPortDeviceAddress;
    return ExpectReply(11);
}

bool CSiltaPCommandStatusRead::DecodeReply(const DeviceTarget& target) {
    DeviceStatusMasks* out = RecordOf<DeviceStatusMasks>(target);
    if (!out) return false;
    for (size_t n = 0; n < kRingSlots; ++n) {
        // Slot 10 is bit 2 (0x04) of byte 5 in the first mask and of byte 8 in the second. The
        // masks start three bytes apart, which leaves room for 24 slots.
        const uint8_t bit = uint8_t(1u << (n % 8));
        out->first[n] = ReplyByte(4 + n / 8) & bit;
        out->second[n] = ReplyByte(7 + n / 8) & bit;
    }
    return true;
}

bool CSiltaPCommandDeviceIDRead::BuildRequest(const DeviceInstruction&) {
    if (!AllocateRequest(kFixedRequest, 0x80)) return false;
    RequestBytes()[3] = kPortDeviceAddress;
    return ExpectReply(6);
}

bool CSiltaPCommandDeviceIDRead::DecodeReply(const DeviceTarget& target) {
    uint8_t* out = RecordOf<uint8_t>(target);
    if (!out) return false;
    *out = DecodeDeviceId(ReplyByte(4));
    return true;
}

bool CSiltaPCommandDeviceIDWrite::BuildRequest(const DeviceInstruction& in) {
    // The new ID goes as a plain address byte, guarded by its complement and a pattern.
    const std::optional<uint8_t> id = EncodeDeviceAddress(in.deviceId, false, false);
    if (!id || !AllocateRequest(9, 0x00)) return false;
    uint8_t* b = RequestBytes();
    // The frame goes to the device on the port; the new ID is data, not the destination.
    b[3] = kPortDeviceAddress;
    b[4] = *id;
    // An address byte of 0x05 gives 0xFA; the cast drops the upper bits that ~ sets after
    // promotion to int.
    b[5] = uint8_t(~*id);
    b[6] = 0x55;
    b[7] = 0xAA;
    return ExpectReply(5);
}

bool CSiltaPCommandSpecialModeWrite::BuildRequest(const DeviceInstruction& in) {
    // No address byte: byte 3 is the checksum. Mode 0 with the flag goes in the
    // complement form, which a device in console emulation listens for on RS232.
    if (!AllocateRequest(4, 0x01, DecodeConnectionIndex(in.deviceId))) return false;
    checksumForm_ = (in.deviceId == 0 && in.param2 == 1) ? ChecksumForm::Complement : ChecksumForm::Sum;
    return ExpectReply(3);
}

}  // namespace silta
