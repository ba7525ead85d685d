#include "server/core/login_throttle.h"

#include <algorithm>

namespace silta {
namespace {

using Seconds = std::chrono::duration<double>;

}  // namespace

LoginThrottle::Bucket* LoginThrottle::Refilled(uint32_t address, Clock::time_point now) {
    auto it = buckets_.find(address);
    if (it == buckets_.end()) {
        if (buckets_.size() >= limits_.addresses) DropFullBuckets(now);
        // Still full of addresses that are all guessing: the new one goes unthrottled
        // rather than pushing out one that is.
        if (buckets_.size() >= limits_.addresses) return nullptr;
        it = buckets_.emplace(address, Bucket{limits_.burst, now}).first;
    }
    Bucket& b = it->second;
    if (now > b.updated) {
        const double gained = Seconds(now - b.updated) / Seconds(limits_.refill);
        b.attempts = std::min(limits_.burst, b.attempts + gained);
        b.updated = now;
    }
    return &b;
}

void LoginThrottle::DropFullBuckets(Clock::time_point now) {
    std::erase_if(buckets_, [&](const auto& entry) {
        const Bucket& b = entry.second;
        const double gained = now > b.updated ? Seconds(now - b.updated) / Seconds(limits_.refill) : 0.0;
        return b.attempts + gained >= limits_.burst;
    });
}

std::optional<LoginThrottle::Clock::time_point> LoginThrottle::Admit(uint32_t address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    Bucket* b = Refilled(address, now);
    if (!b) return now;
    if (b->attempts >= 1) {
        b->attempts -= 1;
        return now;
    }
    // The turn after those already handed out: when the bucket will hold one again.
    const auto wait = std::chrono::duration_cast<Clock::duration>(Seconds((1 - b->attempts) * Seconds(limits_.refill).count()));
    if (wait > limits_.longestWait) return std::nullopt;
    b->attempts -= 1;
    return now + wait;
}

void LoginThrottle::GiveBack(uint32_t address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (Bucket* b = Refilled(address, now)) b->attempts = std::min(limits_.burst, b->attempts + 1);
}

double LoginThrottle::Available(uint32_t address, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const Bucket* b = Refilled(address, now);
    return b ? b->attempts : limits_.burst;
}

}  // namespace silta
