#pragma once
// Whole messages over a TCP socket: the buffer forms of the socket's send and receive.

#include "model/wire/buffer.h"
#include "platform/silta_socket.h"

namespace silta {

// Sends the buffer's bytes from its start up to its length.
[[nodiscard]] bool SendAll(const CSiltaDataBuffer& buffer, CSiltaSocket& socket);
// Receives exactly n bytes into the buffer (read position 0, length n); true at once for
// n <= 0. On failure the buffer's length is 0.
[[nodiscard]] bool ReceiveAll(CSiltaSocket& socket, CSiltaDataBuffer& buffer, int64_t n);

}  // namespace silta
