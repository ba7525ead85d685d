#pragma once
// The session socket of the online mode: the connection that SetModeOnline leaves open.
// Its receive thread reads the server's notifications one frame at a time and hands each
// to the processor (the online session). The push thread of the session sends on it.
//
// A socket serves one session: after Close it cannot be started again; the server
// connection opens a fresh one for each SetModeOnline.

#include <atomic>

#include "model/wire/buffer.h"
#include "platform/loop_socket.h"
#include "platform/post_target.h"

namespace silta {

// Takes each notification frame of the session.
class ISiltaSocketProcessor {
public:
    virtual ~ISiltaSocketProcessor() = default;
    // `body` is the whole frame body, read position 0. False ends the receive loop.
    virtual bool Process(CSiltaDataBuffer& body) = 0;
};

class CSiltaSessionSocket final : public CSiltaLoopSocket {
public:
    // `post` receives ConnectionLost when the loop fails while running; none drops it.
    explicit CSiltaSessionSocket(IPostTarget* post) : post_(post) {}
    ~CSiltaSessionSocket() override;

    void SetProcessor(ISiltaSocketProcessor* processor) { processor_.store(processor, std::memory_order_release); }
    // Gives every send a 5000 ms time-out, so a server that stops reading cannot hold
    // the push thread for ever, and receives none: notifications come when they come.
    [[nodiscard]] bool SetSendTimeout() { return SetTimeouts(std::chrono::milliseconds(0), kSendTimeout); }

    static constexpr std::chrono::milliseconds kSendTimeout{5000};

protected:
    bool Step() override { return ReceiveOne(); }

private:
    // Reads one frame and passes it on. Any failure (error, closed peer, a length of 0
    // or over the cap, no processor, a refused frame) posts ConnectionLost while the
    // loop still runs (a Close stops it first, so closing posts nothing) and ends the
    // loop.
    bool ReceiveOne();

    IPostTarget* post_;
    std::atomic<ISiltaSocketProcessor*> processor_{nullptr};
    CSiltaDataBuffer frame_;  // reused: the receive thread alone touches it
};

}  // namespace silta
