#pragma once
// A signal one thread sets and others wait for, with the two reset behaviours the
// system's threads rely on: manual (stays set until reset, wakes every waiter) and auto
// (one successful wait consumes it).

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace silta {

enum class EventReset { Manual, Auto };

class Event {
public:
    explicit Event(EventReset reset, bool initiallySet = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void Set();
    void Reset();
    bool IsSet() const;

    // True when the event was (or became) set within the time; an auto-reset event is
    // then reset again.
    [[nodiscard]] bool Wait(std::chrono::milliseconds timeout);
    // Waits without a limit.
    void Wait();

private:
    const EventReset reset_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool set_;
};

}  // namespace silta
