#pragma once
// The server side of a TCP connection: listen on a port, accept connections.

#include <sys/socket.h>

#include <cstdint>

#include "platform/silta_socket.h"

namespace silta {

// Opens `socket` afresh, binds it to 127.0.0.1 (or every address) and `port` (0 picks a
// free one) with address reuse, and listens. On failure errno tells why.
[[nodiscard]] bool ListenTcp(CSiltaSocket& socket, uint16_t port, bool anyAddress,
                             int backlog = SOMAXCONN);
// The local port of a bound socket; 0 when there is none.
uint16_t LocalPort(const CSiltaSocket& socket);
// Waits for the next connection and returns it; a closed holder when accepting fails,
// also after the listener was shut down from another thread.
CSiltaSocket AcceptConnection(const CSiltaSocket& listener, sockaddr_in* peer = nullptr);

}  // namespace silta
