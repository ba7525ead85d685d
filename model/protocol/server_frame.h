#pragma once
// The frame every message travels in, both ways: a 4-byte little-endian body length,
// then the body, whose first byte is the command code. Replies add the status byte after
// the code (CSiltaBufferReport); requests and notifications do not (CSiltaBufferCommand).

#include <cstdint>
#include <functional>
#include <span>

#include "model/wire/buffer.h"

namespace silta {

class CSiltaSocket;

inline constexpr uint32_t kFrameLengthBytes = 4;
// The largest body a receiver reads; a larger one ends the connection unread.
inline constexpr uint32_t kMaxFrameBody = 1'649'760;

// 1 to kMaxFrameBody: an empty body has no code byte and also ends the connection.
constexpr bool IsAcceptedBodyLength(uint32_t n) { return n >= 1 && n <= kMaxFrameBody; }

// Fills the span exactly, or fails (closed peer, error, time-out).
using ReceiveExactly = std::function<bool(std::span<uint8_t>)>;

// Reads one frame: exactly 4 bytes, the length, then exactly that many bytes into `body`
// (read position 0, length n). False without reading the body when the length is not
// accepted, and false when the source fails.
[[nodiscard]] bool ReceiveServerFrame(const ReceiveExactly& receive, CSiltaDataBuffer& body);
[[nodiscard]] bool ReceiveServerFrame(CSiltaSocket& socket, CSiltaDataBuffer& body);

// Stores the length of a frame built in a CSiltaBufferCommand or CSiltaBufferReport.
// False when the body would be refused by the peer (over the cap, or empty).
[[nodiscard]] bool FinishFrame(CSiltaBufferCommand& frame);

// Appends a message body's fields to a started frame and finishes it.
template <class Body>
[[nodiscard]] bool BuildFrame(CSiltaBufferCommand& frame, const Body& body) {
    return body.Write(frame) && FinishFrame(frame);
}

// The heads of a received body. The read position ends behind them.
[[nodiscard]] bool ReadFrameCode(CSiltaDataBuffer& body, uint8_t& code);
[[nodiscard]] bool ReadReplyHeader(CSiltaDataBuffer& body, uint8_t& code, uint8_t& status);

}  // namespace silta
