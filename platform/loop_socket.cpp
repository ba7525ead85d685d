#include "platform/loop_socket.h"

#include <sys/socket.h>

#include <chrono>
#include <system_error>

#include "platform/log.h"

namespace silta {
namespace {

constexpr std::chrono::milliseconds kStopWarningAfter{2000};

// The loop whose thread is the calling thread, so Close from Step does not join itself.
thread_local const CSiltaLoopSocket* t_currentLoop = nullptr;

}  // namespace

CSiltaLoopSocket::~CSiltaLoopSocket() { CSiltaLoopSocket::Close(); }

bool CSiltaLoopSocket::Start() {
    std::lock_guard lock(closeMutex_);
    if (thread_.joinable() || finished_.IsSet() || !IsRunning()) return false;
    try {
        thread_ = std::thread(&CSiltaLoopSocket::ThreadProc, this);
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

bool CSiltaLoopSocket::Close() {
    running_.store(false, std::memory_order_release);
    if (t_currentLoop == this) {
        std::lock_guard fdLock(fdMutex_);
        return CSiltaSocket::Close();
    }

    std::lock_guard lock(closeMutex_);
    {
        std::lock_guard fdLock(fdMutex_);
        if (const int fd = Handle(); fd >= 0) ::shutdown(fd, SHUT_RDWR);
    }
    if (thread_.joinable()) {
        if (!finished_.Wait(kStopWarningAfter)) {
            LogWarning("A socket thread did not stop within 2000 ms; still waiting for it");
            finished_.Wait();
        }
        thread_.join();
    }
    // Closed only after the join, so the thread never uses a descriptor number that
    // another open may already have reused.
    std::lock_guard fdLock(fdMutex_);
    return CSiltaSocket::Close();
}

void CSiltaLoopSocket::ThreadProc() {
    t_currentLoop = this;
    while (IsRunning() && Step()) {
    }
    t_currentLoop = nullptr;
    finished_.Set();
}

}  // namespace silta
