/*
 * Keeps a due time that Wait compares with the steady clock; the other methods change the state
 * under the mutex and notify, so a sleeping waiter starts over with the new values.
 */
#include "platform/periodic_timer.h"

namespace silta {

void PeriodicTimer::SetPeriod(std::chrono::milliseconds period) {
    {
        std::lock_guard lock(mutex_);
        // Armed implies a period above zero, which Wait divides by.
        armed_ = period.count() > 0;
        period_ = period;
        due_ = Clock::now() + period;
    }
    cv_.notify_all();
}

void PeriodicTimer::Cancel() {
    {
        std::lock_guard lock(mutex_);
        armed_ = false;
    }
    cv_.notify_all();
}

void PeriodicTimer::Wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    cv_.notify_all();
}

TimerWait PeriodicTimer::Wait() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (woken_) {
            woken_ = false;
            return TimerWait::Woken;
        }
        if (armed_) {
            const Clock::time_point now = Clock::now();
            if (now >= due_) {
                // Skip the periods that went by unnoticed, keeping the phase.
                const auto missed = (now - due_) / period_;
                // With a 100 ms period, due at 1000 and now 1250: missed is 2 and due becomes
                // 1300.
                due_ += period_ * (missed + 1);
                return TimerWait::Due;
            }
            // Woken early by a notification or spuriously: the loop re-checks.
            cv_.wait_until(lock, due_);
        } else {
            cv_.wait(lock);
        }
    }
}

}  // namespace silta
