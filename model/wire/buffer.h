#pragma once
// Growable byte buffers with the little-endian scalar and string encodings that every
// record of the system crosses a process boundary in.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace silta {

// A block of bytes with an owner-defined size. Allocate drops the contents unless the
// capacity is unchanged.
class CSiltaBuffer {
public:
    CSiltaBuffer() = default;
    CSiltaBuffer(const CSiltaBuffer& other);
    CSiltaBuffer& operator=(const CSiltaBuffer& other);
    CSiltaBuffer(CSiltaBuffer&& other) noexcept;
    CSiltaBuffer& operator=(CSiltaBuffer&& other) noexcept;
    virtual ~CSiltaBuffer() = default;

    [[nodiscard]] virtual bool Allocate(uint32_t n);
    [[nodiscard]] virtual bool Reserve(uint32_t n);

    uint32_t Capacity() const { return capacity_; }
    uint32_t Size() const { return size_; }
    uint8_t* Data() { return capacity_ ? bytes_.get() : nullptr; }
    const uint8_t* Data() const { return capacity_ ? bytes_.get() : nullptr; }

protected:
    // Replaces the block by one of n bytes keeping the first `keep` bytes; false (and an
    // empty block) when the allocation fails.
    [[nodiscard]] bool Reallocate(uint32_t n, uint32_t keep);
    void Free();

    std::unique_ptr<uint8_t[]> bytes_;
    uint32_t capacity_ = 0;
    uint32_t size_ = 0;
};

// A message body: appended to at `Length()` and read sequentially from `ReadPosition()`.
// Writers return false only when the buffer cannot grow (the buffer is then empty);
// readers return false when the bytes they need are not there, moving nothing.
class CSiltaDataBuffer : public CSiltaBuffer {
public:
    CSiltaDataBuffer() = default;
    CSiltaDataBuffer(const CSiltaDataBuffer& other) = default;
    CSiltaDataBuffer& operator=(const CSiltaDataBuffer& other) = default;
    // The buffer moved from is left empty and usable, its length and read position 0.
    CSiltaDataBuffer(CSiltaDataBuffer&& other) noexcept;
    CSiltaDataBuffer& operator=(CSiltaDataBuffer&& other) noexcept;

    [[nodiscard]] bool Allocate(uint32_t n) override;
    [[nodiscard]] bool Reserve(uint32_t n) override;
    [[nodiscard]] bool Grow(uint32_t newCapacity);

    uint32_t Length() const { return length_; }
    uint32_t ReadPosition() const { return readPos_; }
    uint32_t Remaining() const { return length_ - readPos_; }
    // Marks the first n bytes valid (n not above the capacity), as after a receive.
    [[nodiscard]] bool SetLength(uint32_t n);
    // Moves the read position (not beyond the length).
    [[nodiscard]] bool SetReadPosition(uint32_t pos);
    std::span<const uint8_t> Bytes() const { return {Data(), length_}; }

    [[nodiscard]] bool WriteByte(uint8_t b) {
        if (capacity_ - length_ < 1 && !Room(1)) return false;
        bytes_[length_++] = b;
        return true;
    }
    [[nodiscard]] bool WriteWord(uint16_t w) {
        if (capacity_ - length_ < 2 && !Room(2)) return false;
        bytes_[length_++] = uint8_t(w);
        bytes_[length_++] = uint8_t(w >> 8);
        return true;
    }
    [[nodiscard]] bool WriteDword(uint32_t d) {
        if (capacity_ - length_ < 4 && !Room(4)) return false;
        for (int shift = 0; shift < 32; shift += 8) bytes_[length_++] = uint8_t(d >> shift);
        return true;
    }
    [[nodiscard]] bool WriteDouble(double v);
    [[nodiscard]] bool WriteFloat(float v);
    [[nodiscard]] bool WriteBytePair(const uint8_t* p);
    [[nodiscard]] bool WriteByteTriple(const uint8_t* p);
    [[nodiscard]] bool WriteBytes(std::span<const uint8_t> bytes);
    // Appends n bytes (n above 0) for the caller to fill and returns them; null when the
    // buffer cannot grow.
    [[nodiscard]] uint8_t* WriteSpace(uint32_t n) {
        if (capacity_ - length_ < n && !Room(n)) return nullptr;
        uint8_t* out = bytes_.get() + length_;
        length_ += n;
        return out;
    }
    // Refuses a text of 65535 units or more: its count would not fit the 16-bit word.
    [[nodiscard]] bool WriteString(std::u16string_view s);

    [[nodiscard]] bool ReadByte(uint8_t& b) {
        if (readPos_ >= length_) return false;
        b = bytes_[readPos_++];
        return true;
    }
    [[nodiscard]] bool ReadByte(int8_t& b);
    [[nodiscard]] bool ReadWord(uint16_t& w);
    [[nodiscard]] bool ReadWord(int16_t& w);
    [[nodiscard]] bool ReadDword(uint32_t& d);
    [[nodiscard]] bool ReadDword(int32_t& d);
    [[nodiscard]] bool ReadDouble(double& v);
    [[nodiscard]] bool ReadFloat(float& v);
    [[nodiscard]] bool ReadBytePair(uint8_t* p);
    [[nodiscard]] bool ReadByteTriple(uint8_t* p);
    [[nodiscard]] bool ReadBytes(std::span<uint8_t> out);
    // The next n bytes (n above 0), moving past them; null, moving nothing, when fewer
    // remain.
    [[nodiscard]] const uint8_t* ReadSpan(uint32_t n) {
        if (n > Remaining()) return nullptr;
        const uint8_t* in = bytes_.get() + readPos_;
        readPos_ += n;
        return in;
    }
    [[nodiscard]] bool ReadString(std::u16string& s);

    static constexpr uint32_t kMaxStringUnits = 65534;

protected:
    // Makes room for k more bytes; grows geometrically so appending n bytes is O(n).
    [[nodiscard]] bool Room(uint32_t k);

    uint32_t length_ = 0;
    uint32_t readPos_ = 0;
};

// A client/server message under construction: 4-byte length, then the command code.
class CSiltaBufferCommand : public CSiltaDataBuffer {
public:
    static constexpr uint8_t kNoCode = 255;
    explicit CSiltaBufferCommand(uint8_t code = kNoCode);

    // Stores length - 4 in bytes 0..3 when the message has more than its length field;
    // returns what it stored, or the length when it stored nothing.
    uint32_t SetFrameLength();

protected:
    CSiltaBufferCommand(uint32_t headerBytes, uint8_t code);
};

}  // namespace silta
