#pragma once
// Log-in attempts per peer address and user name, so that guessing one account's
// password is slow while every other account, and the same account from elsewhere, is
// served as before.
//
// Each address and name has an allowance of attempts: an attempt takes one, a successful
// log-in fills it up again, and it grows again by one every refill period. An attempt
// while it is empty is refused at once, unchecked, with the time until the next one may
// be made; the caller answers it (status 39), so the client can say so.
//
// The log gets the first failed or refused attempt of an address and name at once, then
// one line per log period with the count of those that followed, for as long as they go
// on; so a flood of guesses writes a few lines a minute, not one per guess. Names are
// logged at most 64 characters long, control characters as '?'; never a password.

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace silta {

class LoginThrottle {
public:
    using Clock = std::chrono::steady_clock;

    struct Limits {
        // Attempts an address may fail in a row with one name before it is paced: a slip
        // of the keyboard, a script run with an old password, never a guesser's pace.
        double burst = 64;
        // One attempt more per period (the client's text of status 39 names it).
        Clock::duration refill = std::chrono::seconds(5);
        // What one summary line of the log covers.
        Clock::duration logPeriod = std::chrono::seconds(60);
        // Addresses and names kept at most; those with a full allowance and nothing left
        // to log are dropped first.
        size_t keys = 65536;
    };
    // Where the log lines go (a warning each by default).
    using Sink = std::function<void(const std::string&)>;

    LoginThrottle() : LoginThrottle(Limits{}) {}
    explicit LoginThrottle(Limits limits, Sink sink = {});
    // Writes the counts not written yet.
    ~LoginThrottle();
    LoginThrottle(const LoginThrottle&) = delete;
    LoginThrottle& operator=(const LoginThrottle&) = delete;

    // An attempt from `address` (IPv4, host order) as `name`: none when it may be checked
    // now, else the time until the next attempt may be made (it is refused, and logged).
    std::optional<Clock::duration> Admit(uint32_t address, const std::u16string& name, Clock::time_point now);
    // The checked attempt logged in: the allowance is full again.
    void Succeeded(uint32_t address, const std::u16string& name, Clock::time_point now);
    // The checked attempt failed: logged.
    void Failed(uint32_t address, const std::u16string& name, Clock::time_point now);

    // Attempts left before pacing.
    double Available(uint32_t address, const std::u16string& name, Clock::time_point now);

private:
    struct Key {
        uint32_t address;
        std::u16string name;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        double attempts = 0;
        Clock::time_point updated;
        // The log period under way (none: the next failure is logged at once) and what
        // happened in it after its first line.
        std::optional<Clock::time_point> logUntil;
        uint32_t failed = 0;
        uint32_t refused = 0;
    };
    enum class Event { Failed, Refused };

    // The entry filled up to `now`; null when it has none and none may be made.
    Entry* Refilled(const Key& key, Clock::time_point now);
    void Note(const Key& key, Entry& entry, Event event, Clock::time_point now);
    // Writes the summaries of the log periods ended by `now` (all when `all`).
    void WriteSummaries(Clock::time_point now, bool all);
    void WriteSummary(const Key& key, Entry& entry);
    bool Idle(const Entry& entry, Clock::time_point now) const;

    const Limits limits_;
    const Sink sink_;
    std::mutex mutex_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    Clock::time_point nextSweep_{};
};

}  // namespace silta
