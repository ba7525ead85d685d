#pragma once
// The online session's timer: the poll thread's period (UpdatePeriod while the ring
// answers, ReconnectionPeriod while it is being searched for) and the mode flag that
// picks between them. The periods are stored under the timer lock; a new value takes
// effect the next time the timer is armed (session start or a mode switch).

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/periodic_timer.h"

namespace silta {

struct SessionTimerLimits {
    // The smallest ReconnectionPeriod SetReconnectionPeriod accepts; tests lower it so
    // that a reconnection does not take seconds.
    uint32_t minReconnectionPeriod = 5000;
    uint32_t maxReconnectionPeriod = 300000;
};

class CSiltaPSessionOnlineTimer {
public:
    static constexpr uint32_t kDefaultUpdatePeriod = 200;
    static constexpr uint32_t kDefaultReconnectionPeriod = 60000;

    explicit CSiltaPSessionOnlineTimer(SessionTimerLimits limits = {});
    CSiltaPSessionOnlineTimer(const CSiltaPSessionOnlineTimer&) = delete;
    CSiltaPSessionOnlineTimer& operator=(const CSiltaPSessionOnlineTimer&) = delete;
    virtual ~CSiltaPSessionOnlineTimer() = default;

    // Arms the timer: first due `ms` from now, then every `ms`. False for 0.
    [[nodiscard]] bool SetPeriod(uint32_t ms);
    // False outside the limits; otherwise stored for the next arming.
    [[nodiscard]] bool SetReconnectionPeriod(uint32_t ms);
    // The server applies its option (25..1000) here; stored for the next arming.
    void SetUpdatePeriod(uint32_t ms);
    uint32_t GetUpdatePeriod() const;
    uint32_t GetReconnectionPeriod() const;
    bool IsReconnectionMode() const { return reconnectionMode_.load(); }

    // The lock under which the periods and the mode switch change. A leaf: nothing is
    // taken, and no thread is joined, while it is held.
    std::mutex& TimerLock() const { return timerLock_; }

protected:
    PeriodicTimer& Timer() { return timer_; }
    // The periods with the timer lock already held.
    uint32_t GetUpdatePeriodLocked() const { return updatePeriod_; }
    uint32_t GetReconnectionPeriodLocked() const { return reconnectionPeriod_; }
    void SetReconnectionFlag(bool on) { reconnectionMode_.store(on); }

private:
    const SessionTimerLimits limits_;
    mutable std::mutex timerLock_;
    PeriodicTimer timer_;
    uint32_t updatePeriod_ = kDefaultUpdatePeriod;            // guarded by the timer lock
    uint32_t reconnectionPeriod_ = kDefaultReconnectionPeriod; // guarded by the timer lock
    std::atomic<bool> reconnectionMode_{false};
};

}  // namespace silta
