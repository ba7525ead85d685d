/*
 * Turns hex text into bytes and back, copies bytes into a data buffer, and tries a reader on each
 * truncated copy of a message. The truncation sweep makes a new buffer for each length, so one
 * read cannot disturb the next.
 */
#include "tests/support/bytes.h"

#include <cctype>
#include <stdexcept>

namespace silta::test {

std::vector<uint8_t> Hex(std::string_view text) {
    std::vector<uint8_t> out;
    int high = -1;
    for (char c : text) {
        // Drops whatever is not a hex digit, so "0x1" leaves the digits 0 and 1 and gives the
        // single byte 01.
        if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
        const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(uint8_t(high << 4 | v));
            high = -1;
        }
    }
    if (high >= 0) throw std::invalid_argument("odd number of hex digits");
    return out;
}

std::string ToHex(std::span<const uint8_t> bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) out += ' ';
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

CSiltaDataBuffer BufferOf(std::span<const uint8_t> bytes) {
    CSiltaDataBuffer b;
    // An empty span skips Allocate and goes on with the default buffer, as the sweep does at n =
    // 0.
    if (!bytes.empty() && !b.Allocate(uint32_t(bytes.size()))) throw std::bad_alloc();
    if (!b.WriteBytes(bytes)) throw std::bad_alloc();
    return b;
}

std::vector<size_t> PrefixesAccepted(std::span<const uint8_t> full,
                                     const std::function<bool(CSiltaDataBuffer&)>& read) {
    std::vector<size_t> accepted;
    for (size_t n = 0; n < full.size(); ++n) {
        CSiltaDataBuffer b = BufferOf(full.first(n));
        if (read(b)) accepted.push_back(n);
    }
    return accepted;
}

}  // namespace silta::test
