/*
 * Builds the frames shared by the instructions and gives bounded access to their replies. A frame
 * holds its length less one, code, selector and address in bytes 0..3, then data, then a checksum
 * that is not filled here. The builders chain AllocateRequest, SetAddress and ExpectReply, in that
 * order, and stop at the first failure; callers fill data only after success.
 */
#include "server/devicelink/instructions/p_command.h"

#include <algorithm>
#include <cstring>

#include "server/devicelink/codecs/codec_address.h"

namespace silta {
namespace {

// A channel-block reply or write around its items: bytes 0..5 and the checksum; the
// items start at byte 6 (where a read request carries n instead).
constexpr uint16_t kBlockHeaderBytes = 7;

// A flag ORed into the first channel's high byte leaves room for channels below it only.
bool FirstChannelFits(uint16_t first, uint8_t highBits) {
    // The and with the negative isolates the lowest flag bit: for 0xC0 that is 0x40, so first
    // channels up to 0x3FFF fit. Higher ones would mix with the flag.
    return highBits == 0 || (first >> 8) < (highBits & -highBits);
}

}  // namespace

bool CSiltaPCommand::DecodeReply(const DeviceTarget&) { return true; }

bool CSiltaPCommand::AllocateRequest(uint32_t length, uint8_t code, uint8_t selector) {
    // Bytes 0..2 are written below, so three is the minimum.
    if (length < 3 || length > kMaxDeviceFrame) return false;
    if (!Allocate(length)) return false;
    std::memset(Data(), 0, length);
    // Byte 0 leaves itself out of the count: a 5-byte request stores 4.
    Data()[0] = uint8_t(length - 1);
    Data()[1] = code;
    Data()[2] = selector;
    return true;
}

bool CSiltaPCommand::SetAddress(uint8_t deviceId, bool withBit) {
    const std::optional<uint8_t> address = EncodeDeviceAddress(deviceId, withBit, internalCommunication_);
    // Needs AllocateRequest first, with a frame long enough to have a byte 3.
    if (!address || Capacity() < 4) return false;
    Data()[3] = *address;
    return true;
}

bool CSiltaPCommand::ExpectReply(uint32_t length) {
    if (length < 2 || length > kMaxDeviceFrame) return false;
    if (!reply_.Allocate(length)) return false;
    std::memset(reply_.Data(), 0, length);
    return true;
}

bool CSiltaPCommand::BuildFixedRead(const DeviceInstruction& in, uint8_t code, uint32_t replyLength) {
    return AllocateRequest(5, code) && SetAddress(in.deviceId) && ExpectReply(replyLength);
}

bool CSiltaPCommand::BuildFixedRead(const DeviceInstruction& in, uint8_t code, uint8_t data,
                                    uint32_t replyLength) {
    if (!AllocateRequest(6, code) || !SetAddress(in.deviceId)) return false;
    RequestBytes()[4] = data;
    return ExpectReply(replyLength);
}

bool CSiltaPCommand::BuildFixedWrite(const DeviceInstruction& in, uint8_t code, uint32_t length,
                                     uint32_t replyLength, uint8_t selector) {
    return AllocateRequest(length, code, selector) && SetAddress(in.deviceId) && ExpectReply(replyLength);
}

std::span<const uint8_t> CSiltaPCommand::ReplyFrame() const {
    const uint32_t capacity = reply_.Capacity();
    if (capacity == 0) return {};
    // The device's own length byte is capped by the buffer: a claimed 200 in a 21-byte buffer
    // yields 21.
    const uint32_t length = std::min<uint32_t>(uint32_t(reply_.Data()[0]) + 1, capacity);
    return {reply_.Data(), length};
}

uint8_t CSiltaPCommand::ReplyByte(size_t i) const {
    const std::span<const uint8_t> frame = ReplyFrame();
    return i < frame.size() ? frame[i] : uint8_t(0);
}

bool CSiltaPCommand::BuildBlockRead(const DeviceInstruction& in, uint8_t code, uint32_t itemWidth,
                                    uint8_t highBits) {
    // For 24 items of width 2 this is 55 bytes. The request itself stays at 8, carrying the count
    // in byte 6.
    const uint32_t replyLength = uint32_t(in.count) * itemWidth + kBlockHeaderBytes;
    if (replyLength > kMaxDeviceFrame) return false;
    if (!FirstChannelFits(in.firstChannel, highBits)) return false;
    if (!AllocateRequest(8, code) || !SetAddress(in.deviceId)) return false;
    uint8_t* b = RequestBytes();
    b[4] = uint8_t((in.firstChannel >> 8) | highBits);
    b[5] = uint8_t(in.firstChannel);
    b[6] = in.count;
    // Kept so ReplyItemCount can cap what the device returns.
    blockCount_ = in.count;
    return ExpectReply(replyLength);
}

bool CSiltaPCommand::BuildBlockWrite(const DeviceInstruction& in, uint8_t code, uint32_t itemWidth,
                                     uint8_t highBits) {
    const uint32_t length = uint32_t(in.count) * itemWidth + kBlockHeaderBytes;
    if (length > kMaxDeviceFrame) return false;
    if (!FirstChannelFits(in.firstChannel, highBits)) return false;
    if (!AllocateRequest(length, code) || !SetAddress(in.deviceId)) return false;
    uint8_t* b = RequestBytes();
    // Channel 300 (0x012C) is split into 0x01 and 0x2C, with the flags added to the first.
    b[4] = uint8_t((in.firstChannel >> 8) | highBits);
    b[5] = uint8_t(in.firstChannel);
    blockCount_ = in.count;
    return ExpectReply(8);
}

size_t CSiltaPCommand::ReplyItemCount(uint32_t itemWidth) const {
    const size_t length = ReplyFrame().size();
    if (length < kBlockHeaderBytes || itemWidth == 0) return 0;
    // A 55-byte reply at width 2 gives (55 - 7) / 2 = 24 items; division drops a partial last
    // item.
    return std::min<size_t>((length - kBlockHeaderBytes) / itemWidth, blockCount_);
}

}  // namespace silta
