#pragma once
// One accepted client connection: its socket and receive thread, the account it speaks
// for, and whether it has become an online session connection (it then takes part in
// the server's broadcasts).
//
//   CSiltaClient       the connection: reads one frame after another and hands each
//                      body to the command processor
//   CSiltaPoolMember   (client_pool.h) a connection owned by the client pool
//
// Threads: the receive thread runs Step; commands run on it under the processor lock.
// Frames to the peer go out whole: a reply from the receive thread and a notification
// from a broadcast never interleave (one send lock per connection).

#include <netinet/in.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "model/users/privileges.h"
#include "model/users/user.h"
#include "model/wire/buffer.h"
#include "platform/loop_socket.h"

namespace silta {

class CSiltaSCommandProcessor;

class CSiltaClient : public CSiltaLoopSocket {
public:
    // Serves `connection` (accepted from `peer`) with `processor`.
    CSiltaClient(CSiltaSocket&& connection, const sockaddr_in& peer,
                 CSiltaSCommandProcessor& processor);
    ~CSiltaClient() override;

    // ---- The account, read and changed on the receive thread under the processor lock.
    // The name and password of the latest request, until the connection authenticates;
    // afterwards the account it authenticated as.
    CSiltaUser user;
    // All masks 0 and category User until the connection authenticates.
    CSiltaPrivileges privileges;
    bool authenticated = false;

    // ---- Online session: set once the reply to SetModeOnline went out; never cleared.
    bool IsOnlineSession() const { return onlineSession_.load(std::memory_order_acquire); }
    void SetOnlineSession() { onlineSession_.store(true, std::memory_order_release); }

    // The peer's IPv4 address, first number of the dotted form first.
    std::array<uint8_t, 4> PeerAddress() const;
    // The same in host order, and as "a.b.c.d".
    uint32_t PeerAddressValue() const;
    std::string PeerAddressText() const;

    // Sends one whole frame (a reply or a notification); false when the send failed or
    // timed out.
    [[nodiscard]] bool SendFrame(std::span<const uint8_t> frame);
    [[nodiscard]] bool SendFrame(const CSiltaBufferCommand& frame) { return SendFrame(frame.Bytes()); }

protected:
    // Reads one frame and processes it; false ends the connection's loop (a closed peer,
    // a receive error, a refused length, or a request the processor refused).
    bool Step() override;

private:
    CSiltaSCommandProcessor& processor_;
    sockaddr_in peer_{};
    CSiltaDataBuffer receiveBuffer_;
    std::atomic<bool> onlineSession_{false};
    std::mutex sendMutex_;
};

}  // namespace silta
