/*
 * Receives length-prefixed frames from a callback or socket, completes outgoing ones and reads the
 * leading bytes of a body. The length is checked before storage is reserved for it, and set on the
 * buffer only after the whole body has arrived.
 */
#include "model/protocol/server_frame.h"

#include "platform/silta_socket.h"

namespace silta {

bool ReceiveServerFrame(const ReceiveExactly& receive, CSiltaDataBuffer& body) {
    uint8_t header[kFrameLengthBytes] = {};
    // Forget the previous frame first, so a failure never leaves it readable.
    if (!body.Reserve(0) || !receive(header)) return false;
    // Lowest byte first: 5, 1, 0, 0 gives 5 + 256 = 261. The casts keep the top byte's shift out
    // of signed arithmetic.
    const uint32_t n = uint32_t(header[0]) | uint32_t(header[1]) << 8 | uint32_t(header[2]) << 16 |
                       uint32_t(header[3]) << 24;
    if (!IsAcceptedBodyLength(n) || !body.Reserve(n)) return false;
    if (!receive({body.Data(), n})) return false;
    return body.SetLength(n);
}

bool ReceiveServerFrame(CSiltaSocket& socket, CSiltaDataBuffer& body) {
    if (!socket.IsOpen()) return false;
    return ReceiveServerFrame([&socket](std::span<uint8_t> bytes) { return socket.ReceiveAll(bytes); }, body);
}

bool FinishFrame(CSiltaBufferCommand& frame) {
    // Length() counts the 4-byte prefix, so 5 is the smallest frame that passes.
    if (frame.Length() <= kFrameLengthBytes) return false;
    return IsAcceptedBodyLength(frame.SetFrameLength());
}

bool ReadFrameCode(CSiltaDataBuffer& body, uint8_t& code) { return body.ReadByte(code); }

bool ReadReplyHeader(CSiltaDataBuffer& body, uint8_t& code, uint8_t& status) {
    // Locals keep both outputs unchanged if the status byte is missing.
    uint8_t c = 0;
    uint8_t s = 0;
    if (!body.ReadByte(c) || !body.ReadByte(s)) return false;
    code = c;
    status = s;
    return true;
}

}  // namespace silta
