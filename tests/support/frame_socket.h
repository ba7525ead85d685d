#pragma once
// Whole frames (a 4-byte little-endian length, then the body) over a connected socket, for
// the test peers of both programs. Every wait is bounded by the hang guard.

#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "tests/support/server_settings.h"

namespace silta::test {

// A whole frame around `body`.
inline std::vector<uint8_t> FramedBody(const std::vector<uint8_t>& body) {
    const uint32_t n = uint32_t(body.size());
    std::vector<uint8_t> frame{uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    frame.insert(frame.end(), body.begin(), body.end());
    return frame;
}

// All of `bytes`, however many sends it takes.
inline bool SendAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

inline bool SendFrame(int fd, const std::vector<uint8_t>& body) { return SendAll(fd, FramedBody(body)); }

inline bool ReceiveExactly(int fd, uint8_t* out, size_t n) {
    const int guardMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(kHangGuard).count());
    size_t done = 0;
    while (done < n) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, guardMs) != 1) return false;
        const ssize_t got = ::recv(fd, out + done, n - done, 0);
        if (got <= 0) return false;
        done += size_t(got);
    }
    return true;
}

// The next frame's body; none when the connection ended or nothing came within the guard.
inline std::optional<std::vector<uint8_t>> ReceiveFrame(int fd) {
    uint8_t head[4];
    if (!ReceiveExactly(fd, head, 4)) return std::nullopt;
    const uint32_t n = uint32_t(head[0]) | uint32_t(head[1]) << 8 | uint32_t(head[2]) << 16 | uint32_t(head[3]) << 24;
    std::vector<uint8_t> body(n);
    if (!ReceiveExactly(fd, body.data(), n)) return std::nullopt;
    return body;
}

}  // namespace silta::test
