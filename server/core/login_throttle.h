#pragma once
// Log-in attempts per peer address, so that guessing passwords is slow while everyone
// else is served as before. Each address has a bucket of attempts: an attempt takes one,
// a successful log-in gives it back, and the bucket fills again by one every refill
// period. While the bucket is empty an attempt waits for its turn, one turn per refill
// period, before its name and password are checked; an attempt whose turn would be too far
// off is refused. The wait is the caller's, on its connection's own thread and with no
// lock held; connections that are logged in already never ask.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace silta {

class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        // Attempts an address may fail in a row without waiting: a slip of the keyboard, a
        // script run with an old password, never a guesser's pace.
        double burst = 64;
        // One attempt more per period, and the spacing of the turns of waiting attempts.
        Clock::duration refill = std::chrono::seconds(5);
        // An attempt whose turn is further off is refused at once.
        Clock::duration longestWait = std::chrono::seconds(60);
        // Addresses kept at most; addresses whose bucket is full again are dropped first.
        size_t addresses = 65536;
    };

    LoginThrottle() : LoginThrottle(Limits{}) {}
    explicit LoginThrottle(Limits limits) : limits_(limits) {}

    // An attempt from `address` (IPv4, host order): the time from which it may be
    // checked (`now` when there is no wait), or none when it is refused.
    std::optional<Clock::time_point> Admit(uint32_t address, Clock::time_point now);
    // The attempt was not a failed log-in (it logged in, or was never checked): its
    // attempt goes back.
    void GiveBack(uint32_t address, Clock::time_point now);

    // Attempts left without a wait (negative: turns already handed out to waiters).
    double Available(uint32_t address, Clock::time_point now);

private:
    struct Bucket {
        double attempts = 0;
        Clock::time_point updated;
    };
    // The address's bucket filled up to `now`; null when it has none and none may be made.
    Bucket* Refilled(uint32_t address, Clock::time_point now);
    void DropFullBuckets(Clock::time_point now);

    const Limits limits_;
    std::mutex mutex_;
    std::unordered_map<uint32_t, Bucket> buckets_;
};

}  // namespace silta
