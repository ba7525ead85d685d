#pragma once
// The time source of the Connecting dialog's minimum display time, so tests can step it.

#include <chrono>
#include <functional>

class QObject;

namespace silta {

class ISiltaDisplayClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~ISiltaDisplayClock() = default;
    virtual TimePoint Now() const = 0;
    // Calls `due` on `context`'s thread after `delay`; never once `context` is gone.
    virtual void CallAfter(std::chrono::milliseconds delay, QObject* context, std::function<void()> due) = 0;
};

// The steady clock with Qt timers.
ISiltaDisplayClock& SteadyDisplayClock();

}  // namespace silta
