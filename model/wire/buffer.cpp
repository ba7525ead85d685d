/*
 * Owns a heap block of bytes and builds message buffers on it. Writers ask Room for space, which
 * enlarges the block through Grow and Reallocate, then store at length_ and advance it; readers
 * check Remaining, decode at readPos_ and advance that. readPos_ <= length_ <= capacity_ has to
 * hold throughout, since Remaining and the free-space tests subtract unsigned values. A command
 * starts with a zeroed header, so SetFrameLength belongs last, once the body is complete.
 */
#include "model/wire/buffer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <utility>

namespace silta {

CSiltaBuffer::CSiltaBuffer(const CSiltaBuffer& other) { *this = other; }

CSiltaBuffer& CSiltaBuffer::operator=(const CSiltaBuffer& other) {
    if (this == &other) return *this;
    // The old block goes first, so a copy whose allocation fails leaves this buffer empty rather
    // than holding its former contents.
    Free();
    if (other.capacity_ && Reallocate(other.capacity_, 0)) {
        std::memcpy(bytes_.get(), other.bytes_.get(), other.capacity_);
        size_ = other.size_;
    }
    return *this;
}

CSiltaBuffer::CSiltaBuffer(CSiltaBuffer&& other) noexcept { *this = std::move(other); }

CSiltaBuffer& CSiltaBuffer::operator=(CSiltaBuffer&& other) noexcept {
    if (this == &other) return *this;
    bytes_ = std::move(other.bytes_);
    capacity_ = std::exchange(other.capacity_, 0);
    size_ = std::exchange(other.size_, 0);
    return *this;
}

void CSiltaBuffer::Free() {
    bytes_.reset();
    capacity_ = 0;
    size_ = 0;
}

// The fresh block is filled before the old one is released, because the kept bytes come from it.
// On failure the old block is dropped too, so a caller with its own positions must reset them, as
// Grow does.
bool CSiltaBuffer::Reallocate(uint32_t n, uint32_t keep) {
    std::unique_ptr<uint8_t[]> fresh(new (std::nothrow) uint8_t[n]);
    if (!fresh) {
        Free();
        return false;
    }
    keep = std::min(keep, n);
    if (keep) std::memcpy(fresh.get(), bytes_.get(), keep);
    bytes_ = std::move(fresh);
    capacity_ = n;
    return true;
}

bool CSiltaBuffer::Allocate(uint32_t n) {
    if (n == 0) {
        Free();
        return true;
    }
    if (n == capacity_) return true;
    Free();
    if (!Reallocate(n, 0)) return false;
    size_ = n;
    return true;
}

bool CSiltaBuffer::Reserve(uint32_t n) { return capacity_ >= n || CSiltaBuffer::Allocate(n); }

CSiltaDataBuffer::CSiltaDataBuffer(CSiltaDataBuffer&& other) noexcept { *this = std::move(other); }

CSiltaDataBuffer& CSiltaDataBuffer::operator=(CSiltaDataBuffer&& other) noexcept {
    if (this == &other) return *this;
    // Only the base part is moved here, so other.length_ and other.readPos_ are still intact for
    // the exchanges below.
    CSiltaBuffer::operator=(std::move(other));
    length_ = std::exchange(other.length_, 0);
    readPos_ = std::exchange(other.readPos_, 0);
    return *this;
}

bool CSiltaDataBuffer::Allocate(uint32_t n) {
    length_ = 0;
    readPos_ = 0;
    return CSiltaBuffer::Allocate(n);
}

bool CSiltaDataBuffer::Reserve(uint32_t n) {
    length_ = 0;
    readPos_ = 0;
    return capacity_ >= n || CSiltaBuffer::Allocate(n);
}

bool CSiltaDataBuffer::Grow(uint32_t newCapacity) {
    if (newCapacity == 0) {
        Free();
        length_ = readPos_ = 0;
        return true;
    }
    if (newCapacity == capacity_) return true;
    if (!Reallocate(newCapacity, length_)) {
        length_ = readPos_ = 0;
        return false;
    }
    // A smaller capacity cuts both positions: length 10 and read position 8 both become 6 when
    // newCapacity is 6.
    length_ = std::min(length_, newCapacity);
    readPos_ = std::min(readPos_, length_);
    return true;
}

bool CSiltaDataBuffer::SetLength(uint32_t n) {
    if (n > capacity_) return false;
    length_ = n;
    readPos_ = std::min(readPos_, length_);
    return true;
}

bool CSiltaDataBuffer::SetReadPosition(uint32_t pos) {
    if (pos > length_) return false;
    readPos_ = pos;
    return true;
}

bool CSiltaDataBuffer::Room(uint32_t k) {
    // The sum is 64-bit because length_ + k could wrap in 32 bits and pass the capacity test.
    const uint64_t needed = uint64_t(length_) + k;
    if (needed <= capacity_) return true;
    // Small blocks gain at least 64 bytes and larger ones double: a full block of 5 needing one
    // more byte becomes 69, one of 100 needing 102 becomes 200.
    const uint64_t grown = std::max({needed, uint64_t(capacity_) + 64, uint64_t(capacity_) * 2});
    const uint64_t limit = UINT32_MAX;
    if (needed > limit) {
        (void)Grow(0);
        return false;
    }
    return Grow(uint32_t(std::min(grown, limit)));
}

bool CSiltaDataBuffer::WriteBytes(std::span<const uint8_t> bytes) {
    if (bytes.size() > UINT32_MAX || !Room(uint32_t(bytes.size()))) return false;
    if (!bytes.empty()) std::memcpy(bytes_.get() + length_, bytes.data(), bytes.size());
    length_ += uint32_t(bytes.size());
    return true;
}

bool CSiltaDataBuffer::WriteDouble(double v) {
    const uint64_t bits = std::bit_cast<uint64_t>(v);
    // Low half first, which makes the eight bytes little-endian as a whole: 1.0 ends in F0 3F.
    return WriteDword(uint32_t(bits)) && WriteDword(uint32_t(bits >> 32));
}

bool CSiltaDataBuffer::WriteFloat(float v) { return WriteDword(std::bit_cast<uint32_t>(v)); }

bool CSiltaDataBuffer::WriteBytePair(const uint8_t* p) { return WriteByte(p[0]) && WriteByte(p[1]); }

bool CSiltaDataBuffer::WriteByteTriple(const uint8_t* p) {
    return WriteByte(p[0]) && WriteByte(p[1]) && WriteByte(p[2]);
}

bool CSiltaDataBuffer::WriteString(std::u16string_view s) {
    if (s.size() > kMaxStringUnits) return false;
    // The count includes the closing zero unit: "AB" is stored as 03 00, 41 00, 42 00, 00 00.
    const uint32_t count = uint32_t(s.size()) + 1;
    if (!WriteWord(uint16_t(count)) || !Room(2 * count)) return false;
    uint8_t* out = bytes_.get() + length_;
    if constexpr (std::endian::native == std::endian::little) {
        if (!s.empty()) std::memcpy(out, s.data(), 2 * s.size());
        out += 2 * s.size();
    } else {
        for (char16_t u : s) {
            *out++ = uint8_t(u);
            *out++ = uint8_t(u >> 8);
        }
    }
    *out++ = 0;
    *out++ = 0;
    length_ += 2 * count;
    return true;
}

bool CSiltaDataBuffer::ReadBytes(std::span<uint8_t> out) {
    if (out.size() > Remaining()) return false;
    if (!out.empty()) std::memcpy(out.data(), bytes_.get() + readPos_, out.size());
    readPos_ += uint32_t(out.size());
    return true;
}

bool CSiltaDataBuffer::ReadByte(int8_t& b) {
    uint8_t u;
    if (!ReadByte(u)) return false;
    b = int8_t(u);
    return true;
}

bool CSiltaDataBuffer::ReadWord(uint16_t& w) {
    if (Remaining() < 2) return false;
    const uint8_t* in = bytes_.get() + readPos_;
    w = uint16_t(in[0] | in[1] << 8);
    readPos_ += 2;
    return true;
}

bool CSiltaDataBuffer::ReadWord(int16_t& w) {
    uint16_t u;
    if (!ReadWord(u)) return false;
    w = int16_t(u);
    return true;
}

bool CSiltaDataBuffer::ReadDword(uint32_t& d) {
    if (Remaining() < 4) return false;
    const uint8_t* in = bytes_.get() + readPos_;
    // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would
    // shift into the sign bit.
    d = uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
    readPos_ += 4;
    return true;
}

bool CSiltaDataBuffer::ReadDword(int32_t& d) {
    uint32_t u;
    if (!ReadDword(u)) return false;
    d = int32_t(u);
    return true;
}

bool CSiltaDataBuffer::ReadDouble(double& v) {
    // All eight bytes are checked up front, so neither half can fail and a short buffer leaves the
    // position where it was.
    if (Remaining() < 8) return false;
    uint32_t lo = 0, hi = 0;
    (void)ReadDword(lo);
    (void)ReadDword(hi);
    v = std::bit_cast<double>(uint64_t(hi) << 32 | lo);
    return true;
}

bool CSiltaDataBuffer::ReadFloat(float& v) {
    uint32_t bits;
    if (!ReadDword(bits)) return false;
    v = std::bit_cast<float>(bits);
    return true;
}

bool CSiltaDataBuffer::ReadBytePair(uint8_t* p) { return ReadByte(p[0]) && ReadByte(p[1]); }

bool CSiltaDataBuffer::ReadByteTriple(uint8_t* p) {
    return ReadByte(p[0]) && ReadByte(p[1]) && ReadByte(p[2]);
}

bool CSiltaDataBuffer::ReadString(std::u16string& s) {
    s.clear();
    uint16_t count;
    if (!ReadWord(count)) return false;
    if (uint32_t(count) * 2 > Remaining()) return false;
    const uint8_t* in = bytes_.get() + readPos_;
    // Moves past all counted units, even those after an early zero, so the next field is read from
    // its proper place.
    readPos_ += uint32_t(count) * 2;
    // The text ends at its first zero unit.
    uint32_t units = 0;
    // Four units at a time while none of them is zero.
    for (; units + 4 <= count; units += 4) {
        uint64_t four;
        std::memcpy(&four, in + 2 * size_t(units), 8);
        // Nonzero exactly when one of the four units is 0: 0 - 1 sets its top bit and ~0 keeps it,
        // whereas 0x8000 - 1 clears it. The loop below then finds which unit.
        if ((four - 0x0001000100010001ull) & ~four & 0x8000800080008000ull) break;
    }
    for (; units < count; ++units) {
        uint16_t unit;
        std::memcpy(&unit, in + 2 * size_t(units), 2);
        if (unit == 0) break;
    }
    if constexpr (std::endian::native == std::endian::little) {
        s.resize(units);
        if (units) std::memcpy(s.data(), in, 2 * size_t(units));
    } else {
        s.resize(units);
        for (uint32_t i = 0; i < units; ++i, in += 2) s[i] = char16_t(in[0] | in[1] << 8);
    }
    return true;
}

CSiltaBufferCommand::CSiltaBufferCommand(uint8_t code) : CSiltaBufferCommand(5, code) {}

CSiltaBufferCommand::CSiltaBufferCommand(uint32_t headerBytes, uint8_t code) {
    // When this fails the message stays at length 0, and SetFrameLength then leaves the missing
    // bytes alone.
    if (!CSiltaDataBuffer::Allocate(headerBytes)) return;
    std::memset(bytes_.get(), 0, headerBytes);
    bytes_[4] = code;
    length_ = headerBytes;
}

uint32_t CSiltaBufferCommand::SetFrameLength() {
    if (length_ <= 4) return length_;
    // The length field does not count itself: a message of 6 bytes stores 2, as 02 00 00 00.
    const uint32_t n = length_ - 4;
    bytes_[0] = uint8_t(n);
    bytes_[1] = uint8_t(n >> 8);
    bytes_[2] = uint8_t(n >> 16);
    bytes_[3] = uint8_t(n >> 24);
    return n;
}

}  // namespace silta
