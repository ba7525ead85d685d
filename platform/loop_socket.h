#pragma once
// A socket with a thread that serves it: the thread calls Step until Step fails or the
// owner closes the loop. Stopping is cooperative: Close clears the running flag and shuts
// the socket down, so a Step blocked in a receive returns, then waits for the thread.

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/event.h"
#include "platform/silta_socket.h"

namespace silta {

class CSiltaLoopSocket : public CSiltaSocket {
public:
    CSiltaLoopSocket() = default;
    // Serves an accepted connection.
    explicit CSiltaLoopSocket(CSiltaSocket&& connection) : CSiltaSocket(std::move(connection)) {}
    CSiltaLoopSocket(CSiltaLoopSocket&&) = delete;
    CSiltaLoopSocket& operator=(CSiltaLoopSocket&&) = delete;
    // Closes the loop. A derived class must call Close in its own destructor: by the time
    // this one runs, its Step may no longer be called.
    ~CSiltaLoopSocket() override;

    // Starts the thread; false when it was started before, the loop is closed, or no
    // thread can be created.
    [[nodiscard]] bool Start();

    // Clears the running flag, shuts the socket down, waits for the thread (logging a
    // warning after 2000 ms, then waiting on: a thread is never killed) and closes the
    // socket. From Step itself it only clears the flag and closes the socket, and the
    // loop ends after that Step. A Step that also waits on something other than the
    // socket must have that wait woken by an override that then calls this one.
    bool Close() override;

    bool IsRunning() const { return running_.load(std::memory_order_acquire); }
    // True once the thread has left its loop (Step failed or the loop was closed).
    bool HasFinished() const { return finished_.IsSet(); }

protected:
    // One turn of the loop: false ends it.
    virtual bool Step() = 0;

private:
    void ThreadProc();

    std::atomic<bool> running_{true};
    std::mutex closeMutex_;  // one outside Close (or Start) at a time
    std::mutex fdMutex_;     // keeps shutdown off a descriptor the thread is closing
    Event finished_{EventReset::Manual};
    std::thread thread_;
};

}  // namespace silta
