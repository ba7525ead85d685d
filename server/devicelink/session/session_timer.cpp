/*
 * Arms the poll timer and keeps the two periods it can be armed with; storing a period takes the
 * timer lock but leaves a running timer alone.
 */
#include "server/devicelink/session/session_timer.h"

#include <chrono>

namespace silta {

CSiltaPSessionOnlineTimer::CSiltaPSessionOnlineTimer(SessionTimerLimits limits) : limits_(limits) {}

bool CSiltaPSessionOnlineTimer::SetPeriod(uint32_t ms) {
    if (ms == 0) return false;
    timer_.SetPeriod(std::chrono::milliseconds(ms));
    return true;
}

bool CSiltaPSessionOnlineTimer::SetReconnectionPeriod(uint32_t ms) {
    // Both limits are themselves accepted: by default 5000 passes, while 4999 is refused and the
    // stored period stays unchanged.
    if (ms < limits_.minReconnectionPeriod || ms > limits_.maxReconnectionPeriod) return false;
    std::lock_guard lock(timerLock_);
    reconnectionPeriod_ = ms;
    return true;
}

void CSiltaPSessionOnlineTimer::SetUpdatePeriod(uint32_t ms) {
    std::lock_guard lock(timerLock_);
    updatePeriod_ = ms;
}

uint32_t CSiltaPSessionOnlineTimer::GetUpdatePeriod() const {
    std::lock_guard lock(timerLock_);
    return updatePeriod_;
}

uint32_t CSiltaPSessionOnlineTimer::GetReconnectionPeriod() const {
    std::lock_guard lock(timerLock_);
    return reconnectionPeriod_;
}

}  // namespace silta
