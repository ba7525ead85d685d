#pragma once
// The base of every device instruction: the request frame (the buffer itself), the
// checksum form and the reply buffer, whose capacity is the expected reply length and
// whose size the alternative accepted length. An instruction lives for one exchange.

#include <cstdint>
#include <span>

#include "model/wire/buffer.h"
#include "server/devicelink/instructions/device_frame.h"
#include "server/devicelink/instructions/device_instruction.h"

namespace silta {

// The reply of one exchange; the alternative length is set after the allocation.
class CSiltaDeviceReply : public CSiltaBuffer {
public:
    // Lowers the accepted alternative length (not above the capacity).
    void SetAlternativeLength(uint32_t n) {
        if (n <= capacity_) size_ = n;
    }
};

class CSiltaPCommand : public CSiltaBuffer {
public:
    CSiltaPCommand() = default;
    ~CSiltaPCommand() override = default;

    // Builds the request frame from the instruction (the checksum is left to the port)
    // and sizes the reply. False when the instruction cannot be framed: a failed
    // allocation, a device ID that names no device, a missing or short record, a channel
    // block that would not fit a frame.
    [[nodiscard]] virtual bool BuildRequest(const DeviceInstruction& instruction) = 0;
    // Turns the accepted reply into the target; false when the target is not the record
    // the instruction fills. Writes keep this base, which looks at nothing.
    [[nodiscard]] virtual bool DecodeReply(const DeviceTarget& target);

    ChecksumForm GetChecksumForm() const { return checksumForm_; }
    CSiltaBuffer& Request() { return *this; }
    const CSiltaBuffer& Request() const { return *this; }
    CSiltaBuffer& Reply() { return reply_; }
    const CSiltaBuffer& Reply() const { return reply_; }

    // The InternalCommunication option for the address byte; set before BuildRequest.
    void SetInternalCommunication(bool on) { internalCommunication_ = on; }

protected:
    // A zeroed request of `length` bytes (at most one frame) with bytes 0..2 filled.
    [[nodiscard]] bool AllocateRequest(uint32_t length, uint8_t code, uint8_t selector = 0);
    // Byte 3 from the device ID; false for an ID that names no device (24..254).
    [[nodiscard]] bool SetAddress(uint8_t deviceId, bool withBit = true);
    [[nodiscard]] bool ExpectReply(uint32_t length);
    // The request frame; allocated by AllocateRequest before any use.
    uint8_t* RequestBytes() { return bytes_.get(); }

    // The accepted reply, byte 0 to the checksum (empty before a reply came).
    std::span<const uint8_t> ReplyFrame() const;
    // Reply byte i (0 beyond the reply).
    uint8_t ReplyByte(size_t i) const;

    // A read of the addressed device with no data (5 bytes), or with one data byte.
    [[nodiscard]] bool BuildFixedRead(const DeviceInstruction& in, uint8_t code, uint32_t replyLength);
    [[nodiscard]] bool BuildFixedRead(const DeviceInstruction& in, uint8_t code, uint8_t data,
                                      uint32_t replyLength);
    // A write of `length` bytes to the addressed device; the data is the caller's to fill.
    [[nodiscard]] bool BuildFixedWrite(const DeviceInstruction& in, uint8_t code, uint32_t length,
                                       uint32_t replyLength, uint8_t selector = 0);

    // Channel blocks: the frame carries the first channel high byte first; the items
    // start at byte 6 and number at most n. `highBits` is ORed into the high byte.
    [[nodiscard]] bool BuildBlockRead(const DeviceInstruction& in, uint8_t code, uint32_t itemWidth,
                                      uint8_t highBits = 0);
    [[nodiscard]] bool BuildBlockWrite(const DeviceInstruction& in, uint8_t code, uint32_t itemWidth,
                                       uint8_t highBits = 0);
    // The reply's items: (byte 0 - 6) / width, never more than the instruction's n.
    size_t ReplyItemCount(uint32_t itemWidth) const;
    uint8_t BlockCount() const { return blockCount_; }

    ChecksumForm checksumForm_ = ChecksumForm::Sum;
    bool internalCommunication_ = false;
    CSiltaDeviceReply reply_;

private:
    uint8_t blockCount_ = 0;
};

}  // namespace silta
