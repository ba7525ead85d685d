#pragma once
// The device frame: byte 0 the index of the checksum (frame length - 1), byte 1 the
// instruction code (bit 7 set for reads), byte 2 the selector, byte 3 the address byte,
// data, and the checksum last. Replies have the same layout.

#include <cstdint>
#include <optional>
#include <span>

#include "model/wire/buffer.h"

namespace silta {

inline constexpr uint32_t kMaxDeviceFrame = 256;

// Sum: the low byte of the sum of bytes 0..N-2. Complement: the one's complement of the
// low byte of the sum of bytes 1..N-2 (only the special-mode write on RS232 uses it).
enum class ChecksumForm : uint8_t { Sum = 0, Complement = 1 };

// The checksum of a frame whose byte 0 names its checksum index. None when the frame is
// empty or its byte 0 points at or beyond its end.
std::optional<uint8_t> FrameChecksum(std::span<const uint8_t> frame, ChecksumForm form);

// Stores the checksum at the index byte 0 names; false when that index is outside the
// request (nothing is written then).
[[nodiscard]] bool SealRequest(CSiltaBuffer& request, ChecksumForm form);

// What a reply must satisfy to be taken, on every port:
//  - the bytes received number the reply's capacity or its size (the alternative length);
//  - byte 0 is not 0 and byte 0 + 1 equals the number received, so the checksum index
//    and every count read from byte 0 stay inside what arrived;
//  - the checksum, in the request's form, equals the byte at that index;
//  - when `echo` is given (USB), byte 1 equals it.
// A port whose transport pads replies (USB reports) cuts them to byte 0 + 1 first.
enum class ReplyCheck : uint8_t {
    Accepted,
    WrongLength,    // fits neither the capacity nor the size
    ZeroLength,     // byte 0 is 0
    LengthMismatch, // byte 0 + 1 is not the number of bytes received
    WrongChecksum,
    WrongEcho,
};
ReplyCheck CheckReply(std::span<const uint8_t> received, const CSiltaBuffer& reply, ChecksumForm form,
                      std::optional<uint8_t> echo = std::nullopt);

}  // namespace silta
