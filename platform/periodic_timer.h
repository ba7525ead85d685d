#pragma once
// A waitable periodic timer without a thread of its own: the thread that waits on it is
// released at each due time, or at once when someone wakes it (the "timer due or stop"
// wait of a polling thread).

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace silta {

enum class TimerWait { Due, Woken };

class PeriodicTimer {
public:
    using Clock = std::chrono::steady_clock;

    PeriodicTimer() = default;
    PeriodicTimer(const PeriodicTimer&) = delete;
    PeriodicTimer& operator=(const PeriodicTimer&) = delete;

    // Arms the timer: first due one period from now, then every period after that.
    // A period of zero or less disarms it.
    void SetPeriod(std::chrono::milliseconds period);
    // Disarms the timer; a waiter keeps waiting until it is armed again or woken.
    void Cancel();
    // Releases the current (or the next) waiter with Woken; one wake releases one wait.
    void Wake();

    // Blocks until the next due time (Due) or a wake (Woken); a wake wins when both are
    // pending. Due times missed while the caller was busy give one Due at once, after
    // which the timer keeps its original phase.
    TimerWait Wait();

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool armed_ = false;
    bool woken_ = false;
    std::chrono::milliseconds period_{0};
    Clock::time_point due_{};
};

}  // namespace silta
