/*
 * Keeps a flag under a mutex and signals changes through a condition variable. Waiters test the
 * flag itself, so a Set made before the wait starts still counts.
 */
#include "platform/event.h"

namespace silta {

Event::Event(EventReset reset, bool initiallySet) : reset_(reset), set_(initiallySet) {}

void Event::Set() {
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    // An auto-reset flag lets one waiter through, so waking more would only send the rest back to
    // sleep.
    if (reset_ == EventReset::Manual)
        cv_.notify_all();
    else
        cv_.notify_one();
}

void Event::Reset() {
    std::lock_guard lock(mutex_);
    set_ = false;
}

bool Event::IsSet() const {
    std::lock_guard lock(mutex_);
    return set_;
}

bool Event::Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!cv_.wait_for(lock, timeout, [this] { return set_; })) return false;
    if (reset_ == EventReset::Auto) set_ = false;
    return true;
}

void Event::Wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] { return set_; });
    if (reset_ == EventReset::Auto) set_ = false;
}

}  // namespace silta
