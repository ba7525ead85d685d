/*
 * Decodes little-endian scalars and length-prefixed strings from a byte span, advancing one shared
 * position. Bytes are consumed through Take alone, which moves the position only on success, so a
 * scalar read that fails leaves its output untouched. Callers must stop at the first false and
 * then ask Ended() or NameTooLong() for the reason.
 */
#include "client/core/document/legacy_archive.h"

#include "client/core/document/legacy_code_page.h"
#include "model/wire/buffer.h"

namespace silta {
namespace {

constexpr uint16_t kUnicodeMarker = 0xFFFE;

void CutAtZero(std::u16string& text) {
    const size_t zero = text.find(u'\0');
    if (zero != std::u16string::npos) text.resize(zero);
}

}  // namespace

bool CSiltaLegacyArchive::Take(size_t n, std::span<const uint8_t>& out) {
    if (ended_ || n > Remaining()) {
        ended_ = true;
        return false;
    }
    out = bytes_.subspan(pos_, n);
    pos_ += n;
    return true;
}

bool CSiltaLegacyArchive::ReadByte(uint8_t& value) {
    std::span<const uint8_t> b;
    if (!Take(1, b)) return false;
    value = b[0];
    return true;
}

bool CSiltaLegacyArchive::ReadWord(uint16_t& value) {
    std::span<const uint8_t> b;
    if (!Take(2, b)) return false;
    value = uint16_t(b[0] | b[1] << 8);
    return true;
}

bool CSiltaLegacyArchive::ReadDword(uint32_t& value) {
    std::span<const uint8_t> b;
    if (!Take(4, b)) return false;
    value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

bool CSiltaLegacyArchive::ReadInt(int32_t& value) {
    uint32_t raw = 0;
    if (!ReadDword(raw)) return false;
    value = int32_t(raw);
    return true;
}

bool CSiltaLegacyArchive::SkipInts(size_t n) {
    std::span<const uint8_t> b;
    // Dividing what remains keeps a huge n from wrapping n * 4 to a small size. With 10 bytes
    // left, n = 2 passes and n = 3 ends the archive.
    if (n > Remaining() / 4) {
        ended_ = true;
        return false;
    }
    return Take(n * 4, b);
}

// The width after a first byte of 0xFF: a word, and after a word of 0xFFFF a dword.
bool CSiltaLegacyArchive::ReadLength(uint8_t first, uint32_t& length) {
    if (first < 0xFF) {
        length = first;
        return true;
    }
    uint16_t word = 0;
    if (!ReadWord(word)) return false;
    if (word < 0xFFFF) {
        length = word;
        return true;
    }
    return ReadDword(length);
}

bool CSiltaLegacyArchive::ReadString(std::u16string& value) {
    uint8_t first = 0;
    if (!ReadByte(first)) return false;
    bool wide = false;
    uint32_t length = first;
    if (first == 0xFF) {
        uint16_t word = 0;
        if (!ReadWord(word)) return false;
        // The bytes FF FE FF arrive as first byte 0xFF and word 0xFFFE, so the marker is tested
        // before the word counts as a length; a fresh length then follows. In 8-bit text, 05 means
        // 5 and FF 2C 01 means 300.
        if (word == kUnicodeMarker) {
            wide = true;
            if (!ReadByte(first) || !ReadLength(first, length)) return false;
        } else if (word < 0xFFFF) {
            length = word;
        } else if (!ReadDword(length)) {
            return false;
        }
    }
    const size_t unit = wide ? 2 : 1;
    // Checked before the resize below, so a corrupt length cannot force a huge allocation.
    if (length > Remaining() / unit) {
        ended_ = true;
        return false;
    }
    std::span<const uint8_t> b;
    if (!Take(size_t(length) * unit, b)) return false;
    std::u16string text;
    if (wide) {
        text.resize(length);
        for (size_t i = 0; i < length; ++i) text[i] = char16_t(b[2 * i] | b[2 * i + 1] << 8);
    } else {
        text = WidenWindows1252(b);
    }
    // Cut only after the whole declared length is consumed, so the next read starts at the next
    // field.
    CutAtZero(text);
    value = std::move(text);
    return true;
}

bool CSiltaLegacyArchive::ReadName(std::u16string& value) {
    if (!ReadString(value)) return false;
    if (value.size() <= CSiltaDataBuffer::kMaxStringUnits) return true;
    // ended_ stays false here, which lets the caller report a long name apart from a short file.
    nameTooLong_ = true;
    return false;
}

}  // namespace silta
