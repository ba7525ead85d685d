#pragma once
// The TCP socket holder that client and server frame their messages over. Frames are
// sent and received whole: SendAll and ReceiveAll loop until every byte has gone or come.

#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>

namespace silta {

class CSiltaSocket {
public:
    CSiltaSocket() = default;
    // Takes ownership of an open descriptor (an accepted connection).
    explicit CSiltaSocket(int fd) : fd_(fd) {}
    CSiltaSocket(CSiltaSocket&& other) noexcept : fd_(other.Release()) {}
    CSiltaSocket& operator=(CSiltaSocket&& other) noexcept;
    CSiltaSocket(const CSiltaSocket&) = delete;
    CSiltaSocket& operator=(const CSiltaSocket&) = delete;
    virtual ~CSiltaSocket();

    // Closes the socket; true when it was closed already or the close succeeded.
    virtual bool Close();

    // Creates a fresh TCP socket for Connect (closing any socket held before).
    [[nodiscard]] bool Open();
    bool IsOpen() const { return Handle() >= 0; }
    int Handle() const { return fd_.load(std::memory_order_acquire); }
    // Hands the descriptor to the caller; the holder is closed afterwards.
    int Release() { return fd_.exchange(-1, std::memory_order_acq_rel); }

    // Connects the open socket. The server process then gives every receive a 1000 ms
    // time-out; the client process sends small frames at once (no coalescing).
    [[nodiscard]] bool Connect(const sockaddr_in& address);

    // Ends each later receive and send (and the connect) that waits longer than its
    // time-out with a failure; 0 waits for ever.
    [[nodiscard]] bool SetTimeouts(std::chrono::milliseconds receive, std::chrono::milliseconds send);

    // Sends every byte, repeating partial sends; true at once for no bytes. Never raises
    // SIGPIPE when the peer has gone.
    [[nodiscard]] bool SendAll(std::span<const uint8_t> bytes);
    // Fills `bytes` exactly; false on an error, a time-out or when the peer closed before
    // all had come. True at once for no bytes.
    [[nodiscard]] bool ReceiveAll(std::span<uint8_t> bytes);
    // True when the peer has closed or reset its end (a stalled peer has not); never
    // waits.
    bool PeerClosed() const;

private:
    std::atomic<int> fd_{-1};
};

// Socket start-up for the process; always succeeds here. Sets the process-wide started
// flag and ignores SIGPIPE, so writing to a connection the peer closed is an error result
// and never ends the process.
[[nodiscard]] bool StartWinsock();
// Clears the started flag (the server's shutdown).
void CleanupWinsock();
bool IsWinsockStarted();

// An IPv4 address and port, both given in host order (e.g. INADDR_LOOPBACK).
sockaddr_in MakeIpv4Address(uint32_t address, uint16_t port);

}  // namespace silta
