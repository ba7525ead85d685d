#include "server/core/login_throttle.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/log.h"
#include "platform/settings_text.h"

namespace silta {
namespace {

using Seconds = std::chrono::duration<double>;

// Names longer than this share their pacing with the names they begin like: a key never
// holds more than this of a name, however long the name a peer sent.
constexpr size_t kKeyNameUnits = 128;
// Summaries are looked for at most this often.
constexpr std::chrono::seconds kSweepPeriod{1};

// A user name as a peer sent it, fit for one log line: at most 64 characters, control
// characters shown as '?'.
std::string LoggableName(std::u16string_view name) {
    constexpr size_t kLongest = 64;
    std::u16string shown(name.substr(0, kLongest));
    for (char16_t& c : shown)
        if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF)) c = u'?';
    std::string text = settings_text::ToUtf8(shown).value_or("?");
    if (name.size() > kLongest) text += "...";
    return text;
}

std::string AddressText(uint32_t a) {
    return std::to_string(a >> 24) + "." + std::to_string((a >> 16) & 0xFF) + "." + std::to_string((a >> 8) & 0xFF) +
           "." + std::to_string(a & 0xFF);
}

std::string PeriodText(LoginThrottle::Clock::duration period) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(period).count();
    return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

}  // namespace

size_t LoginThrottle::KeyHash::operator()(const Key& k) const {
    return std::hash<std::u16string>()(k.name) * 31 + k.address;
}

LoginThrottle::LoginThrottle(Limits limits, Sink sink)
    : limits_(limits), sink_(sink ? std::move(sink) : Sink([](const std::string& line) { LogWarning(line); })) {}

LoginThrottle::~LoginThrottle() {
    std::lock_guard lock(mutex_);
    WriteSummaries(Clock::time_point::max(), true);
}

bool LoginThrottle::Idle(const Entry& e, Clock::time_point now) const {
    const double gained = now > e.updated ? Seconds(now - e.updated) / Seconds(limits_.refill) : 0.0;
    return e.attempts + gained >= limits_.burst && e.failed == 0 && e.refused == 0 && (!e.logUntil || now >= *e.logUntil);
}

LoginThrottle::Entry* LoginThrottle::Refilled(const Key& key, Clock::time_point now) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        if (entries_.size() >= limits_.keys)
            std::erase_if(entries_, [&](const auto& entry) { return Idle(entry.second, now); });
        // Still full of names that are all being guessed: the new one goes unpaced rather
        // than pushing out one that is.
        if (entries_.size() >= limits_.keys) return nullptr;
        it = entries_.emplace(key, Entry{limits_.burst, now}).first;
    }
    Entry& e = it->second;
    if (now > e.updated) {
        const double gained = Seconds(now - e.updated) / Seconds(limits_.refill);
        e.attempts = std::min(limits_.burst, e.attempts + gained);
        e.updated = now;
    }
    return &e;
}

void LoginThrottle::WriteSummary(const Key& key, Entry& e) {
    if (e.failed == 0 && e.refused == 0) {
        e.logUntil.reset();  // quiet for a whole period: the next one is logged at once
        return;
    }
    sink_("More log-ins as \"" + LoggableName(key.name) + "\" from " + AddressText(key.address) + " in " +
          PeriodText(limits_.logPeriod) + ": " + std::to_string(e.failed) + " failed, " + std::to_string(e.refused) +
          " refused unchecked");
    e.failed = 0;
    e.refused = 0;
    *e.logUntil += limits_.logPeriod;
}

void LoginThrottle::WriteSummaries(Clock::time_point now, bool all) {
    if (!all) {
        if (now < nextSweep_) return;
        nextSweep_ = now + kSweepPeriod;
    }
    for (auto& [key, e] : entries_) {
        if (!e.logUntil || (!all && now < *e.logUntil)) continue;
        WriteSummary(key, e);
    }
}

void LoginThrottle::Note(const Key& key, Entry& e, Event event, Clock::time_point now) {
    // The period that ended is summed up; when a whole quiet period followed it, the
    // second call closes it and this attempt is logged at once.
    if (e.logUntil && now >= *e.logUntil) WriteSummary(key, e);
    if (e.logUntil && now >= *e.logUntil) WriteSummary(key, e);
    if (!e.logUntil) {
        const std::string who = "\"" + LoggableName(key.name) + "\" from " + AddressText(key.address);
        sink_(event == Event::Failed ? "Failed log-in as " + who
                                     : "Log-in as " + who + " refused unchecked: too many failed log-ins");
        e.logUntil = now + limits_.logPeriod;
        return;
    }
    ++(event == Event::Failed ? e.failed : e.refused);
}

std::optional<LoginThrottle::Clock::duration> LoginThrottle::Admit(uint32_t address, const std::u16string& name,
                                                                   Clock::time_point now) {
    std::lock_guard lock(mutex_);
    WriteSummaries(now, false);
    const Key key{address, name.substr(0, kKeyNameUnits)};
    Entry* e = Refilled(key, now);
    if (!e) return std::nullopt;
    if (e->attempts >= 1) {
        e->attempts -= 1;
        return std::nullopt;
    }
    Note(key, *e, Event::Refused, now);
    return std::chrono::ceil<Clock::duration>((1 - e->attempts) * Seconds(limits_.refill));
}

void LoginThrottle::Succeeded(uint32_t address, const std::u16string& name, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    WriteSummaries(now, false);
    if (Entry* e = Refilled({address, name.substr(0, kKeyNameUnits)}, now)) e->attempts = limits_.burst;
}

void LoginThrottle::Failed(uint32_t address, const std::u16string& name, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    WriteSummaries(now, false);
    const Key key{address, name.substr(0, kKeyNameUnits)};
    if (Entry* e = Refilled(key, now)) {
        Note(key, *e, Event::Failed, now);
        return;
    }
    sink_("Failed log-in as \"" + LoggableName(key.name) + "\" from " + AddressText(address));
}

double LoginThrottle::Available(uint32_t address, const std::u16string& name, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    const Entry* e = Refilled({address, name.substr(0, kKeyNameUnits)}, now);
    return e ? e->attempts : limits_.burst;
}

}  // namespace silta
