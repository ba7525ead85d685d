#pragma once
// A bounded reader over the bytes of a legacy configuration archive: little-endian
// scalars and the archive's string form. Every read checks what remains first; the first
// read that runs past the end marks the archive as ended, and every later read fails too.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace silta {

class CSiltaLegacyArchive {
public:
    explicit CSiltaLegacyArchive(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] bool ReadByte(uint8_t& value);
    [[nodiscard]] bool ReadWord(uint16_t& value);
    [[nodiscard]] bool ReadInt(int32_t& value);
    [[nodiscard]] bool ReadDword(uint32_t& value);
    // Reads and drops n 32-bit values.
    [[nodiscard]] bool SkipInts(size_t n);
    // A string: a length of 1, 3 or 7 bytes (0xFF, then 0xFFFF, escape to the next width),
    // preceded by 0xFF 0xFE 0xFF for UTF-16 text, whose length counts units; 8-bit text is
    // widened from Windows-1252. The text ends at its first zero unit, as the system's
    // strings did when used.
    [[nodiscard]] bool ReadString(std::u16string& value);
    // A string the network carries as a name: refused, and remembered, when longer than
    // a wire string holds (65,534 units).
    [[nodiscard]] bool ReadName(std::u16string& value);

    // A read ran past the end of the bytes.
    bool Ended() const { return ended_; }
    // A name was too long for the network.
    bool NameTooLong() const { return nameTooLong_; }
    size_t Remaining() const { return bytes_.size() - pos_; }

private:
    [[nodiscard]] bool Take(size_t n, std::span<const uint8_t>& out);
    [[nodiscard]] bool ReadLength(uint8_t first, uint32_t& length);

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    bool ended_ = false;
    bool nameTooLong_ = false;
};

}  // namespace silta
