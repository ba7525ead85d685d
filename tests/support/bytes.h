#pragma once
// Test helpers for wire forms: hex fixtures and the truncation sweep.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/wire/buffer.h"

namespace silta::test {

// "03 00 61-00" -> bytes; blanks, dashes and line breaks are ignored.
std::vector<uint8_t> Hex(std::string_view text);
std::string ToHex(std::span<const uint8_t> bytes);

// A data buffer holding exactly these bytes (capacity == length, so an over-read is
// caught by AddressSanitizer).
CSiltaDataBuffer BufferOf(std::span<const uint8_t> bytes);

// What a data buffer holds.
inline std::vector<uint8_t> BytesOf(const CSiltaDataBuffer& b) { return {b.Bytes().begin(), b.Bytes().end()}; }

// Calls `read` on every proper prefix of `full` and returns the prefix lengths for which
// it did not return false. `read` must return the reader's result.
std::vector<size_t> PrefixesAccepted(std::span<const uint8_t> full,
                                     const std::function<bool(CSiltaDataBuffer&)>& read);

}  // namespace silta::test
