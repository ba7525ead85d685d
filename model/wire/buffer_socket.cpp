/*
 * Moves whole messages between a buffer and an open socket; receiving reserves the space first and
 * sets the length only once all bytes have arrived.
 */
#include "model/wire/buffer_socket.h"

namespace silta {

bool SendAll(const CSiltaDataBuffer& buffer, CSiltaSocket& socket) {
    return socket.IsOpen() && socket.SendAll(buffer.Bytes());
}

bool ReceiveAll(CSiltaSocket& socket, CSiltaDataBuffer& buffer, int64_t n) {
    if (n <= 0) return true;
    if (!socket.IsOpen() || n > int64_t(UINT32_MAX) || !buffer.Reserve(uint32_t(n))) return false;
    if (!socket.ReceiveAll({buffer.Data(), size_t(n)})) return false;
    return buffer.SetLength(uint32_t(n));
}

}  // namespace silta
